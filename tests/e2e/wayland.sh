#!/usr/bin/env bash
# Natively under a Wayland compositor (weston's headless backend, started here on a socket of
# this run's own and stopped again): every window takes every request a title bar can make,
# also in the middle of a round, and a game runs its whole way, without a warning and without
# the compositor ending the connection. The compositor has no input seat, so the window-request
# test drives the windows from inside; then the game itself starts and keeps running.
spiel=${1:?game binary}
source "$(dirname "$0")/lib.sh"

export XDG_RUNTIME_DIR="$E2E_TMP" # mktemp's folder: private to this user, as Wayland wants it
export XDG_CONFIG_HOME="$E2E_TMP/config"
e2e_schritt "weston, headless"
weston --backend=headless-backend.so --socket=vorlanth-wayland --width=1280 --height=800 \
    --idle-time=0 >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
frist=$(e2e_frist 30)
until [ -S "$XDG_RUNTIME_DIR/vorlanth-wayland" ]; do
    e2e_vor_frist "$frist" || e2e_fehler "weston did not start: $(cat "$E2E_TMP/weston.log")"
    sleep 0.1
done
export WAYLAND_DISPLAY=vorlanth-wayland QT_QPA_PLATFORM=wayland
unset DISPLAY
# Under the leak checker: whole stacks, through the platform plugin's libraries, so that its
# suppressions find them.
if [ -n "${LSAN_OPTIONS:-}" ]; then export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"; fi

e2e_schritt "every window request under Wayland, driven from inside"
"$(dirname "$spiel")/tests/test_fensterwuensche" ||
    e2e_fehler "a window request under Wayland ended the game or warned"

e2e_schritt "the game itself under Wayland"
"$spiel" >"$E2E_TMP/spiel.log" 2>&1 &
E2E_SPIEL_PID=$!
E2E_PIDS+=("$E2E_SPIEL_PID")
sleep 2
kill -0 "$E2E_SPIEL_PID" 2>/dev/null || e2e_fehler "the game ended on its own under Wayland"
if [ -s "$E2E_TMP/spiel.log" ]; then e2e_fehler "the game printed under Wayland"; fi
echo "PASS: every window request and a game's whole way under Wayland"
