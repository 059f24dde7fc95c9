#!/usr/bin/env bash
# Installs what the game needs, builds the game alone, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/einrichten.sh spiel
scripts/bauen.sh build --target vorlanth
exec build/vorlanth
