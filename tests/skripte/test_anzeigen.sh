#!/usr/bin/env bash
# The end-to-end scripts' displays: one started in a network namespace of its own takes a
# number that nothing else holds, and leaves the displays of other namespaces alone. Outside it
# :5 is an X server with its lock file, :6 one without (started with -displayfd), and :7 has a
# lock file of a live process; asked to start at :5, the script's display must take :8, and
# when its script has ended, :5 and :6 must still have their socket files and answer through
# them. All of it in a /tmp and network namespaces of this test's own; 77 (skipped) where
# they cannot be made or Xvfb is missing.
set -euo pipefail
lib=$(cd "$(dirname "$0")/../e2e" && pwd)/lib.sh

if [ -z "${ANZEIGEN_EIGENER_RAUM:-}" ]; then
    command -v Xvfb >/dev/null && command -v xprop >/dev/null && command -v openbox >/dev/null || {
        echo "SKIP: no Xvfb, xprop or openbox"
        exit 77
    }
    unshare -m -n true 2>/dev/null || {
        echo "SKIP: no mount and network namespace of our own here"
        exit 77
    }
    ANZEIGEN_EIGENER_RAUM=1 exec unshare -m -n bash "$0" "$@"
fi
# The library stays open across the mount: a checkout below /tmp is hidden by it.
exec 3<"$lib"
lib=/dev/fd/3
mount -t tmpfs tmpfs /tmp
mkdir -m 1777 /tmp/.X11-unix
ip link set lo up

fehler() {
    echo "FAIL: $*" >&2
    exit 1
}
halter=()
aufraeumen() {
    local status=$? pid
    for pid in "${halter[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${halter[@]}"; do wait "$pid" 2>/dev/null || true; done
    exit "$status"
}
trap aufraeumen EXIT

# Waits until a display answers from this namespace.
antwortet() { # nummer
    local n
    for n in $(seq 300); do
        xprop -display ":$1" -root >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fehler "the display :$1 that this test started does not answer"
}
Xvfb :5 -nolisten tcp >/tmp/halter5.log 2>&1 &
halter+=($!)
Xvfb :6 -displayfd 3 -nolisten tcp 3>/tmp/halter6.nummer >/tmp/halter6.log 2>&1 &
halter+=($!)
sleep 300 &
halter+=($!)
printf '%10d\n' "$!" >/tmp/.X7-lock
antwortet 5
antwortet 6
[ -e /tmp/.X5-lock ] || fehler "Xvfb :5 made no lock file"
[ ! -e /tmp/.X6-lock ] || fehler "Xvfb -displayfd made a lock file: the case of a display without one is not tested"

# The script's display, in a network namespace of its own, as the network games start theirs.
gewaehlt=$(E2E_ANZEIGE_AB=5 unshare -n bash -c '
    source "$1"
    ip link set lo up
    e2e_anzeige
    echo "$DISPLAY"' bash "$lib") || fehler "the script's display did not start"
echo "the script's display in a namespace of its own took $gewaehlt"
[ "$gewaehlt" = :8 ] || fehler "it took $gewaehlt, not :8, the first number nothing held"

# Its script has ended: the other displays keep their socket files, and a client without
# their abstract sockets (a namespace of its own again) reaches each through its file.
for n in 5 6; do
    [ -S "/tmp/.X11-unix/X$n" ] || fehler "the socket file of :$n is gone"
    unshare -n xprop -display ":$n" -root >/dev/null 2>&1 ||
        fehler "the display :$n does not answer through its socket file"
done
[ ! -e /tmp/.X8-lock ] && [ ! -e /tmp/.X11-unix/X8 ] || fehler "the script's display left its lock or socket behind"
echo "PASS: a display started in a network namespace took :8 beside :5 (locked), :6 (no lock) and :7 (a lock alone), and left the others their sockets"
