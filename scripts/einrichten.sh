#!/usr/bin/env bash
# Installs the Debian packages of scripts/pakete.txt that are missing, and nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t pakete < <(grep -v -e '^\s*#' -e '^\s*$' scripts/pakete.txt)
fehlend=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || fehlend+=("$p")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

echo "Installing: ${fehlend[*]}"
als_root=()
[ "$(id -u)" -ne 0 ] && als_root=(sudo)
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
