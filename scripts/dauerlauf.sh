#!/usr/bin/env bash
# Soak: the real game on a virtual display, driven for a while with random but plausible input
# (typing into the edits, Enter, Tab, Alt+F, spin-arrow clicks and holds, drags with and without
# Shift, double clicks on the name, also while a computer is on turn, F5 and F6, also with the
# ranking open, resizes, minimise and restore, "Los, weiter!"), with 2 to 5 players, some or all
# of them computers. Memory and thread count are sampled every few seconds. It fails on a
# crash, a sanitizer report or Qt warning in the game's output, a hang (the screen unchanged
# for 10 s under input) or memory or threads that keep growing.
#   scripts/dauerlauf.sh <game binary> [seconds, default 180]
# DAUERLAUF_SPIELER fixes the number of players (else 2 to 5 at random), DAUERLAUF_COMPUTER
# who plays them (keine: people only, gemischt: people and computers, alle: computers only;
# else one of the three at random), DAUERLAUF_KEIM the random seed, DAUERLAUF_FEST=1 keeps
# the window at one size (for a fair memory check).
set -euo pipefail
spiel=$(realpath "${1:?game binary}")
dauer=${2:-180}
cd "$(dirname "$0")/.."
source tests/e2e/lib.sh
# AddressSanitizer holds freed memory back for up to 256 MB by default, which would look like
# growth; a small quarantine still catches a use after free within the last few megabytes.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=${DAUERLAUF_QUARANTAENE_MB:-16}
RANDOM=${DAUERLAUF_KEIM:-$$}
spieler=${DAUERLAUF_SPIELER:-$((2 + RANDOM % 4))}
arten=(keine gemischt alle)
computer=${DAUERLAUF_COMPUTER:-${arten[RANDOM % 3]}}
case $computer in keine | gemischt | alle) ;; *) echo "DAUERLAUF_COMPUTER: keine, gemischt or alle" >&2; exit 2 ;; esac
proben=${DAUERLAUF_PROBEN:-$E2E_TMP/proben.csv}
# Which seats the computers hold (1 to 5, in the colours' order): mixed games have at least
# one person and one computer.
sitze=()
for i in $(seq "$spieler"); do
    case $computer in
    keine) sitze+=(0) ;;
    alle) sitze+=(1) ;;
    gemischt) sitze+=($((RANDOM % 2))) ;;
    esac
done
if [ "$computer" = gemischt ]; then
    sitze[0]=0
    sitze[$((spieler - 1))]=1
fi
echo "soak: $dauer s, $spieler players, computers: $computer (seats ${sitze[*]}), seed ${DAUERLAUF_KEIM:-$$}, samples in $proben"

zufall() { # lo hi
    echo $(($1 + RANDOM % ($2 - $1 + 1)))
}

e2e_start "$spiel"
e2e_zur_anmeldung
# Tab past the players who stay (each name is followed by its row's choice of who plays it:
# a computer of a random strength by the arrow keys), then empty the other names.
tasten=()
for i in $(seq "$spieler"); do
    tasten+=(Tab)
    if [ "${sitze[i - 1]}" = 1 ]; then
        for _ in $(seq "$(zufall 1 3)"); do tasten+=(Down); done
    fi
    tasten+=(Tab)
done
for _ in $(seq $((5 - spieler))); do tasten+=(ctrl+a BackSpace Tab Tab); done
xdotool key "${tasten[@]}" Return
feld=$(e2e_fenster Vorlanth)
e2e_geometrie "$feld"

