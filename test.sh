#!/usr/bin/env bash
# Installs what is missing (the test tools too), builds everything, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/einrichten.sh spiel test
scripts/bauen.sh build
cd build
ctest --output-on-failure -j"${VORLANTH_JOBS:-$(nproc)}"
