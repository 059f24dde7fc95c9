#!/usr/bin/env bash
# Three PCs in one game, each its own game process on its own display, joined on the loopback
# address of a network namespace of the script's own: the host opens a game with two seats for
# the network, two joiners take them by address and code, each waiting in a window of its own
# until the game begins (a game the host calls off, and a wait left at the joiner, go back to
# the welcome window, the first with a message on top). Every screen shows the same round; a
# shot typed at a joiner flies on the other screens; the round ends in the same ranking
# everywhere, where the host's close box asks first; "Los, weiter!" at the host goes on
# everywhere; a joiner that is killed leaves the others playing, told of it, and, started again,
# takes its seat back; a joiner stopped until the host drops it, and closing the host's
# battlefield, send the joiners back to their welcome windows with a message on top.
spiel=${1:?game binary}
source "$(dirname "$0")/netzlib.sh"
netz_eigener_raum "$0" "$@"
source "$(dirname "$0")/lib.sh"

netz_anzeigen host bea cem
starte host spiel.log
E2E_SPIEL_PID=$NETZ_PID
starte bea bea.log
bea_pid=$NETZ_PID
starte cem cem.log
cem_pid=$NETZ_PID

# The host: red a person here, green and yellow for the network, the others left out.
eroeffne Tab Tab Tab Down Down Down Down Tab Tab Down Down Down Down \
    Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Return
beitreten bea Bea
wartet bea
e2e_schnappschuss "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-netzspiel-warten.png"

# The host calls the game off in its waiting room: Bea's PC says so above its welcome window.
e2e_schritt "the host calls the game off"
auf host
e2e_aktiviere "$(e2e_fenster "Warten auf Mitspieler")"
xdotool key Escape
meldung_oben bea Willkommen
schliesse_meldung bea abgesagt
# The host opens the game again; Bea joins and leaves the wait herself: her welcome window is
# back without a message, and her seat waits for a joiner again.
e2e_schritt "the host opens the game again"
auf host
e2e_aktiviere "$(e2e_fenster "Wer spielt mit?")"
xdotool key Return
neuer_code
beitreten bea Bea
wartet bea
e2e_schritt "bea leaves the wait"
e2e_aktiviere "$WARTEN"
xdotool key Return # "Abbrechen", the default button
e2e_fenster_weg "Warten auf den Spielbeginn"
e2e_fenster Willkommen >/dev/null
frist=$(e2e_frist 30)
until grep -q 'Bea.*ist gegangen, bevor das Spiel begann' "$E2E_TMP/spiel.log"; do
    e2e_vor_frist "$frist" || e2e_fehler "the host keeps Bea's seat after she left"
    sleep 0.1
done
echo "bea left the wait: the host gave her seat free"
# No message for her own leaving, watched for a while.
frist=$(e2e_frist 2)
while e2e_vor_frist "$frist"; do
    ! xdotool search --onlyvisible --name "$(e2e_muster Vorlanth)" >/dev/null 2>&1 ||
        e2e_fehler "bea shows a message for her own leaving"
    sleep 0.1
done
echo "bea: welcome window, no message"
beitreten bea Bea
wartet bea
beitreten cem Cem
# The last seat taken, the game begins: no PC waits any longer.
e2e_schritt "the game begins: the joiners' waits end"
for pc in bea cem; do
    auf "$pc"
    e2e_fenster_weg "Warten auf den Spielbeginn"
done
netz_felder host bea cem

# The same round everywhere.
for pc in bea cem; do gleiche_felder host "$pc" 0 "$pc shows another round than the host"; done
cp "$E2E_TMP/feld-host.png" "$E2E_TMP/host.png"

# For a look: the host's and the first joiner's screen side by side.
for pc in host bea; do
    auf "$pc"
    e2e_schnappschuss "$E2E_TMP/schirm-$pc.png"
done
convert "$E2E_TMP/schirm-host.png" "$E2E_TMP/schirm-bea.png" -resize 50% +append \
    "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-netzspiel-runde.png" 2>/dev/null || true

