#!/usr/bin/env bash
# The sources' layering, as the README's house rules state it (the table of layers):
# 1. a file includes from its own folder or from a folder of a lower layer, never from beside
#    or above; the README may name at most two exceptions, each explained in its folder's
#    README;
# 2. no file of the core's folders reaches a window header, directly or through another header.
#    A window header is one of a window folder's or a header that declares a widget;
# 3. every folder's README.md says in a line what it holds and what it may include.
# It prints the include links between folders and how many of them run back up.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/../.." && pwd)
src=$wurzel/src
liesmich=$wurzel/README.md

# The layers, from the top: "rang ordner" per folder, from the rows "| n | `A` `B` |".
declare -A rang
schichten=0
while read -r nummer ordner; do
    rang[$ordner]=$nummer
    schichten=$((schichten + 1))
done < <(sed -n 's/^[[:space:]]*| \([0-9][0-9]*\) | \(.*\) |.*$/\1 \2/p' "$liesmich" |
    while read -r nummer rest; do
        grep -o '`[^`]*`' <<<"$rest" | tr -d '`' | sed "s/^/$nummer /"
    done)
if [ "$schichten" -eq 0 ]; then
    echo "FAIL: the README states no layers"
    exit 1
fi
# The exceptions: lines "- Exception: `A` includes `B` ...".
mapfile -t ausnahmen < <(sed -n 's/^- Exception: `\([^`]*\)` includes `\([^`]*\)`.*/\1 \2/p' "$liesmich")

fehler=0
if [ ${#ausnahmen[@]} -gt 2 ]; then
    echo "FAIL: the README names ${#ausnahmen[@]} exceptions to the layering, at most 2 may be"
    fehler=1
fi
for a in "${ausnahmen[@]}"; do
    read -r von nach <<<"$a"
    if ! grep -qs "$nach" "$src/$von/README.md"; then
        echo "FAIL: src/$von/README.md does not explain why it includes $nach"
        fehler=1
    fi
done

# Every folder below src is in the table and says in its README.md what it holds and may
# include, and every folder of the table exists.
for d in "$src"/*/; do
    ordner=$(basename "$d")
    if [ -z "${rang[$ordner]:-}" ]; then
        echo "FAIL: src/$ordner is in no layer of the README"
        fehler=1
    fi
    if ! grep -qs 'include' "$d/README.md"; then
        echo "FAIL: src/$ordner/README.md does not say what the folder may include"
        fehler=1
    fi
done
for ordner in "${!rang[@]}"; do
    [ -d "$src/$ordner" ] || {
        echo "FAIL: the README's layer names $ordner, which src does not hold"
        fehler=1
    }
done

# The project headers a file includes, as paths below src.
includes() { # datei (below src)
    local ordner
    ordner=$(dirname "$1")
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$src/$1" |
        while read -r pfad; do
            if [ -f "$src/$ordner/$pfad" ]; then
                realpath --relative-to="$src" "$src/$ordner/$pfad"
            elif [ -f "$src/$pfad" ]; then
                echo "$pfad"
            fi
        done
}

cd "$src"
quellen=$(find . -mindepth 2 -name '*.h' -o -mindepth 2 -name '*.cpp' | sed 's|^\./||' | sort)

# 1. Folder to folder.
declare -A links
for datei in $quellen; do
    von=${datei%%/*}
    for kopf in $(includes "$datei"); do
        nach=${kopf%%/*}
        [ "$von" = "$nach" ] && continue
        links["$von $nach"]=1
        [ -n "${rang[$von]:-}" ] && [ -n "${rang[$nach]:-}" ] || continue
        [ "${rang[$nach]}" -gt "${rang[$von]}" ] && continue
        erlaubt=0
        for a in "${ausnahmen[@]}"; do [ "$a" = "$von $nach" ] && erlaubt=1; done
        if [ "$erlaubt" -eq 0 ]; then
            echo "FAIL: $datei includes $kopf, from layer ${rang[$von]} to layer ${rang[$nach]}"
            fehler=1
        fi
    done
done
zurueck=0
for l in "${!links[@]}"; do
    read -r von nach <<<"$l"
    [ -n "${rang[$von]:-}" ] && [ -n "${rang[$nach]:-}" ] &&
        [ "${rang[$nach]}" -le "${rang[$von]}" ] && zurueck=$((zurueck + 1))
done
echo "${#links[@]} include links between folders, $zurueck of them to the same layer or up"

# 2. The core reaches no window header.
kernordner="Grundlagen Spieltabelle RaumschiffThreads Netz Runde Computerspieler"
ist_fensterkopf() { # datei (below src)
    case $1 in
    Hauptprogramm/* | Fensterbau/* | Universum/* | Titel/* | info/* | Netzfenster/* | \
        Auswertungsunit/Auswertung.h | Spielernameneingabe/*)
        return 0 ;;
    esac
    grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QtWidgets/)?Q(Widget|Dialog|Frame|Label|LineEdit|PushButton|MainWindow|Application|MessageBox)>' "$src/$1"
}
for datei in $(find $kernordner -name '*.h' -o -name '*.cpp' | sort); do
    # Breadth first through the headers this file reaches.
    gesehen=" $datei "
    offen=("$datei")
    while [ ${#offen[@]} -gt 0 ]; do
        aktuell=${offen[0]}
        offen=("${offen[@]:1}")
        for kopf in $(includes "$aktuell"); do
            case $gesehen in *" $kopf "*) continue ;; esac
            gesehen="$gesehen$kopf "
            if ist_fensterkopf "$kopf"; then
                echo "FAIL: $datei reaches the window header $kopf (through $aktuell)"
                fehler=1
            fi
            offen+=("$kopf")
        done
    done
done
[ "$fehler" -eq 0 ] && echo "every include keeps the layers; no file of the core reaches a window header"
exit "$fehler"
