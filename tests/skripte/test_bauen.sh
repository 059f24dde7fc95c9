#!/usr/bin/env bash
# scripts/bauen.sh against a fake cmake on PATH: a failing configure or build must fail the
# script with the tool's message shown, and options must reach an existing build folder.
set -euo pipefail
wurzel=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
# The fake logs its arguments and fails where FAKE_FEHLER says (configure or build).
cat >"$tmp/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$FAKE_LOG"
if [ "$1" = --build ]; then
    echo "[ 50%] Building CXX object x.o"
    [ "${FAKE_FEHLER:-}" = build ] && { echo "x.cpp:1:1: error: planted build error" >&2; exit 2; }
else
    [ "${FAKE_FEHLER:-}" = configure ] && { echo "CMake Error: planted configure error" >&2; exit 1; }
    mkdir -p "${@: -1}" 2>/dev/null || true
fi
exit 0
FAKE
chmod +x "$tmp/bin/cmake"
export PATH="$tmp/bin:$PATH" FAKE_LOG="$tmp/log"
fehler=0
pruefe() { # beschreibung erwarteter_status muster
    local status=0
    (cd "$wurzel" && scripts/bauen.sh "$tmp/ordner" "${args[@]}") >"$tmp/aus" 2>&1 || status=$?
    if [ $((status == 0)) -ne $(($2 == 0)) ]; then
        echo "FAIL: $1: exit status $status"; cat "$tmp/aus"; fehler=1
    elif [ -n "$3" ] && ! grep -q -e "$3" "$tmp/aus"; then
        echo "FAIL: $1: no \"$3\" in the output"; cat "$tmp/aus"; fehler=1
    else
        echo "PASS: $1"
    fi
}

args=()
FAKE_FEHLER=configure pruefe "a failing configure fails the script" 1 "planted configure error"
FAKE_FEHLER=build pruefe "a failing build fails the script" 1 "planted build error"
pruefe "a good build succeeds and shows its progress" 0 "50%"

# An existing folder: options given now must reach cmake; without options, no new configure.
mkdir -p "$tmp/ordner" && touch "$tmp/ordner/CMakeCache.txt"
: >"$FAKE_LOG"
args=(-DVORLANTH_SANITIZER=address --target vorlanth)
pruefe "options in an existing folder" 0 ""
grep -q -- "-B $tmp/ordner .*-DVORLANTH_SANITIZER=address" "$FAKE_LOG" ||
    { echo "FAIL: the option did not reach cmake: $(cat "$FAKE_LOG")"; fehler=1; }
grep -q -- "--build $tmp/ordner .*--target vorlanth" "$FAKE_LOG" ||
    { echo "FAIL: the target did not reach the build: $(cat "$FAKE_LOG")"; fehler=1; }
: >"$FAKE_LOG"
args=()
pruefe "no options: the existing cache is kept" 0 ""
grep -q -- "-S" "$FAKE_LOG" && { echo "FAIL: configured again without options"; fehler=1; }
exit $fehler
