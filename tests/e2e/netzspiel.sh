#!/usr/bin/env bash
# Three PCs in one game, each its own game process on its own display, joined on the loopback
# address of a network namespace of the script's own: the host opens a game with two seats for
# the network, two joiners take them by address and code. Every screen shows the same round; a
# shot typed at a joiner flies on the other screens; the round ends in the same ranking
# everywhere, where the host's close box asks first; "Los, weiter!" at the host goes on
# everywhere; a joiner that is killed leaves the others playing, told of it, and, started again,
# takes its seat back; closing the host's battlefield sends the joiners back to their welcome
# windows with a message.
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
beitreten cem Cem
netz_felder host bea cem
sleep 2

# The same round everywhere.
feldbild host "$E2E_TMP/host.png"
for pc in bea cem; do
    feldbild "$pc" "$E2E_TMP/$pc.png"
    vergleiche "$E2E_TMP/host.png" "$E2E_TMP/$pc.png" 0 "$pc shows another round than the host"
done

# For a look: the host's and the first joiner's screen side by side.
for pc in host bea; do
    auf "$pc"
    e2e_schnappschuss "$E2E_TMP/schirm-$pc.png"
done
convert "$E2E_TMP/schirm-host.png" "$E2E_TMP/schirm-bea.png" -resize 50% +append \
    "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-netzspiel-runde.png" 2>/dev/null || true

# A speed typed into the panel of the PC whose turn it is, and fired.
feuere() { # pc v0
    auf "$1"
    e2e_aktiviere "${feld[$1]}"
    e2e_geometrie "${feld[$1]}"
    xdotool mousemove $((E2E_X + 130)) $((E2E_Y + 50)) click 1 key ctrl+a
    xdotool type -- "$2"
    xdotool key Return
}

# Red fires backwards into its own station; the turn goes to green, at Bea's PC.
feuere host -10
sleep 2
# Green's shot, typed at Bea's PC, flies on the host's and on Cem's screen: its head is drawn
# in green beside the station's ring, its trail in grey. Slow, so that it is in the air for a
# while.
spur() { # pc: green and trail pixels
    feldbild "$1" "$E2E_TMP/farbe.png"
    echo "$(e2e_anzahl "$E2E_TMP/farbe.png" 00ff00) $(e2e_anzahl "$E2E_TMP/farbe.png" 4f4f4f)"
}
declare -A gruen grau
for pc in host cem; do read -r gruen[$pc] grau[$pc] < <(spur "$pc"); done
feuere bea 2
for pc in host cem; do
    gesehen=0
    for n in $(seq 30); do
        read -r g s < <(spur "$pc")
        [ "$g" -gt $((gruen[$pc] + 4)) ] || [ "$s" -gt $((grau[$pc] + 2)) ] && { gesehen=1; break; }
        sleep 0.1
    done
    [ $gesehen = 1 ] || e2e_fehler "green's shot from Bea's PC is not seen at $pc"
done
# Yellow, at Cem's PC, fires into its own station: green alone is left, the round ends.
feuere cem -10
gleiche_rangliste bea cem
# At the ranking the host's close box, the ranking's and the battlefield's, asks first, above
# the ranking; "Weiterspielen" (Escape) keeps the game.
for fenster in "${halle[host]}" "${feld[host]}"; do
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
# same round, then, but for one pixel in a hundred.
sleep 2
feldbild host "$E2E_TMP/host2.png"
feldbild bea "$E2E_TMP/bea2.png"
vergleiche "$E2E_TMP/host2.png" "$E2E_TMP/bea2.png" $((E2E_W * E2E_H / 100)) \
    "Bea shows another second round than the host"

# Cem's PC goes away without a word; the others play on.
kill -9 "$cem_pid"
sleep 2
kill -0 "$E2E_SPIEL_PID" 2>/dev/null || e2e_fehler "the host ended when a joiner went"
kill -0 "$bea_pid" 2>/dev/null || e2e_fehler "Bea's game ended when another joiner went"
# Bea's PC is told, as the host is.
im_log() { # log text
    local frist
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
beitreten cem Cem
netz_felder cem
im_log bea.log "Cem ist wieder da."
sleep 2
feldbild host "$E2E_TMP/host3.png"
feldbild cem "$E2E_TMP/cem3.png"
vergleiche "$E2E_TMP/host3.png" "$E2E_TMP/cem3.png" $((E2E_W * E2E_H / 100)) \
    "Cem, back, shows another round"

# The host closes its battlefield: Bea's PC says so and is back at its welcome window.
auf host
e2e_schliessen_beendet "${feld[host]}"
auf bea
e2e_fenster Willkommen >/dev/null
e2e_fenster Vorlanth >/dev/null # the message box, above the welcome window
kill -0 "$bea_pid" 2>/dev/null || e2e_fehler "Bea's game ended with the host's"
saubere_logs spiel.log bea.log cem2.log
echo "PASS: a game of three PCs on loopback: one round everywhere, a joiner's shot on every screen, one ranking, the host's close asked at it, a joiner back after a crash and the others told, the host's end"
