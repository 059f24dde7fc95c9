#!/usr/bin/env bash
# What the window manager is told about the game's windows, and what it then allows: the
# welcome window and "Wer spielt mit?" can be neither maximised nor minimised (a minimise is
# undone), the ranking of a game of computers has a close box, and the battlefield's close box
# or Alt+F4 on the ranking, while the ranking of a game of computers is open, ends the game.
spiel=${1:?game binary}
source "$(dirname "$0")/lib.sh"

# The functions word of a window's _MOTIF_WM_HINTS (the second number), or ALL when the
# window asks for no functions of its own.
mwm_funktionen() {
    local werte
    werte=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
    local flags=${werte%%,*} rest=${werte#*,}
    if [ $((flags & 1)) -eq 0 ]; then echo 1; else echo $((${rest%%,*})); fi
}

erlaubt() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS
}

# Neither maximising nor minimising asked for or allowed, and a minimise comes back.
pruefe_fest() {
    local id=$1 titel=$2 f
    e2e_schritt "\"$titel\": neither maximised nor minimised"
    f=$(mwm_funktionen "$id")
    [ $((f & 1)) -eq 0 ] || e2e_fehler "\"$titel\" asks for every function"
    [ $((f & (8 | 16))) -eq 0 ] || e2e_fehler "\"$titel\" asks for minimise or maximise: $f"
    if erlaubt "$id" | grep -q MAXIMIZE; then e2e_fehler "\"$titel\" can be maximised: $(erlaubt "$id")"; fi
    xdotool windowminimize "$id"
    local frist
    frist=$(e2e_frist 10)
    sleep 0.3
    until xwininfo -id "$id" | grep -q IsViewable; do
        e2e_vor_frist "$frist" || e2e_fehler "\"$titel\" stayed minimised"
        sleep 0.1
    done
}

# A game of two strong computers up to its first ranking; prints the ranking's id.
bis_zur_rangliste() {
    e2e_schritt "a game of two computers up to its ranking"
    e2e_zur_anmeldung
    xdotool key Tab Down Down Down Tab Tab Down Down Down \
        Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Return
    e2e_fenster_weg "Wer spielt mit?"
    E2E_FELD=$(e2e_fenster Vorlanth)
    E2E_FRIST=120 e2e_fenster "Die Halle der Tapferen"
}

# Alt+F4 on the window given ends the game within a few seconds.
endet_mit_alt_f4() {
    e2e_schritt "Alt+F4 on $2"
    e2e_aktiviere "$1"
    xdotool key alt+F4
    e2e_endet "Alt+F4 on $2"
}

e2e_schritt "the game: the welcome window's functions"
e2e_start "$spiel"
willkommen=$(e2e_fenster Willkommen)
sleep 0.5
f=$(mwm_funktionen "$willkommen")
[ $((f & 32)) -ne 0 ] || e2e_fehler "the welcome window asks for no close box: $f"
pruefe_fest "$willkommen" Willkommen
e2e_zur_anmeldung
anmeldung=$(e2e_fenster "Wer spielt mit?")
pruefe_fest "$anmeldung" "Wer spielt mit?"
e2e_schnappschuss "$E2E_TMP/anmeldung.png"
cp "$E2E_TMP/anmeldung.png" "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-anmeldung.png" 2>/dev/null || true
kill "$E2E_SPIEL_PID"
wait "$E2E_SPIEL_PID" 2>/dev/null || true

# The ranking of a game of computers: a close box, and the battlefield closable beside it.
"$spiel" >>"$E2E_TMP/spiel.log" 2>&1 &
E2E_SPIEL_PID=$!
E2E_PIDS+=("$E2E_SPIEL_PID")
halle=$(bis_zur_rangliste)
[ -n "$halle" ] || e2e_fehler "no ranking in a game of computers"
f=$(mwm_funktionen "$halle")
[ $((f & 32)) -ne 0 ] || e2e_fehler "the ranking of a game of computers asks for no close box: $f"
e2e_schnappschuss "$E2E_TMP/halle.png"
cp "$E2E_TMP/halle.png" "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-halle-computer.png" 2>/dev/null || true
# The battlefield's own close box: a window manager puts the keyboard on the ranking, where
# Alt+F4 would go, so the box is clicked.
e2e_schritt "the battlefield's close box beside the ranking"
feld=$(e2e_fenster Vorlanth)
e2e_geometrie "$feld"
xdotool mousemove $((E2E_X + E2E_W - 10)) $((E2E_Y - 10)) click 1
e2e_endet "the battlefield's close box"

"$spiel" >>"$E2E_TMP/spiel.log" 2>&1 &
E2E_SPIEL_PID=$!
E2E_PIDS+=("$E2E_SPIEL_PID")
halle=$(bis_zur_rangliste)
[ -n "$halle" ] || e2e_fehler "no ranking in a game of computers"
endet_mit_alt_f4 "$halle" "the ranking"
echo "PASS: window functions as meant; a game of computers ends from its ranking or battlefield"
