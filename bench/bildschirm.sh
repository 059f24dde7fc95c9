#!/usr/bin/env bash
# Runs the benchmarks that measure on a real screen on virtual displays with openbox: the round
# start at 1920 x 1080 and at 3840 x 2160, and the flight pace's frame rate and processor use at
# 1920 x 1080.
set -euo pipefail
cd "$(dirname "$0")/.."
ordner=${1:-build}
# Each display in a shell of its own, which stops it on leaving.
auf_anzeige() {
    (
        export E2E_BREITE=$1 E2E_HOEHE=$2
        shift 2
        source tests/e2e/lib.sh
        e2e_anzeige
        for b in "$@"; do "$ordner/bench/$b"; done
    )
}
auf_anzeige 1920 1080 bench_rundenstart bench_flugtempo
auf_anzeige 3840 2160 bench_rundenstart
