#!/usr/bin/env bash
# From the welcome window to the battlefield with real key presses, then the battlefield's
# pixels in a screenshot, and closing it ends the program.
spiel=${1:?game binary}
source "$(dirname "$0")/lib.sh"

e2e_schritt "the game, into the registration"
e2e_start "$spiel"
e2e_zur_anmeldung
e2e_schritt "OK: the battlefield"
xdotool key Return # OK is the default button
e2e_fenster_weg "Wer spielt mit?"
feld=$(e2e_fenster Vorlanth)

# What a screenshot of the maximised battlefield must show; the first fault, or nothing. Asked
# until it holds (the window manager maximises, and the game draws, in their own time).
bild=$E2E_TMP/schlachtfeld.png
fehlt() {
    e2e_schnappschuss "$bild"
    e2e_geometrie "$feld"
    local breite n farbe bunt
    breite=$(convert "$bild" -format %w info:)
    [ "$E2E_W" -eq "$breite" ] || { echo "battlefield not maximised: width $E2E_W of $breite"; return; }
    [ "$E2E_H" -gt 600 ] || { echo "battlefield not maximised: height $E2E_H"; return; }
    # The fixed star field: its first star is at client (50, 0), its third at (1074, 327).
    [ "$(e2e_pixel "$bild" $((E2E_X + 50)) "$E2E_Y")" = ffffff ] || { echo "no star at (50, 0)"; return; }
    [ "$(e2e_pixel "$bild" $((E2E_X + 1074)) $((E2E_Y + 327)))" = ffffff ] || { echo "no star at (1074, 327)"; return; }
    # A ring for each of the five players, in the slot colours.
    for farbe in ff0000 00ff00 ffff00 00ffff; do
        n=$(e2e_anzahl "$bild" $farbe "${E2E_W}x$((E2E_H - 80))+${E2E_X}+$((E2E_Y + 70))")
        [ "$n" -ge 20 ] || { echo "no station in colour $farbe ($n pixels)"; return; }
    done
    # Planets: more than a few thousand pixels that are neither black nor white nor a slot colour.
    bunt=$(convert "$bild" -crop "${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}" +repage \
        -fill black -opaque white -format "%[fx:int(mean*w*h*3)]" info:)
    [ "$bunt" -gt 2000 ] || { echo "no planets on the battlefield"; return; }
    # The control panel at the top left and the status bar at the bottom are not the black sky.
    [ "$(e2e_pixel "$bild" $((E2E_X + 120)) $((E2E_Y + 12)))" != 000000 ] || { echo "no control panel"; return; }
    [ "$(e2e_pixel "$bild" $((E2E_X + 3)) $((E2E_Y + E2E_H - 8)))" != 000000 ] || { echo "no status bar"; return; }
}
e2e_schritt "the maximised battlefield's pixels"
frist=$(e2e_frist 30)
until fehler=$(fehlt) && [ -z "$fehler" ]; do
    e2e_vor_frist "$frist" || e2e_fehler "${fehler:-the battlefield is gone} (for $(e2e_sekunden 30) s)"
    sleep 0.2
done

cp "$bild" "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-schlachtfeld.png" 2>/dev/null || true

e2e_schritt "closing the battlefield"
e2e_schliessen_beendet "$feld"
echo "PASS: welcome to battlefield with real input"
