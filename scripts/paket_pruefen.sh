#!/usr/bin/env bash
# Builds the Debian package (scripts/paket_bauen.sh, into build-paket/ unless another folder is
# given) and checks it: the file list, the desktop entry and metainfo validators, one version
# everywhere, Debian's package checker where it is installed, and, as root (CI), an
# installation with apt-get, the installed game started on a virtual display to its welcome
# window, and a removal that leaves nothing behind.
#   scripts/paket_pruefen.sh [package folder]
set -euo pipefail
cd "$(dirname "$0")/.."
ordner=$(realpath "${1:-build-paket}")
source tests/e2e/lib.sh
fehler() { e2e_fehler "package: $*"; }

scripts/paket_bauen.sh "$ordner" >"$E2E_TMP/paket.log" 2>&1 || { cat "$E2E_TMP/paket.log"; fehler "building the package failed"; }
paket=$(ls "$ordner"/vorlanth_*.deb)
version=$(dpkg-deb -f "$paket" Version)
id=org.example.vorlanth
echo "package: $(basename "$paket"), version $version"
[ "$version" = "$(sed -n 's/^project(Vorlanth VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)" ] ||
    fehler "the package's version is not the one CMakeLists.txt names"
dpkg-deb -f "$paket" Depends | grep -q 'libqt6widgets6' || fehler "no Qt libraries among the dependencies"
dpkg-deb -f "$paket" Depends | grep -q 'fonts-liberation' || fehler "the fonts are not among the dependencies"

wurzel=$E2E_TMP/wurzel
dpkg -x "$paket" "$wurzel"
erwartet=(
    usr/games/vorlanth
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/man/man6/vorlanth.6.gz
    usr/share/doc/vorlanth/copyright
    usr/share/doc/vorlanth/changelog.gz
    usr/share/lintian/overrides/vorlanth
    usr/share/icons/hicolor/scalable/apps/$id.svg
)
for groesse in 16 22 32 48 64 128 256; do
    erwartet+=("usr/share/icons/hicolor/${groesse}x$groesse/apps/$id.png")
done
for datei in "${erwartet[@]}"; do
    [ -s "$wurzel/$datei" ] || fehler "$datei is missing"
done
[ "$(find "$wurzel" -type f | wc -l)" -eq ${#erwartet[@]} ] ||
    fehler "unexpected files: $(find "$wurzel" -type f | sed "s|$wurzel/||" | sort | tr '\n' ' ')"
for groesse in 16 22 32 48 64 128 256; do
    [ "$(identify -format %wx%h "$wurzel/usr/share/icons/hicolor/${groesse}x$groesse/apps/$id.png")" = "${groesse}x$groesse" ] ||
        fehler "the ${groesse}-pixel icon has the wrong size"
done
desktop-file-validate "$wurzel/usr/share/applications/$id.desktop" || fehler "the desktop entry is not valid"
appstreamcli validate --no-net "$wurzel/usr/share/metainfo/$id.metainfo.xml" || fehler "the metainfo is not valid"
grep -q "<release version=\"$version\"" "$wurzel/usr/share/metainfo/$id.metainfo.xml" || fehler "the metainfo names another version"
grep -aq "Dies ist Vorlanth $version." "$wurzel/usr/games/vorlanth" || fehler "the info window names another version"
[ "$("$wurzel/usr/games/vorlanth" --version 2>&1)" = "Vorlanth $version" ] || fehler "vorlanth --version names another version"
zcat "$wurzel/usr/share/doc/vorlanth/changelog.gz" | head -n 1 | grep -qF "vorlanth ($version)" ||
    fehler "the changelog's newest entry is not for $version (packaging/changelog)"
starter=$wurzel/usr/share/applications/$id.desktop
grep -qx "Icon=$id" "$starter" || fehler "the desktop entry names another icon"
grep -qx "Exec=/usr/games/vorlanth" "$starter" || fehler "the desktop entry starts another program"
klasse=$(sed -n 's/^StartupWMClass=//p' "$starter")
[ -n "$klasse" ] || fehler "the desktop entry names no window class"
if command -v man >/dev/null; then
    [ -n "$(man -l "$wurzel/usr/share/man/man6/vorlanth.6.gz" 2>&1 >/dev/null)" ] && fehler "the manual page does not format cleanly"
fi
echo "PASS: package contents"
if command -v lintian >/dev/null; then
    # Everything it reports fails the check; the package's overrides say why each is accepted.
    lintian --pedantic --display-info --allow-root --fail-on error,warning,info,pedantic "$paket" ||
        fehler "lintian reports the package"
    echo "PASS: lintian --pedantic"
else
    echo "SKIP: lintian is not installed"
fi

if [ "$(id -u)" -ne 0 ] || { [ "${CI:-}" != true ] && [ "${PAKET_INSTALLIEREN:-}" != 1 ]; }; then
    echo "SKIP: installing the package (needs root and CI=true or PAKET_INSTALLIEREN=1)"
    exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$paket" >"$E2E_TMP/apt.log" 2>&1 ||
    { cat "$E2E_TMP/apt.log"; fehler "apt-get install failed"; }
mapfile -t dateien < <(dpkg -L vorlanth | while read -r p; do [ -f "$p" ] && echo "$p"; done)
[ ${#dateien[@]} -eq ${#erwartet[@]} ] || fehler "dpkg lists ${#dateien[@]} files, not ${#erwartet[@]}"
e2e_start /usr/games/vorlanth
willkommen=$(e2e_fenster Willkommen)
# Docks match the window to its launcher by this class.
xprop -id "$willkommen" WM_CLASS | grep -qF "\"$klasse\"" ||
    fehler "the window's class ($(xprop -id "$willkommen" WM_CLASS)) is not the desktop entry's $klasse"
e2e_schliessen_beendet "$willkommen"
echo "PASS: the installed game starts to its welcome window"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vorlanth >"$E2E_TMP/apt.log" 2>&1 ||
    { cat "$E2E_TMP/apt.log"; fehler "apt-get purge failed"; }
for datei in "${dateien[@]}"; do
    [ ! -e "$datei" ] || fehler "$datei is left after removal"
done
[ ! -e /usr/share/doc/vorlanth ] || fehler "/usr/share/doc/vorlanth is left after removal"
echo "PASS: package installs, starts and is removed without leftovers"
