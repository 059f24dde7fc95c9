#!/usr/bin/env bash
# Under a real window manager, restoring the maximised battlefield gives the centred 640 x 480
# window with its title bar on the screen: the window test, run on X instead of offscreen.
spiel=${1:?game binary}
source "$(dirname "$0")/lib.sh"
e2e_anzeige
"$(dirname "$spiel")/tests/test_schlachtfeldfenster" wiederherstellen ||
    e2e_fehler "the restored battlefield is not the centred normal window"
echo "PASS: restored battlefield centred at 640 x 480 with its frame on the screen"
