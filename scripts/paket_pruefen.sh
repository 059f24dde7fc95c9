#!/usr/bin/env bash
# Builds the Debian package from a build folder (default build/) and checks it: the file list,
# the desktop entry and metainfo validators, one version everywhere, and, as root (CI), an
# installation with apt-get, the installed game started on a virtual display to its welcome
# window, and a removal that leaves nothing behind.
#   scripts/paket_pruefen.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
ordner=$(realpath "${1:-build}")
source tests/e2e/lib.sh
fehler() { e2e_fehler "package: $*"; }

(cd "$ordner" && cpack -G DEB >"$E2E_TMP/cpack.log" 2>&1) || { cat "$E2E_TMP/cpack.log"; fehler "cpack failed"; }
paket=$(ls "$ordner"/vorlanth_*.deb)
version=$(dpkg-deb -f "$paket" Version)
id=org.example.vorlanth
echo "package: $(basename "$paket"), version $version"
dpkg-deb -f "$paket" Depends | grep -q 'libqt6widgets6' || fehler "no Qt libraries among the dependencies"
dpkg-deb -f "$paket" Depends | grep -q 'fonts-liberation' || fehler "the fonts are not among the dependencies"

wurzel=$E2E_TMP/wurzel
dpkg -x "$paket" "$wurzel"
erwartet=(
    usr/bin/vorlanth
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/man/man6/vorlanth.6
    usr/share/doc/vorlanth/copyright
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
grep -aq "Dies ist Vorlanth $version." "$wurzel/usr/bin/vorlanth" || fehler "the info window names another version"
grep -q "Icon=$id$" "$wurzel/usr/share/applications/$id.desktop" || fehler "the desktop entry names another icon"
if command -v man >/dev/null; then
    [ -n "$(man -l "$wurzel/usr/share/man/man6/vorlanth.6" 2>&1 >/dev/null)" ] && fehler "the manual page does not format cleanly"
fi
echo "PASS: package contents"

if [ "$(id -u)" -ne 0 ] || { [ "${CI:-}" != true ] && [ "${PAKET_INSTALLIEREN:-}" != 1 ]; }; then
    echo "SKIP: installing the package (needs root and CI=true or PAKET_INSTALLIEREN=1)"
    exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$paket" >"$E2E_TMP/apt.log" 2>&1 ||
    { cat "$E2E_TMP/apt.log"; fehler "apt-get install failed"; }
mapfile -t dateien < <(dpkg -L vorlanth | while read -r p; do [ -f "$p" ] && echo "$p"; done)
[ ${#dateien[@]} -eq ${#erwartet[@]} ] || fehler "dpkg lists ${#dateien[@]} files, not ${#erwartet[@]}"
e2e_start /usr/bin/vorlanth
willkommen=$(e2e_fenster Willkommen)
e2e_schliessen_beendet "$willkommen"
echo "PASS: the installed game starts to its welcome window"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vorlanth >"$E2E_TMP/apt.log" 2>&1 ||
    { cat "$E2E_TMP/apt.log"; fehler "apt-get purge failed"; }
for datei in "${dateien[@]}"; do
    [ ! -e "$datei" ] || fehler "$datei is left after removal"
done
[ ! -e /usr/share/doc/vorlanth ] || fehler "/usr/share/doc/vorlanth is left after removal"
echo "PASS: package installs, starts and is removed without leftovers"
