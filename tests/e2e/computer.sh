#!/usr/bin/env bash
# Two computer players, chosen in the registration dialog with the keyboard, play rounds by
# themselves: each ends in "Die Halle der Tapferen"; the first one is left with "Los, weiter!"
# pressed by real input, the later ones go on by themselves. E2E_RUNDEN rounds (default 2),
# then the battlefield closes, and the game has written no warning.
spiel=${1:?game binary}
source "$(dirname "$0")/lib.sh"
runden=${E2E_RUNDEN:-2}

e2e_schritt "the game, into the registration"
e2e_start "$spiel"
e2e_zur_anmeldung
# Red and green "Computer stark" (three down from "Mensch"), the other names emptied.
e2e_schritt "two computers, the battlefield"
xdotool key Tab Down Down Down Tab Tab Down Down Down \
    Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Return
e2e_fenster_weg "Wer spielt mit?"
feld=$(e2e_fenster Vorlanth)

for runde in $(seq "$runden"); do
    e2e_schritt "round $runde: the computers play up to the ranking"
    halle=$(E2E_FRIST=120 e2e_fenster "Die Halle der Tapferen")
    bild=$E2E_TMP/halle$runde.png
    frist=$(e2e_frist 30)
    until e2e_schnappschuss "$bild" && [ "$(e2e_anzahl "$bild" 800080)" -gt 20000 ]; do
        e2e_vor_frist "$frist" || e2e_fehler "no ranking list in round $runde"
        sleep 0.2
    done
    if [ "$runde" -eq 1 ]; then
        # A person may go on sooner than the computers would.
        e2e_aktiviere "$halle"
        xdotool key Return
        e2e_fenster_weg "Die Halle der Tapferen"
    else
        # Nobody presses anything: the window goes on by itself within a few seconds.
        frist=$(e2e_frist 15)
        while xdotool search --onlyvisible --name "$(e2e_muster "Die Halle der Tapferen")" >/dev/null 2>&1; do
            e2e_vor_frist "$frist" || e2e_fehler "the evaluation of round $runde did not go on by itself within $(e2e_sekunden 15) s"
            sleep 0.1
        done
    fi
    echo "round $runde played"
done

e2e_schritt "closing the battlefield"
sleep 1
bild=$E2E_TMP/weiter.png
e2e_schnappschuss "$bild"
cp "$bild" "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-computer.png" 2>/dev/null || true
e2e_schliessen_beendet "$feld"
if grep -iE 'warn|critical|qthread' "$E2E_TMP/spiel.log" >&2; then
    e2e_fehler "the game wrote warnings"
fi
echo "PASS: $runden rounds played by two computers, the evaluation going on by itself"
