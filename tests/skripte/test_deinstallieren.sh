#!/usr/bin/env bash
# scripts/deinstallieren.sh against real installs from a build folder into prefixes with a
# space: it removes exactly what the installs put there, keeps what was there before, leaves
# another prefix and a staged install alone, and the desktop entry names the installed game.
#   tests/skripte/test_deinstallieren.sh <build folder>
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/../.." && pwd)
bau=$(realpath "${1:?build folder}")
tmp=$(mktemp -d)
eins="$tmp/mit Leerzeichen"
zwei="$tmp/noch ein Ort"
listenname() { local n=${1//%/%25}; echo "$bau/installiert/${n//\//%2F}.txt"; }
trap 'rm -rf "$tmp"; rm -f "$(listenname "$eins")" "$(listenname "$zwei")"' EXIT
fehler=0
falsch() { echo "FAIL: $*"; fehler=1; }
installiere() { # prefix [env ...]
    local p=$1
    shift
    env "$@" cmake --install "$bau" --prefix "$p" >"$tmp/install.log" 2>&1 ||
        { cat "$tmp/install.log"; falsch "cmake --install into $p failed"; }
}
bestand() { (cd "$1" && find . | LC_ALL=C sort); }

# What was there before: folders the install also uses, one of them empty, and a file beside
# the game's.
mkdir -p "$eins/bin" "$eins/share/applications" "$eins/share/metainfo"
echo fremd >"$eins/bin/anderes"
echo fremd >"$eins/share/applications/fremd.desktop"
vorher=$(bestand "$eins")

installiere "$eins"
# Installed twice, as after a rebuild: the second install finds the folders already there.
installiere "$eins"
installiere "$zwei"
# A staged install (as cpack makes one) into the same prefix must not replace the list.
installiere "$eins" DESTDIR="$tmp/buehne"
[ -x "$eins/bin/vorlanth" ] || falsch "the game was not installed"
[ -x "$tmp/buehne$eins/bin/vorlanth" ] || falsch "the staged install wrote nothing"

starter="$eins/share/applications/org.example.vorlanth.desktop"
grep -qxF "Exec=\"$eins/bin/vorlanth\"" "$starter" || falsch "the desktop entry names another program: $(grep Exec "$starter")"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$starter" || falsch "the desktop entry with a quoted path is not valid"
fi

"$wurzel/scripts/deinstallieren.sh" "$bau" "$eins" || falsch "the uninstall failed"
nachher=$(bestand "$eins")
[ "$nachher" = "$vorher" ] || falsch "the prefix differs from before the install:
$(diff <(echo "$vorher") <(echo "$nachher"))"
[ -x "$zwei/bin/vorlanth" ] && [ -f "$zwei/share/man/man6/vorlanth.6.gz" ] ||
    falsch "the install into the other prefix was touched"
[ -x "$tmp/buehne$eins/bin/vorlanth" ] || falsch "the staged files were touched"
if "$wurzel/scripts/deinstallieren.sh" "$bau" "$eins" >"$tmp/zweimal.log" 2>&1; then
    falsch "a second uninstall of the same prefix succeeded"
fi
grep -q "holds no install" "$tmp/zweimal.log" || falsch "no reason given: $(cat "$tmp/zweimal.log")"

"$wurzel/scripts/deinstallieren.sh" "$bau" "$zwei/" || falsch "the uninstall with a trailing slash failed"
[ -z "$(ls -A "$zwei")" ] || falsch "left in the other prefix: $(bestand "$zwei" | tr '\n' ' ')"
[ "$fehler" -eq 0 ] && echo "PASS: the uninstall removes exactly what the installs put under each prefix"
exit "$fehler"
