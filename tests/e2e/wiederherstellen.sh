#!/usr/bin/env bash
# Under a real window manager, restoring the maximised battlefield gives the centred 640 x 480
# window with its title bar on the screen: the window test, run on X instead of offscreen.
# Then a real game restored by its title bar: the whole round's field is shown scaled down,
# both stations where the scale puts them, a drag there draws the band from the station to
# the pointer and its release fires; maximised again, the field is as it was. A new round in
# the restored window is laid out for it, and maximised again that round fills the screen's
# height, scaled up, both stations where the scale puts them.
spiel=${1:?game binary}
source "$(dirname "$0")/lib.sh"
e2e_schritt "a display with a window manager, the window test on it"
e2e_anzeige
"$(dirname "$spiel")/tests/test_schlachtfeldfenster" wiederherstellen ||
    e2e_fehler "the restored battlefield is not the centred normal window"
echo "PASS: restored battlefield centred at 640 x 480 with its frame on the screen"

# A double click on the title bar: openbox maximises or restores. Waits for the given size,
# or for any other size when none is given, and sets the client geometry.
titelleiste() {
    local id=$1 breite=${2:-} hoehe=${3:-} vorher=$E2E_W frist
    xdotool mousemove $((E2E_X + E2E_W / 2)) $((E2E_Y - 8)) click --repeat 2 --delay 80 1
    xdotool mousemove 0 0
    frist=$(e2e_frist 30)
    while true; do
        e2e_geometrie "$id"
        if [ -n "$breite" ]; then
            [ "$E2E_W" -eq "$breite" ] && [ "$E2E_H" -eq "$hoehe" ] && break
        else
            [ "$E2E_W" -ne "$vorher" ] && break
        fi
        e2e_vor_frist "$frist" || e2e_fehler "the title bar's double click did not resize ($E2E_W x $E2E_H)"
        sleep 0.1
    done
    sleep 1
}

e2e_schritt "the game: red and green, the maximised battlefield"
"$spiel" >"$E2E_TMP/spiel.log" 2>&1 &
E2E_SPIEL_PID=$!
E2E_PIDS+=("$E2E_SPIEL_PID")
# Red and green; the other three names emptied (each name field is followed by its row's
# choice of who plays it).
e2e_zur_anmeldung
xdotool key Tab Tab Tab Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Return
e2e_fenster_weg "Wer spielt mit?"
feld=$(e2e_fenster Vorlanth)
e2e_aktiviere "$feld"
gross=$E2E_TMP/gross.png
# Pixels of a colour in a screenshot of the field, outside the control panel.
auf_dem_feld() { # bild farbe
    echo $(($(e2e_anzahl "$1" "$2" "${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}") -
        $(e2e_anzahl "$1" "$2" "241x71+${E2E_X}+${E2E_Y}")))
}
maximiert_mit_stationen() {
    e2e_geometrie "$feld"
    [ "$E2E_W" -eq "${E2E_BREITE:-1280}" ] || return 1
    e2e_schnappschuss "$gross"
    [ "$(auf_dem_feld "$gross" ff0000)" -ge 8 ] && [ "$(auf_dem_feld "$gross" 00ff00)" -ge 8 ]
}
e2e_warte_bis 30 maximiert_mit_stationen || e2e_fehler "no maximised battlefield with both stations (${E2E_W}x${E2E_H})"
sleep 1
e2e_geometrie "$feld"
feldW=$E2E_W feldH=$E2E_H
e2e_schnappschuss "$gross"
e2e_station "$gross" ff0000 8
rotX=$STATION_X rotY=$STATION_Y
e2e_station "$gross" 00ff00 8
gruenX=$STATION_X gruenY=$STATION_Y
[ "$rotX" -ge 640 ] || [ "$rotY" -ge 480 ] || [ "$gruenX" -ge 640 ] || [ "$gruenY" -ge 480 ] ||
    echo "note: both stations lie inside 640 x 480 this time"

e2e_schritt "restored by the title bar: the field scaled down"
titelleiste "$feld" 640 480
# The field scaled to fit 640 x 480, aspect kept, centred.
read -r zielW zielH zielX zielY < <(awk -v w="$feldW" -v h="$feldH" 'BEGIN {
    s = 640 / w; if (480 / h < s) s = 480 / h
    tw = int(w * s + 0.5); th = int(h * s + 0.5)
    printf "%d %d %d %d\n", tw, th, int((640 - tw) / 2), int((480 - th) / 2) }')
