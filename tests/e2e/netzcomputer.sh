#!/usr/bin/env bash
# Three PCs whose seats are all played by computers, one at each PC: the host's own and one
# chosen in each joiner's join window. They play E2E_RUNDEN rounds (default 3) by themselves,
# the host's "Los, weiter!" pressed for each; after every round all three rankings are the same.
spiel=${1:?game binary}
source "$(dirname "$0")/netzlib.sh"
netz_eigener_raum "$0" "$@"
source "$(dirname "$0")/lib.sh"
runden=${E2E_RUNDEN:-3}

netz_anzeigen host bea cem
starte host spiel.log
E2E_SPIEL_PID=$NETZ_PID
starte bea bea.log
starte cem cem.log

# Red and green for the network, yellow "Computer stark" at the host, the others left out.
eroeffne Tab Down Down Down Down Tab Tab Down Down Down Down Tab Tab Down Down Down \
    Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Return
beitreten bea Bea 3 # "Computer stark"
beitreten cem Cem 2 # "Computer mittel"
netz_felder host bea cem

for runde in $(seq "$runden"); do
    e2e_schritt "round $runde: the computers play up to the ranking"
    E2E_FRIST=150 gleiche_rangliste bea cem
    echo "round $runde: the same ranking on the three PCs"
    weiter bea cem
done
saubere_logs spiel.log bea.log cem.log
echo "PASS: $runden rounds of computers at three PCs, the same ranking on each after every round"