# Client coordinates of the battlefield to the screen; the geometry is read again after a
# resize, a restore or an evaluation.
maus() {
    xdotool mousemove $((E2E_X + $1)) $((E2E_Y + $2))
}
irgendwo() { # a point between the planets, away from the control panel
    echo "$(zufall 260 $((E2E_W - 10))) $(zufall 90 $((E2E_H - 30)))"
}
tippe_zahl() { # edit x
    maus "$1" 50
    xdotool click 1 key ctrl+a
    local texte=("$(zufall 0 19).$(zufall 0 99)" "$(zufall -400 800)" "$(zufall 0 9)" "-$(zufall 1 30)" "1e$(zufall 1 3)" "2,5" ".5")
    xdotool type --delay 20 -- "${texte[RANDOM % ${#texte[@]}]}"
}
spinpfeil() { # x, held for a while or clicked
    maus "$1" $((RANDOM % 2 ? 44 : 56))
    if [ $((RANDOM % 3)) -eq 0 ]; then
        xdotool mousedown 1
        sleep "0.$(zufall 2 9)"
        xdotool mouseup 1
    else
        xdotool click --repeat "$(zufall 1 4)" 1
    fi
}
ziehen() {
    local start ende
    read -r -a start < <(irgendwo)
    read -r -a ende < <(irgendwo)
    maus "${start[@]}"
    local umschalt=$((RANDOM % 2))
    xdotool mousedown 1
    [ $umschalt -eq 1 ] && xdotool keydown shift
    for t in 1 2 3 4; do
        maus $((start[0] + (ende[0] - start[0]) * t / 4)) $((start[1] + (ende[1] - start[1]) * t / 4))
        sleep 0.05
    done
    [ $umschalt -eq 1 ] && xdotool keyup shift
    xdotool mouseup 1
}

# Any window but the battlefield that is in the way: the evaluation gets "Los, weiter!"
# (Enter), an error box its OK.
dialoge_schliessen() {
    local id name
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$id" = "$feld" ] && continue
        name=$(xdotool getwindowname "$id" 2>/dev/null || true)
        case $name in
        "Die Halle der Tapferen" | Vorlanth)
            [ "$name" = Vorlanth ] || auswertungen=$((auswertungen + 1))
            xdotool windowactivate "$id" >/dev/null 2>&1 || true
            sleep 0.3
            # The settings' keys work on the ranking too.
            if [ "$name" != Vorlanth ] && [ $((RANDOM % 2)) -eq 0 ]; then
                xdotool key "$([ $((RANDOM % 2)) -eq 0 ] && echo F5 || echo F6)"
                sleep "0.$(zufall 1 5)"
            fi
            xdotool key Return
            sleep 0.3
            e2e_geometrie "$feld"
            ;;
        esac
    done
}

# The battlefield in front. A dialog that opened meanwhile comes first: while the evaluation
# or an error box is open, activating the battlefield brings that window to the front instead.
feld_aktivieren() {
    local n
    for n in $(seq 10); do
        [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$feld" ] && return 0
        dialoge_schliessen
        xdotool windowactivate "$feld" >/dev/null 2>&1 || true
        sleep 0.2
    done
    e2e_aktiviere "$feld"
}

# Slot colours in the colours' order; the control panel's symbol is a ring in the colour of
# the player on turn.
farben=(ff0000 00ff00 ffff00 00ffff ffffff)
computer_am_zug() {
    local i bild=$E2E_TMP/zug.png
    import -window root "$bild" 2>/dev/null || return 1
    for i in $(seq 0 $((spieler - 1))); do
        [ "${sitze[i]}" = 1 ] || continue
        [ "$(e2e_anzahl "$bild" "${farben[i]}" "18x18+$((E2E_X + 16))+$((E2E_Y + 16))")" -gt 5 ] && return 0
    done
    return 1
}

handlung() {
    feld_aktivieren
    case $((RANDOM % 22)) in
    18 | 19) xdotool key "$([ $((RANDOM % 2)) -eq 0 ] && echo F5 || echo F6)" ;;
    20 | 21)
        # A new round while a computer is thinking or showing its aim: wait a moment for its
        # turn, then double click the name.
        if [ "$computer" != keine ]; then
            local n
            for n in $(seq 10); do
                computer_am_zug && break
                sleep 0.2
            done
            sleep "0.$(zufall 0 9)"
            maus 60 24 && xdotool click --repeat 2 --delay 80 1
        fi
        ;;
    0 | 1) tippe_zahl 130 ;;
    2 | 3) tippe_zahl 190 ;;
    4) xdotool key Return ;;
    5) xdotool key alt+f ;;
    6) xdotool key Tab ;;
    7 | 8) spinpfeil 158 ;;
    9 | 10) spinpfeil 223 ;;
    11 | 12) ziehen ;;
    13) maus 60 24 && xdotool click --repeat 2 --delay 80 1 ;;
    14)
        if [ "${DAUERLAUF_FEST:-0}" != 1 ]; then
            xdotool windowsize "$feld" "$(zufall 500 1200)" "$(zufall 400 760)"
            sleep 0.5
            e2e_geometrie "$feld"
        fi
        ;;
    16 | 17)
        # A negative speed fires backwards into one's own station: rounds end, and the
        # evaluation opens while other input is under way.
        maus 130 50
        xdotool click 1 key ctrl+a type -- "-10"
        xdotool key Return
        ;;
    15)
        xdotool windowminimize "$feld"
        sleep "0.$(zufall 3 9)"
        xdotool windowactivate "$feld" >/dev/null 2>&1 || true
        sleep 0.5
        e2e_geometrie "$feld"
        ;;
    esac
}

