#!/usr/bin/env bash
# Installs the Debian packages of the named lists that are missing, and nothing else:
#   scripts/einrichten.sh spiel [test]   (scripts/pakete-spiel.txt, scripts/pakete-test.txt)
set -euo pipefail
cd "$(dirname "$0")/.."

listen=("${@:-spiel}")
pakete=()
for liste in "${listen[@]}"; do
    mapfile -t -O "${#pakete[@]}" pakete < <(grep -v -e '^\s*#' -e '^\s*$' "scripts/pakete-$liste.txt")
done
fehlend=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || fehlend+=("$p")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

als_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        if [ ${#fehlend[@]} -eq 1 ]; then
            satz="Missing Debian package ${fehlend[0]}; install it"
        else
            satz="Missing Debian packages ${fehlend[*]}; install them"
        fi
        echo "$satz as root with" \
            "su -c \"apt-get install --no-install-recommends ${fehlend[*]}\"." >&2
        exit 1
    fi
    als_root=(sudo)
fi
echo "Installing: ${fehlend[*]}"
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
