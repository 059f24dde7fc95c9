#!/usr/bin/env bash
# A whole round with real input: the instructions and their print button, two players, a
# mouse aim with the rubber band and the preview, a shot at one's own station, the evaluation
# window, and "Los, weiter!" starting the next round.
spiel=${1:?game binary}
source "$(dirname "$0")/lib.sh"

# No print server: "&Drucken" must report the missing printer, never reach a real one.
export CUPS_SERVER=/nonexistent/vorlanth-e2e.sock
unset PRINTER LPDEST

sichtbare_vorlanth() {
    xdotool search --onlyvisible --name "$(e2e_muster Vorlanth)" 2>/dev/null | wc -l
}

# Client coordinates of the battlefield to the screen.
klicke() {
    xdotool mousemove $((E2E_X + $1)) $((E2E_Y + $2)) click 1
}

e2e_schritt "the game: the instructions and their print button"
e2e_start "$spiel"
willkommen=$(e2e_fenster Willkommen)
e2e_aktiviere "$willkommen"

# The instructions, the print button without a printer, and back.
xdotool key alt+i
e2e_fenster_weg Willkommen
info=$(e2e_fenster Vorlanth)
e2e_aktiviere "$info"
xdotool key Escape
sleep 0.3
xdotool search --onlyvisible --name "$(e2e_muster Vorlanth)" >/dev/null || e2e_fehler "Escape closed the info window"
xdotool key alt+d
frist=$(e2e_frist 30)
while [ "$(xdotool search --onlyvisible --name "$(e2e_muster Vorlanth)" | wc -l)" -lt 2 ]; do
    e2e_vor_frist "$frist" || e2e_fehler "no message about the missing printer"
    sleep 0.1
done
bild=$E2E_TMP/drucker.png
e2e_schnappschuss "$bild"
xdotool key Return # closes the message
nur_info() { [ "$(sichtbare_vorlanth)" -eq 1 ]; }
e2e_warte_bis 30 nur_info || e2e_fehler "the message or the info window is in the wrong state"
e2e_aktiviere "$info"
xdotool key alt+k
e2e_fenster_weg Vorlanth

# Two players: red and green; the other three names emptied.
e2e_schritt "two players, the battlefield"
e2e_zur_anmeldung
# Each name field is followed by its row's choice of who plays it.
xdotool key Tab Tab Tab Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Return
e2e_fenster_weg "Wer spielt mit?"
feld=$(e2e_fenster Vorlanth)
e2e_aktiviere "$feld"
e2e_geometrie "$feld"
runde1=$E2E_TMP/runde1.png
# Pixels of a colour on the battlefield outside the control panel (whose symbol has the
# colour of the player on turn).
auf_dem_feld() { # bild farbe
    echo $(($(e2e_anzahl "$1" "$2" "${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}") -
        $(e2e_anzahl "$1" "$2" "261x71+${E2E_X}+${E2E_Y}")))
}
beide_stationen() { # bild
    e2e_schnappschuss "$1"
    [ "$(auf_dem_feld "$1" ff0000)" -ge 20 ] && [ "$(auf_dem_feld "$1" 00ff00)" -ge 20 ]
}
e2e_warte_bis 60 beide_stationen "$runde1" || e2e_fehler "the round's stations are not drawn"
e2e_station "$runde1" ff0000
rotX=$STATION_X rotY=$STATION_Y
region="${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}"
gruen_vorher=$(e2e_anzahl "$runde1" 008000 "$region")
teal_vorher=$(e2e_anzahl "$runde1" 008080 "$region")

# Red aims with the mouse, Shift held: the band to the pointer and the preview of the path.
e2e_schritt "red aims: the band and the preview"
xdotool mousemove $((E2E_X + rotX)) $((E2E_Y + rotY + 40)) mousedown 1
xdotool keydown shift
for d in 10 5 0; do
    xdotool mousemove $((E2E_X + rotX + d)) $((E2E_Y + rotY + 40 + d))
    sleep 0.2
done
zielen=$E2E_TMP/zielen.png
band_und_vorschau() {
    e2e_schnappschuss "$zielen"
    gruen=$(e2e_anzahl "$zielen" 008000 "$region")
    teal=$(e2e_anzahl "$zielen" 008080 "$region")
    [ "$gruen" -ge $((gruen_vorher + 20)) ] && [ "$teal" -ge $((teal_vorher + 20)) ]
}
e2e_warte_bis 30 band_und_vorschau || true
xdotool keyup shift
xdotool mouseup 1
[ "$gruen" -ge $((gruen_vorher + 20)) ] || e2e_fehler "no rubber band while aiming ($gruen green pixels)"
[ "$teal" -ge $((teal_vorher + 20)) ] || e2e_fehler "no trajectory preview with Shift held ($teal teal pixels)"
nachher=$E2E_TMP/nachher.png
band_weg() {
    e2e_schnappschuss "$nachher"
    [ "$(e2e_anzahl "$nachher" 008000 "$region")" -eq "$gruen_vorher" ] &&
        [ "$(e2e_anzahl "$nachher" 008080 "$region")" -eq "$teal_vorher" ]
}
e2e_warte_bis 30 band_weg || e2e_fehler "the rubber band or the preview stayed after the release"

