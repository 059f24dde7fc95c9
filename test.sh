#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/einrichten.sh
scripts/bauen.sh build
cd build
ctest --output-on-failure -j"$(nproc)"
