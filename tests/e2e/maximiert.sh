#!/usr/bin/env bash
# Under a real window manager, which maximises asynchronously, the first round must still be
# fitted to the maximised client area: the window-flow test, run on X instead of offscreen.
spiel=${1:?game binary}
source "$(dirname "$0")/lib.sh"
e2e_schritt "a display with a window manager"
e2e_anzeige
e2e_schritt "the window-flow test on it"
"$(dirname "$spiel")/tests/test_fensterfluss" enterDrueckStartUndOkOeffnetDasSchlachtfeld ||
    e2e_fehler "the first round does not fit the maximised battlefield"
echo "PASS: first round fitted to the maximised window under openbox"
