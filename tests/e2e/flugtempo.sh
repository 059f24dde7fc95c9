#!/usr/bin/env bash
# The flight pace as a player sees it on a 1920 x 1080 screen: after F5 a shot is over before
# the next screenshot; at the default pace (F5 again) a shot's head is seen in two places in
# quick screenshots one after the other while the status bar counts it in orbit.
spiel=${1:?game binary}
export E2E_BREITE=1920 E2E_HOEHE=1080
source "$(dirname "$0")/lib.sh"

# Client coordinates of the battlefield to the screen.
klicke() {
    xdotool mousemove $((E2E_X + $1)) $((E2E_Y + $2)) click 1
}

# Mean position of the pixels of colour rrggbb on the battlefield, outside the control panel
# and a box of 31 x 31 around (x, y). Prints "x y" or nothing when there are none. The colour's
# pixels become a mask whose connected parts ImageMagick lists with centroid and area.
farbmitte() {
    local bild=$1 farbe=$2 x=$3 y=$4
    convert "$bild" -crop "${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}" +repage \
        -fill black -draw "rectangle 0,0 260,70" -draw "rectangle $((x - 15)),$((y - 15)) $((x + 15)),$((y + 15))" \
        -fill black +opaque "#$farbe" -fill white -opaque "#$farbe" -colorspace gray -threshold 50% \
        -define connected-components:verbose=true -connected-components 8 null: |
        awk '/\(255/ { split($3, c, ","); n += $4; x += c[1] * $4; y += c[2] * $4 }
            END { if (n > 0) printf "%d %d\n", x / n, y / n }'
}

# Status panel 0, the orbit count, as a small picture file.
panel0() {
    convert "$1" -crop "100x17+${E2E_X}+$((E2E_Y + E2E_H - 17))" +repage "$2"
}

gleich() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
}

