#!/usr/bin/env bash
# Makes the README's screenshot: the game on a virtual display, a few shots fired, the
# battlefield saved to docs/schlachtfeld.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/einrichten.sh spiel test
scripts/bauen.sh build
source tests/e2e/lib.sh
e2e_start build/vorlanth
e2e_aktiviere "$(e2e_fenster Willkommen)"
xdotool key Return
e2e_aktiviere "$(e2e_fenster "Wer spielt mit?")"
xdotool key Return
feld=$(e2e_fenster Vorlanth)
sleep 1.5
e2e_aktiviere "$feld"
for _ in $(seq 10); do
    xdotool key Return
    sleep 0.5
done
sleep 2
e2e_geometrie "$feld"
e2e_schnappschuss "$E2E_TMP/voll.png"
convert "$E2E_TMP/voll.png" -crop "${E2E_W}x${E2E_H}+${E2E_X}+${E2E_Y}" +repage docs/schlachtfeld.png
echo "docs/schlachtfeld.png"
