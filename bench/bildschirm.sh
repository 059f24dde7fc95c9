#!/usr/bin/env bash
# Runs the benchmarks that measure on a real screen on a 1920 x 1080 virtual display with
# openbox: the round start and the flight pace's frame rate and processor use.
set -euo pipefail
cd "$(dirname "$0")/.."
ordner=${1:-build}
export E2E_BREITE=1920 E2E_HOEHE=1080
source tests/e2e/lib.sh
e2e_anzeige
"$ordner/bench/bench_rundenstart"
"$ordner/bench/bench_flugtempo"
