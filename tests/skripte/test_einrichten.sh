#!/usr/bin/env bash
# scripts/einrichten.sh for a user without root and without sudo: one sentence naming the
# missing package or packages and the su command, a non-zero exit, and no attempt to install.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
# Only what the script may call; no sudo among them. dpkg-query knows the packages named in
# FAKE_INSTALLIERT.
for werkzeug in bash env grep dirname cat; do ln -s "$(command -v "$werkzeug")" "$tmp/bin/"; done
printf '#!/bin/sh\necho 1000\n' >"$tmp/bin/id"
printf '#!/bin/sh\ncase " $FAKE_INSTALLIERT " in *" $3 "*) printf "install ok installed" ;; esac\nexit 0\n' >"$tmp/bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get was called" >&2\nexit 0\n' >"$tmp/bin/apt-get"
# Only the stubs written here: the links lead to the system's own programs.
chmod +x "$tmp/bin/id" "$tmp/bin/dpkg-query" "$tmp/bin/apt-get"
lauf() { # installed packages
    status=0
    (cd "$wurzel" && FAKE_INSTALLIERT=$1 PATH="$tmp/bin" scripts/einrichten.sh spiel) >"$tmp/aus" 2>&1 || status=$?
    cat "$tmp/aus"
    [ "$status" -ne 0 ] || { echo "FAIL: exit status 0 without a way to install"; exit 1; }
    grep -q 'apt-get was called\|command not found' "$tmp/aus" && { echo "FAIL: it went on regardless"; exit 1; }
    [ "$(wc -l <"$tmp/aus")" -eq 1 ] || { echo "FAIL: more than one line"; exit 1; }
    # The command as the script itself would run it, and a full stop.
    grep -q 'su -c "apt-get install --no-install-recommends [^"]*"\.$' "$tmp/aus" ||
        { echo "FAIL: not the script's own install command, or no full stop"; exit 1; }
}
lauf cmake
grep -q '^Missing Debian packages .*; install them as root with su -c "apt-get install .*qt6-base-dev' "$tmp/aus" ||
    { echo "FAIL: no su command naming the packages"; exit 1; }
grep -q 'apt-get install .*cmake' "$tmp/aus" && { echo "FAIL: an installed package is named as missing"; exit 1; }
# One package missing: named alone, in the singular.
lauf "$(grep -v -e '^\s*#' -e '^\s*$' "$wurzel/scripts/pakete-spiel.txt" | grep -vx pkg-config | tr '\n' ' ')"
grep -qx 'Missing Debian package pkg-config; install it as root with su -c "apt-get install --no-install-recommends pkg-config".' "$tmp/aus" ||
    { echo "FAIL: one missing package is not named alone in the singular"; exit 1; }
echo "PASS: a user without root and sudo is told what to install"