e2e_start "$spiel"
e2e_zur_anmeldung
# Four players: red, green, yellow and aqua (white would be lost among the stars). A station
# that falls leaves a round that goes on.
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab ctrl+a BackSpace Return
e2e_fenster_weg "Wer spielt mit?"
feld=$(e2e_fenster Vorlanth)
e2e_aktiviere "$feld"
sleep 1
e2e_geometrie "$feld"
[ "$E2E_W" -ge 1800 ] || e2e_fehler "the battlefield is not maximised (${E2E_W}x${E2E_H})"
farben=(ff0000 00ff00 ffff00 00ffff)
declare -A mitte
# Where the stations of this round are; a fallen one has none.
stationen() {
    local bild=$E2E_TMP/stationen.png farbe sx sy
    e2e_schnappschuss "$bild"
    mitte=()
    for farbe in "${farben[@]}"; do
        read -r sx sy < <(farbmitte "$bild" "$farbe" -100 -100) && mitte[$farbe]="$sx $sy"
    done
    [ ${#mitte[@]} -ge 2 ] || e2e_fehler "fewer than two stations on the battlefield"
}
stationen

# The colour of the player whose turn it is: the control panel's symbol.
am_zug() {
    local bild=$E2E_TMP/zug.png farbe beste="" n max=0
    e2e_schnappschuss "$bild"
    for farbe in "${farben[@]}"; do
        n=$(e2e_anzahl "$bild" "$farbe" "17x17+$((E2E_X + 16))+$((E2E_Y + 16))")
        [ "$n" -gt "$max" ] && { max=$n; beste=$farbe; }
    done
    [ -n "$beste" ] || e2e_fehler "no player's colour in the control panel"
    echo "$beste"
}

# Fires the current player's shot with speed 7 across the field, typed into the edits.
schiesse() {
    local farbe=$1 sx sy winkel=0
    read -r sx sy <<<"${mitte[$farbe]}"
    [ "$sx" -ge $((E2E_W / 2)) ] && winkel=180
    e2e_aktiviere "$feld"
    klicke 130 50
    xdotool key ctrl+a
    xdotool type -- "7"
    klicke 190 50
    xdotool key ctrl+a
    xdotool type -- "$winkel"
    xdotool key Return
}
region="${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}"

# Aims the current player's shot as a player would: the rubber band with Shift held shows the
# path of the next 500 steps. Of a round of pulls the one with the longest path on the screen
# is fired, by letting go: a shot that flies a while, whatever the planets of the round.
ziele_und_schiesse() {
    local farbe=$1 sx sy winkel tempo px py n beste=-1 bx=0 by=0 bild=$E2E_TMP/zielen.png
    read -r sx sy <<<"${mitte[$farbe]}"
    e2e_aktiviere "$feld"
    xdotool mousemove $((E2E_X + sx)) $((E2E_Y + sy + 30)) mousedown 1
    xdotool keydown shift
    for tempo in 5 8; do
        for winkel in 0 30 60 90 120 150 180 210 240 270 300 330; do
            # The shot leaves the station away from the pointer, 0.1 px a step per pixel of band.
            read -r px py < <(awk -v x="$sx" -v y="$sy" -v a="$winkel" -v v="$tempo" -v w="$E2E_W" -v h="$E2E_H" 'BEGIN {
                r = a * 3.14159265 / 180; px = x - 10 * v * cos(r); py = y + 10 * v * sin(r)
                if (px < 5) px = 5; if (px > w - 5) px = w - 5; if (py < 80) py = 80; if (py > h - 25) py = h - 25
                printf "%d %d\n", px, py }')
            xdotool mousemove $((E2E_X + px)) $((E2E_Y + py))
            sleep 0.1
            e2e_schnappschuss "$bild"
            n=$(e2e_anzahl "$bild" 008080 "$region")
            [ "$n" -gt "$beste" ] && { beste=$n; bx=$px; by=$py; }
        done
    done
    xdotool mousemove $((E2E_X + bx)) $((E2E_Y + by))
    sleep 0.1
    xdotool keyup shift
    xdotool mouseup 1
}

# F5, then a shot: its whole trail is there at the next screenshot, and a second later it has
# not grown (debris of a station it hit may move a few of its pixels). The orbit count then is
# the one of no flight.
e2e_aktiviere "$feld"
xdotool key F5
vorher=$E2E_TMP/vorher.png
e2e_schnappschuss "$vorher"
schiesse "$(am_zug)"
grau_vorher=$(e2e_anzahl "$vorher" 4f4f4f "$region")
# The first screenshot that shows the shot (the key press takes its time to arrive).
c1=$E2E_TMP/c1.png c2=$E2E_TMP/c2.png
for _ in $(seq 50); do
    e2e_schnappschuss "$c1"
    grau1=$(e2e_anzahl "$c1" 4f4f4f "$region")
    [ "$grau1" -gt "$grau_vorher" ] && break
    sleep 0.1
done
[ "$grau1" -gt "$grau_vorher" ] || e2e_fehler "after F5 the shot left no trail ($grau_vorher, then $grau1 grey pixels)"
sleep 1
e2e_schnappschuss "$c2"
grau2=$(e2e_anzahl "$c2" 4f4f4f "$region")
[ $((grau2 - grau1)) -lt 200 ] && [ $((grau1 - grau2)) -lt 200 ] ||
    e2e_fehler "after F5 the shot was still under way at the next screenshot ($grau1, then $grau2 grey pixels)"
panel0 "$c2" "$E2E_TMP/null.png" # "0 Raketen im Orbit"

# F5 again, the default pace, and an aimed shot; a try more in case it strikes something at once.
# Right after the release a burst of quick screenshots (an uncompressed format, about a tenth
# of a second apart): the flight is seen when two in a row show the head in different places
# with the status bar counting a shot in orbit in both. A shot that strikes a planet or leaves
# the screen half a second after its start is still seen that way.
e2e_aktiviere "$feld"
xdotool key F5
gesehen="" verlauf=""
for versuch in 1 2 3 4 5; do
    farbe=$(am_zug)
    read -r sx sy <<<"${mitte[$farbe]}"
    ziele_und_schiesse "$farbe"
    for k in 1 2 3 4 5 6 7 8; do
        e2e_schnappschuss "$E2E_TMP/s$k.miff"
    done
    bisher=""
    for k in 1 2 3 4 5 6 7 8; do
        kopf=$(farbmitte "$E2E_TMP/s$k.miff" "$farbe" "$sx" "$sy")
        panel0 "$E2E_TMP/s$k.miff" "$E2E_TMP/p$k.png"
        gleich "$E2E_TMP/p$k.png" "$E2E_TMP/null.png" && kopf=""
        if [ -n "$kopf" ] && [ -n "$bisher" ] && [ "$kopf" != "$bisher" ] &&
            gleich "$E2E_TMP/p$k.png" "$E2E_TMP/p$((k - 1)).png"; then
            gesehen="$bisher -> $kopf"
            break 2
        fi
        bisher=$kopf
        verlauf+=" ${kopf:-none}"
    done
    echo "try $versuch: no flight seen (heads in flight:$verlauf)" >&2
    verlauf=""
    # Before the next try the shot must have ended: the count of no flight again.
    for _ in $(seq 120); do
        e2e_schnappschuss "$E2E_TMP/z.png"
        panel0 "$E2E_TMP/z.png" "$E2E_TMP/pz.png"
        gleich "$E2E_TMP/pz.png" "$E2E_TMP/null.png" && break
        sleep 0.5
    done
    gleich "$E2E_TMP/pz.png" "$E2E_TMP/null.png" || e2e_fehler "a shot did not end within a minute"
done
[ -n "$gesehen" ] || e2e_fehler "no shot was seen in flight at the default pace"

e2e_schliessen_beendet "$feld"
grep -v -e '^$' "$E2E_TMP/spiel.log" >&2 && e2e_fehler "the game wrote to its output"
echo "PASS: after F5 the shot was over at once; at the default pace the head moved ($gesehen) with the shot counted in orbit"
