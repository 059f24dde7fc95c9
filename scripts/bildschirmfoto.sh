#!/usr/bin/env bash
# Makes the README's screenshot: the game on a virtual display, two people and two computers,
# a round under way with shots in the air, the battlefield saved to docs/schlachtfeld.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/einrichten.sh spiel test
scripts/bauen.sh build
source tests/e2e/lib.sh
e2e_start build/vorlanth
e2e_zur_anmeldung
# Rows: red and green people, yellow and aqua "Computer stark", white left out.
xdotool key Tab Tab Tab Tab Tab Down Down Down Tab Tab Down Down Down Tab ctrl+a BackSpace Return
feld=$(e2e_fenster Vorlanth)
sleep 1.5
e2e_aktiviere "$feld"
# The people fire at once whenever it is their turn; the computers take theirs.
for _ in $(seq ${FOTO_SCHUESSE:-6}); do
    xdotool key Return
    sleep 1.2
done
sleep ${FOTO_WARTEN:-0.4}
e2e_geometrie "$feld"
e2e_schnappschuss "$E2E_TMP/voll.png"
convert "$E2E_TMP/voll.png" -crop "${E2E_W}x${E2E_H}+${E2E_X}+${E2E_Y}" +repage docs/schlachtfeld.png
echo "docs/schlachtfeld.png"
