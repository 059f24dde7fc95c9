#!/usr/bin/env bash
# Builds incrementally into a folder (default build/), configuring it first when it has no
# cache yet or when CMake options are given (they then take effect in an existing folder too).
#   scripts/bauen.sh [ordner] [-DNAME=WERT ...] [--target ZIEL ...]
# VORLANTH_JOBS sets the number of parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
ziel=${1:-build}
shift || true
optionen=()
ziele=()
while [ $# -gt 0 ]; do
    case $1 in
    --target)
        ziele+=(--target "${2:?--target needs a name}")
        shift 2
        ;;
    *)
        optionen+=("$1")
        shift
        ;;
    esac
done
if [ ! -f "$ziel/CMakeCache.txt" ] || [ ${#optionen[@]} -gt 0 ]; then
    mkdir -p "$ziel"
    cmake -S . -B "$ziel" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${optionen[@]}" >"$ziel/konfiguration.log" 2>&1 || {
        cat "$ziel/konfiguration.log" >&2
        echo "bauen.sh: configuring $ziel failed" >&2
        exit 1
    }
fi
# The build's own progress lines stay visible; only the code generators' chatter goes.
set +e
cmake --build "$ziel" -j"${VORLANTH_JOBS:-$(nproc)}" "${ziele[@]}" -- --no-print-directory 2>&1 |
    grep --line-buffered -v -e 'Automatic MOC' -e 'Automatic RCC'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
    echo "bauen.sh: building $ziel failed (status $status)" >&2
    exit "$status"
fi