# Waits until the panel of a PC shows the turn of the player of this colour: its symbol.
am_zug_bei() { # pc farbe
    local frist
    e2e_schritt "the turn of $2 at $1"
    auf "$1"
    frist=$(e2e_frist 30)
    while :; do
        e2e_geometrie "${feld[$1]}"
        e2e_schnappschuss "$E2E_TMP/zug.png"
        [ "$(e2e_anzahl "$E2E_TMP/zug.png" "$2" "18x18+$((E2E_X + 16))+$((E2E_Y + 16))")" -gt 5 ] && return 0
        e2e_vor_frist "$frist" || e2e_fehler "$1 does not show the turn of $2 within $(e2e_sekunden 30) s"
        sleep 0.2
    done
}
# A speed typed into the panel of the PC whose turn it is, and fired.
feuere() { # pc v0
    e2e_schritt "$1 fires at $2"
    auf "$1"
    e2e_aktiviere "${feld[$1]}"
    e2e_geometrie "${feld[$1]}"
    xdotool mousemove $((E2E_X + 130)) $((E2E_Y + 50)) click 1 key ctrl+a
    xdotool type -- "$2"
    xdotool key Return
}

# Red fires backwards into its own station; the turn goes to green, at Bea's PC.
am_zug_bei host ff0000
feuere host -10
am_zug_bei bea 00ff00
# Green's shot, typed at Bea's PC, flies on the host's and on Cem's screen: its head is drawn
# in green beside the station's ring, its trail in grey. Slow, so that it is in the air for a
# while. Where the round put green beside a planet, the slow shot may fall onto a station at
# once, leaving hardly a trail: then each PC shows the hit in status panel 1 instead.
spur() { # pc meldungsbild: green and trail pixels
    feldbild "$1" "$E2E_TMP/farbe.png"
    convert "$E2E_TMP/voll.png" -crop "400x17+$((E2E_X + 100))+$((E2E_Y + E2E_H - 17))" +repage "$2"
    echo "$(e2e_anzahl "$E2E_TMP/farbe.png" 00ff00) $(e2e_anzahl "$E2E_TMP/farbe.png" 4f4f4f)"
}
declare -A gruen grau
for pc in host cem; do read -r gruen[$pc] grau[$pc] < <(spur "$pc" "$E2E_TMP/meldung-$pc.png"); done
feuere bea 2
treffer=0
for pc in host cem; do
    e2e_schritt "green's shot seen at $pc"
    frist=$(e2e_frist 30)
    while read -r g s < <(spur "$pc" "$E2E_TMP/meldung.png"); do
        [ "$g" -gt $((gruen[$pc] + 4)) ] || [ "$s" -gt $((grau[$pc] + 2)) ] && break
        aehnlich "$E2E_TMP/meldung-$pc.png" "$E2E_TMP/meldung.png" 0 || { treffer=1; break; }
        e2e_vor_frist "$frist" || e2e_fehler "green's shot from Bea's PC is not seen at $pc within $(e2e_sekunden 30) s"
        sleep 0.1
    done
done
# Yellow, at Cem's PC, fires into its own station: green alone is left, the round ends. A hit
# of green's own shot ends it already (red is out, so either station falling leaves one): the
# ranking then opens at Cem's PC by itself.
rangliste_bei_cem() {
    local frist
    auf cem
    frist=$(e2e_frist 10)
    until xdotool search --onlyvisible --name "$(e2e_muster "Die Halle der Tapferen")" >/dev/null 2>&1; do
        e2e_vor_frist "$frist" || return 1
        sleep 0.2
    done
}
if [ "$treffer" = 1 ] && rangliste_bei_cem; then
    echo "green's shot struck a station: the round ended without yellow's shot"
else
    am_zug_bei cem ffff00
    feuere cem -10
fi
gleiche_rangliste bea cem
# At the ranking the host's close box, the ranking's and the battlefield's, asks first, above
# the ranking; "Weiterspielen" (Escape) keeps the game.
for fenster in "${halle[host]}" "${feld[host]}"; do
    e2e_schritt "the host's close box at the ranking, on window $fenster"
    auf host
    e2e_aktiviere "$fenster"
    xdotool key alt+F4
    frage=$(e2e_fenster "Spiel beenden")
    echo "the host's close at the ranking asks: \"$(xdotool getwindowname "$frage")\""
    [ "$fenster" = "${halle[host]}" ] &&
        e2e_schnappschuss "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-netzspiel-frage.png"
    e2e_aktiviere "$frage"
    xdotool key Escape
    e2e_fenster_weg "Spiel beenden"
    [ "$(e2e_fenster "Die Halle der Tapferen")" = "${halle[host]}" ] ||
        e2e_fehler "the host's ranking went with the question"
    kill -0 "$E2E_SPIEL_PID" 2>/dev/null || e2e_fehler "the host ended though it played on"