gezeigt() { # field point to the client pixel that shows it: sets GX GY
    GX=$((zielX + $1 * zielW / feldW))
    GY=$((zielY + $2 * zielH / feldH))
}
klein=$E2E_TMP/klein.png
# Both stations where the scale puts them (the mapping sets GX GY from a field point), within
# a square of the given half width; prints the first one missing, or nothing.
fehlende_station() { # bild abbildung halbe_breite fenster
    local s farbe x y n
    e2e_schnappschuss "$1"
    for s in "ff0000 $rotX $rotY" "00ff00 $gruenX $gruenY"; do
        read -r farbe x y <<<"$s"
        "$2" "$x" "$y"
        n=$(e2e_anzahl "$1" "$farbe" "$((2 * $3 + 1))x$((2 * $3 + 1))+$((E2E_X + GX - $3))+$((E2E_Y + GY - $3))")
        [ "$n" -ge 4 ] || { echo "station $farbe at field ($x, $y) not shown at ($GX, $GY) of the $4 window ($n pixels)"; return; }
    done
}
stationen_gezeigt() { # bild abbildung halbe_breite fenster
    local frist fehlt
    frist=$(e2e_frist 30)
    until fehlt=$(fehlende_station "$@") && [ -z "$fehlt" ]; do
        e2e_vor_frist "$frist" || e2e_fehler "${fehlt:-no screenshot of the $4 window}"
        sleep 0.2
    done
}
stationen_gezeigt "$klein" gezeigt 5 restored
cp "$klein" "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-wiederhergestellt.png" 2>/dev/null || true

# Maximised again: the field pixel for pixel as before.
e2e_schritt "maximised again: the field as before"
titelleiste "$feld" "$feldW" "$feldH"
wieder=$E2E_TMP/wieder.png
region="${feldW}x$((feldH - 17))+${E2E_X}+${E2E_Y}"
ohne_pult() { # the panel's edit has a blinking cursor
    convert "$1" -crop "$region" +repage -fill black -draw "rectangle 0,0 260,70" "$2"
}
ohne_pult "$gross" "$E2E_TMP/gross-feld.png"
wie_vorher() {
    e2e_schnappschuss "$wieder"
    ohne_pult "$wieder" "$E2E_TMP/wieder-feld.png"
    anders=$(compare -metric AE "$E2E_TMP/gross-feld.png" "$E2E_TMP/wieder-feld.png" null: 2>&1 || true)
    [ "${anders%% *}" = 0 ]
}
e2e_warte_bis 30 wie_vorher || e2e_fehler "maximised again, the battlefield differs ($anders pixels)"

# Restored again, red aims 40 field pixels below its station: the band runs from the
# station to the pointer on the screen, and the release fires: green's turn.
e2e_schritt "restored again: red aims and fires there"
titelleiste "$feld" 640 480
gezeigt "$rotX" "$rotY"
stationX=$GX stationY=$GY
gezeigt "$rotX" $((rotY + 40))
zeigerX=$GX zeigerY=$GY
xdotool mousemove $((E2E_X + zeigerX)) $((E2E_Y + zeigerY + 1)) mousedown 1
for d in 2 0; do
    xdotool mousemove $((E2E_X + zeigerX)) $((E2E_Y + zeigerY + d))
    sleep 0.2
done
zielen=$E2E_TMP/zielen.png
band_gezeigt() {
    e2e_schnappschuss "$zielen"
    band=$(e2e_anzahl "$zielen" 008000 "9x$((zeigerY - stationY - 6))+$((E2E_X + stationX - 4))+$((E2E_Y + stationY + 4))")
    [ "$band" -ge 5 ]
}
e2e_warte_bis 30 band_gezeigt || true
xdotool mouseup 1
[ "$band" -ge 5 ] || e2e_fehler "no rubber band from the station to the pointer in the restored window ($band pixels)"
nachher=$E2E_TMP/nachher.png
gruen_am_zug() {
    e2e_schnappschuss "$nachher"
    n=$(e2e_anzahl "$nachher" 00ff00 "20x20+$((E2E_X + 14))+$((E2E_Y + 14))")
    [ "$n" -ge 5 ]
}
e2e_warte_bis 30 gruen_am_zug || e2e_fehler "the release in the restored window did not pass the turn to green ($n pixels)"

