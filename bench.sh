#!/usr/bin/env bash
# Installs what is missing, builds optimised, and prints the benchmark figures.
set -euo pipefail
cd "$(dirname "$0")"
scripts/einrichten.sh spiel test
scripts/bauen.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
for b in build-bench/bench/bench_*; do
    # Programs only: CMake keeps its generated *_autogen folders beside them.
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    QT_QPA_PLATFORM=offscreen "$b"
done