done
weiter bea cem

# The next round everywhere. A cloud of the last round may leave a step on the new sky: the
# same round, then, but for one pixel in a hundred. (Not the round before: each round has
# planets of its own.)
frist=$(e2e_frist 30)
until feldbild host "$E2E_TMP/host2.png" && ! aehnlich "$E2E_TMP/host.png" "$E2E_TMP/host2.png" $((E2E_W * E2E_H / 100)); do
    e2e_vor_frist "$frist" || e2e_fehler "the host shows no new round within $(e2e_sekunden 30) s"
    sleep 0.5
done
gleiche_felder host bea $((E2E_W * E2E_H / 100)) "Bea shows another second round than the host"

# Cem's PC goes away without a word; the others play on.
e2e_schritt "cem's game is killed"
kill -9 "$cem_pid"
sleep 2
kill -0 "$E2E_SPIEL_PID" 2>/dev/null || e2e_fehler "the host ended when a joiner went"
kill -0 "$bea_pid" 2>/dev/null || e2e_fehler "Bea's game ended when another joiner went"
# Bea's PC is told, as the host is.
im_log() { # log text
    local frist
    e2e_schritt "$1 says \"$2\""
    frist=$(e2e_frist 30)
    until grep -qF "$2" "$E2E_TMP/$1"; do
        e2e_vor_frist "$frist" || e2e_fehler "$1 does not say \"$2\""
        sleep 0.1
    done
    echo "$1 says: $(grep -F -m 1 "$2" "$E2E_TMP/$1")"
}
im_log bea.log "Die Verbindung zu Cem ist abgebrochen"
# Started again, it joins with the code and its name and is shown the round as it stands.
starte cem cem2.log
cem_pid=$NETZ_PID
beitreten cem Cem
netz_felder cem
im_log bea.log "Cem ist wieder da."
gleiche_felder host cem $((E2E_W * E2E_H / 100)) "Cem, back, shows another round"

# Cem's PC stands still until the host drops it for silence; going on, it says so on top of
# its welcome window, and it can join again at once.
e2e_schritt "cem's game stopped until the host drops it"
kill -STOP "$cem_pid"
frist=$(e2e_frist 40)
until grep -q 'Cem.*getrennt: "zu lange still"' "$E2E_TMP/spiel.log"; do
    e2e_vor_frist "$frist" || { kill -CONT "$cem_pid"; e2e_fehler "the host does not drop a stopped joiner"; }
    sleep 0.2
done
kill -CONT "$cem_pid"
echo "the host dropped the stopped cem"
meldung_oben cem Willkommen
schliesse_meldung cem still
# And joins again at once, in the same process: it takes its seat back and plays on.
beitreten cem Cem
netz_felder cem
e2e_schritt "bea's log says cem is back again"
frist=$(e2e_frist 30)
until [ "$(grep -c 'Cem ist wieder da.' "$E2E_TMP/bea.log")" -ge 2 ]; do
    e2e_vor_frist "$frist" || e2e_fehler "Cem does not come back after the stall"
    sleep 0.1
done
sleep 2
kill -0 "$cem_pid" 2>/dev/null || e2e_fehler "Cem's game ended after joining again"
echo "cem, dropped for its stall, joined again in the same process"

# The host closes its battlefield: Bea's PC says so on top of its welcome window.
e2e_schritt "the host closes its battlefield"
auf host
e2e_schliessen_beendet "${feld[host]}"
meldung_oben bea Willkommen
schliesse_meldung bea beendet
kill -0 "$bea_pid" 2>/dev/null || e2e_fehler "Bea's game ended with the host's"
e2e_schritt "the logs"
saubere_logs spiel.log bea.log cem2.log
echo "PASS: a game of three PCs on loopback: joiners waiting in their own window, a game called off and a wait left, one round everywhere, a joiner's shot on every screen, one ranking, the host's close asked at it, a joiner back after a crash and the others told, a stopped joiner dropped and back in the same process, the host's end, each message on top"