# Fingerprint of the screen, to see whether anything is still drawn.
bildschirm_md5() {
    import -window root rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

echo "sekunde,rss_kb,threads" >"$proben"
start=$(date +%s)
naechste_probe=$start
letzte_aenderung=$start
letztes_bild=""
handlungen=0
auswertungen=0
while [ $(($(date +%s) - start)) -lt "$dauer" ]; do
    kill -0 "$E2E_SPIEL_PID" 2>/dev/null || e2e_fehler "the game ended during the soak"
    dialoge_schliessen
    handlung
    handlungen=$((handlungen + 1))
    jetzt=$(date +%s)
    if [ "$jetzt" -ge "$naechste_probe" ]; then
        naechste_probe=$((jetzt + 3))
        status=$(cat "/proc/$E2E_SPIEL_PID/status" 2>/dev/null) || e2e_fehler "the game ended during the soak"
        echo "$((jetzt - start)),$(awk '/^VmRSS/ { print $2 }' <<<"$status"),$(awk '/^Threads/ { print $2 }' <<<"$status")" >>"$proben"
        [ -z "$(e2e_log_fehler)" ] || e2e_fehler "the game reported a fault: $(e2e_log_fehler | head -n 3)"
        bild=$(bildschirm_md5)
        [ "$bild" != "$letztes_bild" ] && letzte_aenderung=$jetzt && letztes_bild=$bild
        [ $((jetzt - letzte_aenderung)) -le 10 ] || e2e_fehler "hang: the screen has not changed for 10 s under input"
    fi
done

# Growth: what the last quarter never falls below against what the second quarter reached
# (the first quarter warms up: fonts, pictures, thread pools, the sanitizer's quarantine).
awk -F, 'NR > 1 { s[++n] = $2; t[n] = $3 }
    END {
        if (n < 8) { print "too few samples: " n; exit 0 }
        q = int(n / 4); rmax = 0; tmax = 0; rmin = 1e18; tmin = 1e18
        for (i = q + 1; i <= 2 * q; i++) { if (s[i] > rmax) rmax = s[i]; if (t[i] > tmax) tmax = t[i] }
        for (i = n - q + 1; i <= n; i++) { if (s[i] < rmin) rmin = s[i]; if (t[i] < tmin) tmin = t[i] }
        printf "memory: %d kB after warm-up, at least %d kB at the end; threads: %d, at least %d at the end\n", rmax, rmin, tmax, tmin
        if (rmin > rmax + (rmax * 0.1 > 16384 ? rmax * 0.1 : 16384)) { print "memory keeps growing"; exit 1 }
        if (tmin > tmax + 20) { print "threads keep growing"; exit 1 }
    }' "$proben" || e2e_fehler "growth without bound over the soak"
# The last action may have ended a round: its evaluation, modal while people play, goes first.
feld_aktivieren
e2e_schliessen_beendet "$feld"
echo "PASS: soak of $dauer s with $spieler players (computers: $computer): $handlungen actions, $auswertungen evaluations"
