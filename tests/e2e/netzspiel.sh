#!/usr/bin/env bash
# Three PCs in one game, each its own game process on its own display, joined on the loopback
# address of a network namespace of the script's own: the host opens a game with two seats
# for the network, two joiners take them by address and code. Every screen shows the same
# round; a shot typed at a joiner flies on the other screens; the round ends in the same
# ranking everywhere; "Los, weiter!" at the host goes on everywhere; a joiner that is killed
# leaves the others playing and, started again, takes its seat back; closing the host's battlefield sends the joiners back to their
# welcome windows with a message.
spiel=${1:?game binary}

# Nothing of this test reaches a real interface: it runs in a namespace with loopback alone.
if [ -z "${E2E_NETZRAUM:-}" ]; then
    if ! unshare -n true 2>/dev/null; then
        echo "SKIP: no network namespace of our own here"
        exit 77
    fi
    E2E_NETZRAUM=1 exec unshare -n bash "$0" "$@"
fi
ip link set lo up

source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES="vorlanth.netz.info=true"

# Two pictures that should be alike, kept for a look, and the failure.
vergleich_fehler() { # bild bild text
    local ordner=${E2E_SCHNAPPSCHUSS_ORDNER:-/tmp}
    cp "$1" "$ordner/e2e-netzspiel-a.png" 2>/dev/null || true
    cp "$2" "$ordner/e2e-netzspiel-b.png" 2>/dev/null || true
    compare "$1" "$2" "$ordner/e2e-netzspiel-unterschied.png" 2>/dev/null || true
    e2e_fehler "$3 (pictures in $ordner/e2e-netzspiel-*.png)"
}

# A display per PC, all of one size, so that the same round looks the same pixel for pixel.
declare -A anzeige
for pc in host bea cem; do
    rm -f "$E2E_TMP/display"
    e2e_anzeige
    anzeige[$pc]=$DISPLAY
done
starte() { # pc log
    DISPLAY=${anzeige[$1]} XDG_CONFIG_HOME=$E2E_TMP/config-$1 "$spiel" >"$E2E_TMP/$2" 2>&1 &
    E2E_PIDS+=($!)
}
starte host spiel.log
E2E_SPIEL_PID=${E2E_PIDS[-1]}
starte bea bea.log
bea_pid=${E2E_PIDS[-1]}
starte cem cem.log
cem_pid=${E2E_PIDS[-1]}
auf() { export DISPLAY=${anzeige[$1]}; }

# The host: red a person here, green and yellow for the network, the others left out.
auf host
e2e_zur_anmeldung
xdotool key Tab Tab Tab Down Down Down Down Tab Tab Down Down Down Down \
    Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Return
e2e_fenster "Warten auf Mitspieler" >/dev/null
code=""
frist=$(e2e_frist 30)
while [ -z "$code" ]; do
    e2e_vor_frist "$frist" || e2e_fehler "the host names no join code"
    code=$(grep -o 'Code [A-Z0-9]*' "$E2E_TMP/spiel.log" | awk '{ print $2 }' || true)
    sleep 0.1
done

beitreten() { # pc name
    auf "$1"
    e2e_aktiviere "$(e2e_fenster Willkommen)"
    xdotool key Tab Tab Return # "&Mitspielen", third in the order of the buttons
    e2e_aktiviere "$(e2e_fenster Mitspielen)"
    xdotool key ctrl+a
    xdotool type 127.0.0.1
    xdotool key Tab Tab
    xdotool type "$code"
    xdotool key Tab ctrl+a
    xdotool type "$2"
    xdotool key Return
}
beitreten bea Bea
beitreten cem Cem
declare -A feld
for pc in host bea cem; do
    auf "$pc"
    feld[$pc]=$(e2e_fenster Vorlanth)
done
sleep 2

# The same round everywhere: sky, planets and stations, the panel and the status bar aside.
feldbild() { # pc datei
    auf "$1"
    e2e_geometrie "${feld[$1]}"
    e2e_schnappschuss "$E2E_TMP/voll.png"
    convert "$E2E_TMP/voll.png" -crop "${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}" +repage \
        -fill black -draw "rectangle 0,0 240,90" "$2"
}
feldbild host "$E2E_TMP/host.png"
for pc in bea cem; do
    feldbild "$pc" "$E2E_TMP/$pc.png"
    abweichung=$(compare -metric AE "$E2E_TMP/host.png" "$E2E_TMP/$pc.png" null: 2>&1 || true)
    [ "$abweichung" = 0 ] || vergleich_fehler "$E2E_TMP/host.png" "$E2E_TMP/$pc.png" \
        "$pc shows another round than the host ($abweichung pixels differ)"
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