# A new round in the restored window, by a double click on the player's name: laid out for
# 640 x 480, so shown pixel for pixel there, with stars up to the window's top edge where the
# scaled-down field had black bands. A round may put a station under the control panel, where
# no screenshot finds it: then the next double click rolls another.
e2e_schritt "a new round in the restored window"
hell() { # bild region: how many pixels there are brighter than half
    convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -format "%[fx:round(mean*w*h)]" info:
}
# The station of a colour outside the panel (sets STATION_X STATION_Y), or false.
station_frei() { # bild farbe
    read -r STATION_X STATION_Y < <(convert "$1" -crop "${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}" +repage \
        -fill black -draw "rectangle 0,0 260,70" txt:- |
        awk -v f="#$(echo "$2" | tr 'a-f' 'A-F')" \
            'index($0, f) { split($1, p, "[,:]"); x += p[1]; y += p[2]; n++ }
            END { if (n < 20) exit 1; printf "%d %d\n", x / n, y / n }')
}
neu=$E2E_TMP/neu.png
vorige=$E2E_TMP/vorige.png
e2e_schnappschuss "$vorige"
# Laid out anew: the sky's top band bright, both stations outside the panel.
neue_runde() {
    e2e_schnappschuss "$neu"
    anders=$(compare -metric AE "$vorige" "$neu" null: 2>&1 || true)
    [ "${anders%% *}" != 0 ] || return 1
    sterne=$(hell "$neu" "380x40+$((E2E_X + 250))+$E2E_Y")
    [ "$sterne" -ge 3 ] || return 1
    station_frei "$neu" ff0000 && rotX=$STATION_X rotY=$STATION_Y &&
        station_frei "$neu" 00ff00 && gruenX=$STATION_X gruenY=$STATION_Y || return 1
    # Drawn to the end: a screenshot amid the new round's drawing may still hold the last one's
    # stations, so a second one must find them where the first did.
    sleep 0.3
    e2e_schnappschuss "$neu"
    station_frei "$neu" ff0000 && [ "$STATION_X $STATION_Y" = "$rotX $rotY" ] &&
        station_frei "$neu" 00ff00 && [ "$STATION_X $STATION_Y" = "$gruenX $gruenY" ]
}
e2e_geometrie "$feld"
gefunden=0
for versuch in 1 2 3 4 5; do
    xdotool mousemove $((E2E_X + 80)) $((E2E_Y + 24)) click --repeat 2 --delay 80 1
    xdotool mousemove 0 0
    if e2e_warte_bis 20 neue_runde; then
        gefunden=1
        break
    fi
    echo "round $versuch: ${sterne:-no} stars above, a station under the panel or none drawn yet"
    cp "$neu" "$vorige"
done
[ "$gefunden" -eq 1 ] || e2e_fehler "no new round laid out for the restored window with both stations in sight (${sterne:-no} stars above)"
echo "new round in the restored window: $sterne stars in its top band, stations at ($rotX, $rotY) and ($gruenX, $gruenY)"

e2e_schritt "maximised again: the restored round's field scaled up"
titelleiste "$feld" "$feldW" "$feldH"
read -r zielW zielH zielX zielY < <(awk -v w="$feldW" -v h="$feldH" 'BEGIN {
    s = w / 640; if (h / 480 < s) s = h / 480
    tw = int(640 * s + 0.5); th = int(480 * s + 0.5)
    printf "%d %d %d %d\n", tw, th, int((w - tw) / 2), int((h - th) / 2) }')
gross2=$E2E_TMP/gross2.png
vergroessert() { # field point of the 640 x 480 round to the client pixel that shows it
    GX=$((zielX + $1 * zielW / 640)) GY=$((zielY + $2 * zielH / 480))
}
stationen_gezeigt "$gross2" vergroessert $((6 * zielW / 640)) maximised
cp "$gross2" "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-wieder-maximiert.png" 2>/dev/null || true
# The field reaches past 640 x 480: stars in its lower right quarter, none left of it.
sterne=$(hell "$gross2" "$((zielW / 2))x$((zielH / 2 - 17))+$((E2E_X + zielX + zielW / 2))+$((E2E_Y + zielH / 2))")
[ "$sterne" -ge 20 ] || e2e_fehler "the maximised window shows the restored round in a corner ($sterne stars in the lower right)"
if [ "$zielX" -gt 0 ]; then
    rand=$(hell "$gross2" "${zielX}x$((zielH / 2))+${E2E_X}+$((E2E_Y + zielH / 4))")
    [ "$rand" -eq 0 ] || e2e_fehler "the sky beside the scaled field is not black ($rand bright pixels)"
fi
echo "maximised again: the restored round's field ${zielW} x ${zielH} at ($zielX, $zielY), $sterne stars in its lower right quarter"

e2e_schritt "closing the battlefield"
e2e_schliessen_beendet "$feld"
echo "PASS: the restored battlefield shows the whole field scaled, aims and fires there; a round laid out there fills the maximised window"
