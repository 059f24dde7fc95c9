#!/usr/bin/env bash
# The layers below the windows: nothing under src/RaumschiffThreads, src/Computerspieler,
# src/Runde or src/Netz includes a window header, directly or through another header. A window
# header is one of the window folders' or a header that declares a widget (it includes Qt
# Widgets).
set -euo pipefail
src=$(cd "$(dirname "$0")/../../src" && pwd)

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

ist_fensterkopf() { # datei (below src)
    case $1 in
    Universum/* | Titel/* | info/* | Netzfenster/* | Auswertungsunit/Auswertung.h | \
        Spielernameneingabe/Spielernamen.h | programm/Fenster.h | programm/Fensterbau.h)
        return 0 ;;
    esac
    grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QtWidgets/)?Q(Widget|Dialog|Frame|Label|LineEdit|PushButton|MainWindow|Application)>' "$src/$1"
}

fehler=0
cd "$src"
for datei in $(find RaumschiffThreads Computerspieler Runde Netz -name '*.h' -o -name '*.cpp' | sort); do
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
[ "$fehler" -eq 0 ] && echo "no file below the windows reaches a window header"
exit "$fehler"
