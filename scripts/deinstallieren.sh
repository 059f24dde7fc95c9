#!/usr/bin/env bash
# Removes what `cmake --install <build folder> --prefix <prefix>` put under that prefix, and
# nothing else: the files the install's list names and the folders it created, if they are
# empty then. Each install keeps its list in <build folder>/installiert/, one per prefix, so a
# package built from the same folder or an install elsewhere is not touched.
#   scripts/deinstallieren.sh <build folder> <prefix>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <build folder> <prefix>" >&2; exit 2; }
ordner=$(realpath -- "$1")
praefix=$(realpath -m -- "$2")
# The name the install gave the list: the prefix with % and / written as %25 and %2F.
name=${praefix//%/%25}
name=${name//\//%2F}
liste=$ordner/installiert/$name.txt
[ -f "$liste" ] || { echo "deinstallieren.sh: $ordner holds no install into $praefix" >&2; exit 1; }

# Only paths below the prefix, however the list was come by.
unter_praefix() { # path
    local echt
    echt=$(realpath -m -- "$1")
    [ "$praefix" = / ] && [ "$echt" != / ] && return 0
    [[ $echt == "$praefix"/* ]]
}

fehler=0
entfernt=0
ordnerliste=()
while IFS= read -r pfad; do
    [ -n "$pfad" ] || continue
    if [[ $pfad == */ ]]; then
        ordnerliste+=("${pfad%/}")
    elif ! unter_praefix "$(dirname -- "$pfad")/x"; then
        echo "deinstallieren.sh: $pfad is not under $praefix; left alone" >&2
        fehler=1
    elif [ -L "$pfad" ] || [ -f "$pfad" ]; then
        rm -f -- "$pfad"
        entfernt=$((entfernt + 1))
    elif [ -e "$pfad" ]; then
        echo "deinstallieren.sh: $pfad is no longer a file; left alone" >&2
        fehler=1
    fi
done <"$liste"
# The list names the folders deepest first; one that holds other files stays.
for pfad in "${ordnerliste[@]}"; do
    if ! unter_praefix "$pfad"; then
        echo "deinstallieren.sh: $pfad/ is not under $praefix; left alone" >&2
        fehler=1
    elif [ -d "$pfad" ] && ! [ -L "$pfad" ]; then
        rmdir -- "$pfad" 2>/dev/null || echo "deinstallieren.sh: $pfad/ holds other files; kept"
    fi
done
[ "$fehler" -eq 0 ] || exit 1
rm -f -- "$liste"
echo "Removed $entfernt files from $praefix"