# Green's turn: a negative speed typed and fired with Enter sends the projectile backwards
# from the barrel's tip into green's own station, one move onto its centre, too fast for a
# nearby planet to turn it (unless red's shot has ended the round already). Each step waits
# for the game to show that the one before has been taken: the release's shot passes the
# turn to green, green's shot passes it on. A slow game (a sanitizer build on a loaded
# machine) takes every event in order, but in its own time; a fixed sleep lost the shot
# there.
halle_offen() {
    xdotool search --onlyvisible --name "$(e2e_muster "Die Halle der Tapferen")" >/dev/null 2>&1
}
# Pixels of a colour in the control panel's player symbol, a ring in the colour of the
# player on turn.
am_zug() { # farbe
    e2e_schnappschuss "$E2E_TMP/zug.png"
    e2e_anzahl "$E2E_TMP/zug.png" "$1" "18x18+$((E2E_X + 16))+$((E2E_Y + 16))"
}
# Waits until the turn is (gleich) or is no longer (ungleich) this colour's, or the
# evaluation has opened; false after the deadline.
warte_zug() { # gleich|ungleich farbe sekunden
    local frist n
    frist=$(e2e_frist "$3")
    while e2e_vor_frist "$frist"; do
        halle_offen && return 0
        n=$(am_zug "$2")
        if [ "$1" = gleich ]; then [ "$n" -gt 5 ] && return 0; else [ "$n" -eq 0 ] && return 0; fi
        sleep 0.2
    done
    return 1
}
e2e_schritt "the mouse shot passes the turn to green"
warte_zug gleich 00ff00 60 || e2e_fehler "the mouse shot did not pass the turn to green"
if ! halle_offen; then
    e2e_aktiviere "$feld"
    e2e_schritt "green fires a typed shot into its own station"
    klicke 130 50 # the speed edit
    xdotool key ctrl+a
    xdotool type -- "-10"
    xdotool key Return
    warte_zug ungleich 00ff00 60 || e2e_fehler "green's typed shot was not taken"
fi

# 2.5 s after the round's end the evaluation opens over the battlefield.
e2e_schritt "the evaluation"
halle=$(e2e_fenster "Die Halle der Tapferen")
bild=$E2E_TMP/halle.png
halle_gezeichnet() {
    e2e_schnappschuss "$bild"
    lila=$(e2e_anzahl "$bild" 800080)
    aqua=$(e2e_anzahl "$bild" 00ffff)
    [ "$lila" -gt 20000 ] && [ "$aqua" -gt 500 ]
}
e2e_warte_bis 30 halle_gezeichnet || true
[ "$lila" -gt 20000 ] || e2e_fehler "no purple ranking list in the evaluation window ($lila pixels)"
[ "$aqua" -gt 500 ] || e2e_fehler "no aqua text in the evaluation window ($aqua pixels)"
cp "$bild" "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-halle.png" 2>/dev/null || true

# Neither Escape nor the window manager's close leaves it; Enter presses "Los, weiter!".
e2e_schritt "the evaluation stays but for \"Los, weiter!\""
e2e_aktiviere "$halle"
xdotool key Escape
sleep 0.3
xdotool key alt+F4
sleep 0.5
xdotool search --onlyvisible --name "$(e2e_muster "Die Halle der Tapferen")" >/dev/null ||
    e2e_fehler "the evaluation window was closed other than by \"Los, weiter!\""
e2e_aktiviere "$halle"
xdotool key Return
e2e_fenster_weg "Die Halle der Tapferen"

# The next round: new planets, both stations back.
e2e_schritt "the next round"
runde2=$E2E_TMP/runde2.png
e2e_warte_bis 60 beide_stationen "$runde2" || e2e_fehler "the next round's stations are not drawn"
e2e_station "$runde2" ff0000
e2e_station "$runde2" 00ff00
anders=$(compare -metric AE "$runde1" "$runde2" null: 2>&1 || true)
awk -v n="${anders%% *}" 'BEGIN { exit !(n + 0 > 5000) }' || e2e_fehler "the next round looks like the last ($anders pixels differ)"

e2e_schritt "closing the battlefield"
e2e_schliessen_beendet "$feld"
echo "PASS: a whole round with real input, the evaluation and the next round"
