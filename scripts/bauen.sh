#!/usr/bin/env bash
# Configures once and builds incrementally into the given folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
ziel=${1:-build}
shift || true
if [ ! -f "$ziel/CMakeCache.txt" ]; then
    cmake -S . -B "$ziel" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$ziel" -j"$(nproc)" -- --no-print-directory --quiet 2>&1 |
    grep -v -e '^\[' -e 'Automatic MOC' -e 'Automatic RCC' || true
test "${PIPESTATUS[0]}" -eq 0
