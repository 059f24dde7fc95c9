#!/usr/bin/env bash
# At twice the scale (QT_SCALE_FACTOR=2, a display of four times the pixels): every window
# request and a game's whole way, driven from inside, without a warning; then the game itself
# starts and keeps running.
spiel=${1:?game binary}
source "$(dirname "$0")/lib.sh"
e2e_schritt "a display of 2560 x 1600 at twice the scale"
E2E_BREITE=2560 E2E_HOEHE=1600 e2e_anzeige
export QT_SCALE_FACTOR=2
e2e_schritt "every window request, driven from inside"

"$(dirname "$spiel")/tests/test_fensterwuensche" ||
    e2e_fehler "the game at twice the scale failed or warned"

e2e_schritt "the game itself at twice the scale"
"$spiel" >"$E2E_TMP/spiel.log" 2>&1 &
E2E_SPIEL_PID=$!
E2E_PIDS+=("$E2E_SPIEL_PID")
e2e_fenster Willkommen >/dev/null
sleep 1
kill -0 "$E2E_SPIEL_PID" 2>/dev/null || e2e_fehler "the game ended on its own at twice the scale"
if [ -s "$E2E_TMP/spiel.log" ]; then e2e_fehler "the game printed at twice the scale"; fi
echo "PASS: every window request and a game's whole way at twice the scale"