# The same ranking everywhere (its list and its title; the button is the host's alone).
declare -A halle
for pc in host bea cem; do
    auf "$pc"
    halle[$pc]=$(e2e_fenster "Die Halle der Tapferen")
done
sleep 1
rangliste() { # pc datei
    auf "$1"
    e2e_geometrie "${halle[$1]}"
    e2e_schnappschuss "$E2E_TMP/voll.png"
    convert "$E2E_TMP/voll.png" -crop "380x200+$((E2E_X + 20))+$((E2E_Y + 20))" +repage "$2"
}
rangliste host "$E2E_TMP/halle-host.png"
for pc in bea cem; do
    rangliste "$pc" "$E2E_TMP/halle-$pc.png"
    abweichung=$(compare -metric AE "$E2E_TMP/halle-host.png" "$E2E_TMP/halle-$pc.png" null: 2>&1 || true)
    [ "$abweichung" = 0 ] || vergleich_fehler "$E2E_TMP/halle-host.png" "$E2E_TMP/halle-$pc.png" \
        "$pc ranks otherwise than the host ($abweichung pixels differ)"
done
cp "$E2E_TMP/voll.png" "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-netzspiel.png" 2>/dev/null || true

# "Los, weiter!" at the host: the next round everywhere.
auf host
e2e_aktiviere "${halle[host]}"
xdotool key Return
for pc in host bea cem; do
    auf "$pc"
    e2e_fenster_weg "Die Halle der Tapferen"
done
sleep 2
feldbild host "$E2E_TMP/host2.png"
feldbild bea "$E2E_TMP/bea2.png"
# Debris is scattered at random on each PC, and a cloud of the last round may leave a step on
# the new sky: the same round, then, but for one pixel in a hundred.
abweichung=$(compare -metric AE "$E2E_TMP/host2.png" "$E2E_TMP/bea2.png" null: 2>&1 || true)
[ "${abweichung%%.*}" -lt $((E2E_W * E2E_H / 100)) ] 2>/dev/null || vergleich_fehler "$E2E_TMP/host2.png" "$E2E_TMP/bea2.png" \
    "Bea shows another second round than the host ($abweichung pixels differ)"

# Cem's PC goes away without a word; the others play on.
kill -9 "$cem_pid"
sleep 2
kill -0 "$E2E_SPIEL_PID" 2>/dev/null || e2e_fehler "the host ended when a joiner went"
kill -0 "$bea_pid" 2>/dev/null || e2e_fehler "Bea's game ended when another joiner went"
# Started again, it joins with the code and its name and is shown the round as it stands.
starte cem cem2.log
beitreten cem Cem
auf cem
feld[cem]=$(e2e_fenster Vorlanth)
sleep 2
feldbild host "$E2E_TMP/host3.png"
feldbild cem "$E2E_TMP/cem3.png"
abweichung=$(compare -metric AE "$E2E_TMP/host3.png" "$E2E_TMP/cem3.png" null: 2>&1 || true)
[ "${abweichung%%.*}" -lt $((E2E_W * E2E_H / 100)) ] 2>/dev/null || vergleich_fehler \
    "$E2E_TMP/host3.png" "$E2E_TMP/cem3.png" "Cem, back, shows another round ($abweichung pixels differ)"


# The host closes its battlefield: Bea's PC says so and is back at its welcome window.
auf host
e2e_schliessen_beendet "${feld[host]}"
auf bea
e2e_fenster Willkommen >/dev/null
e2e_fenster Vorlanth >/dev/null # the message box, above the welcome window
kill -0 "$bea_pid" 2>/dev/null || e2e_fehler "Bea's game ended with the host's"
for log in spiel.log bea.log cem2.log; do
    if grep -E "$E2E_LOG_FEHLER|[Ww]arning" "$E2E_TMP/$log" >&2; then e2e_fehler "$log has faults"; fi
done
echo "PASS: a game of three PCs on loopback: one round everywhere, a joiner's shot on every screen, one ranking, a joiner back after a crash, the host's end"
