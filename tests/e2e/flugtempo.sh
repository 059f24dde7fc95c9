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

e2e_schritt "the game on a display of 1920 x 1080, into the registration"
e2e_start "$spiel"
e2e_zur_anmeldung
# Four players: red, green, yellow and aqua (white would be lost among the stars). A station
# that falls leaves a round that goes on.
e2e_schritt "four players, the battlefield"
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab ctrl+a BackSpace Return
e2e_fenster_weg "Wer spielt mit?"
feld=$(e2e_fenster Vorlanth)
e2e_aktiviere "$feld"
# The window manager maximises in its own time.
frist=$(e2e_frist 30)
while e2e_geometrie "$feld"; [ "$E2E_W" -lt 1800 ]; do
    e2e_vor_frist "$frist" || e2e_fehler "the battlefield is not maximised (${E2E_W}x${E2E_H})"
    sleep 0.2
done
sleep 1
farben=(ff0000 00ff00 ffff00 00ffff)
declare -A mitte
# Where the stations of this round are, once all four are drawn (two at least, after the
# bound: a station that placement could not keep apart may be hidden).
stationen() {
    local bild=$E2E_TMP/stationen.png farbe sx sy frist
    frist=$(e2e_frist 30)
    while :; do
        e2e_schnappschuss "$bild"
        mitte=()
        for farbe in "${farben[@]}"; do
            read -r sx sy < <(farbmitte "$bild" "$farbe" -100 -100) && mitte[$farbe]="$sx $sy"
        done
        [ ${#mitte[@]} -eq 4 ] || ! e2e_vor_frist "$frist" && break
        sleep 0.2
    done
    [ ${#mitte[@]} -ge 2 ] || e2e_fehler "fewer than two stations on the battlefield"
}
e2e_schritt "the stations of the round"
stationen

# The colour of the player whose turn it is: the control panel's symbol.
am_zug() {
    local bild=$E2E_TMP/zug.png farbe beste="" n max=0 frist
    frist=$(e2e_frist 30)
    while [ -z "$beste" ]; do
        e2e_schnappschuss "$bild"
        for farbe in "${farben[@]}"; do
            n=$(e2e_anzahl "$bild" "$farbe" "17x17+$((E2E_X + 16))+$((E2E_Y + 16))")
            [ "$n" -gt "$max" ] && { max=$n; beste=$farbe; }
        done
        [ -n "$beste" ] && break
        e2e_vor_frist "$frist" || e2e_fehler "no player's colour in the control panel"
        sleep 0.2
    done
    echo "$beste"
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

# F5, then aimed shots: after F5 a shot's trail is whole in the first screenshot that shows it
# (later ones show it neither longer nor shorter, but for the few pixels that debris of a
# station it hit may move), or, when a slow machine shows it under way, it grows between two
# screenshots faster than the default pace could draw it: 256 steps a second at 20 pixels a
# step, more than an aimed shot keeps up. Up to three tries, the next player's each, for a
# shot seen so near its end that neither shows. Each shot is watched until its trail has stood
# still for a second and the orbit count for a while: then it is the count of no flight.
e2e_schritt "F5: the pace \"sofort\""
e2e_aktiviere "$feld"
xdotool key F5
taktgrenze=$((256 * 20)) # trail pixels a second
rauschen=200             # trail pixels that debris may move
# Screenshots, their grey trail pixels and the times just before and after each was taken.
proben_von=() proben_bis=() proben_grau=()
probe() {
    local von
    von=$(e2e_jetzt)
    e2e_schnappschuss "$E2E_TMP/probe.png"
    proben_von+=("$von")
    proben_bis+=("$(e2e_jetzt)")
    proben_grau+=("$(e2e_anzahl "$E2E_TMP/probe.png" 4f4f4f "$region")")
}
# After a shot: screenshots one after the other until the trail has not changed for a second.
bis_die_spur_steht() {
    local frist k j
    proben_von=() proben_bis=() proben_grau=()
    frist=$(e2e_frist 60)
    while :; do
        probe
        k=$((${#proben_grau[@]} - 1))
        for ((j = k - 1; j >= 0; j--)); do
            awk -v a="${proben_von[j]}" -v b="${proben_von[k]}" 'BEGIN { exit !(b - a >= 1) }' || continue
            [ $((proben_grau[k] - proben_grau[j])) -lt $rauschen ] && [ $((proben_grau[j] - proben_grau[k])) -lt $rauschen ] &&
                [ "${proben_grau[k]}" -gt "$grau_vorher" ] && return 0
            break
        done
        e2e_vor_frist "$frist" || e2e_fehler "after F5 the shot's trail did not stand still within $(e2e_sekunden 60) s: ${proben_grau[*]} grey pixels"
        sleep 0.1
    done
}
sofort=""
for versuch in 1 2 3; do
    e2e_schritt "after F5, try $versuch: an aimed shot"
    probe
    grau_vorher=${proben_grau[-1]}
    ziele_und_schiesse "$(am_zug)"
    e2e_schritt "after F5, try $versuch: the shot's trail watched until it stands still"
    bis_die_spur_steht
    ganz=${proben_grau[-1]} verlauf="" teilweise=0
    for ((k = 0; k < ${#proben_grau[@]}; k++)); do
        verlauf+=" ${proben_grau[k]}"
        [ "${proben_grau[k]}" -ge $((grau_vorher + rauschen)) ] && [ "${proben_grau[k]}" -le $((ganz - rauschen)) ] &&
            teilweise=1
        [ "$k" -gt 0 ] || continue
        schnitt=$(awk -v g=$((proben_grau[k] - proben_grau[k - 1])) -v a="${proben_von[k - 1]}" -v b="${proben_bis[k]}" \
            'BEGIN { printf "%d\n", g / (b - a) }')
        [ "$schnitt" -gt "$taktgrenze" ] && [ $((proben_grau[k] - proben_grau[k - 1])) -ge $rauschen ] &&
            sofort="seen under way at $schnitt trail pixels a second"
    done
    [ -z "$sofort" ] && [ "$teilweise" = 0 ] && sofort="whole when first seen"
    echo "try $versuch after F5: grey pixels $grau_vorher before the shot, then$verlauf: ${sofort:-neither whole when first seen nor faster than the default pace}" >&2

    e2e_schritt "after F5, try $versuch: the orbit count standing still"
    panel0 "$E2E_TMP/probe.png" "$E2E_TMP/null.png"
    frist=$(e2e_frist 60)
    still=$(e2e_frist 3)
    while e2e_vor_frist "$still"; do
        sleep 0.5
        e2e_schnappschuss "$E2E_TMP/z.png"
        panel0 "$E2E_TMP/z.png" "$E2E_TMP/pz.png"
        if ! gleich "$E2E_TMP/pz.png" "$E2E_TMP/null.png"; then
            cp "$E2E_TMP/pz.png" "$E2E_TMP/null.png"
            still=$(e2e_frist 3)
        fi
        e2e_vor_frist "$frist" || e2e_fehler "after F5 the orbit count kept changing for $(e2e_sekunden 60) s"
    done
    [ -n "$sofort" ] && break
done
[ -n "$sofort" ] || e2e_fehler "after F5 no shot flew faster than the default pace"

# F5 again, the default pace, and an aimed shot; a try more in case it strikes something at once.
# Right after the release a burst of quick screenshots (an uncompressed format, about a tenth
# of a second apart): the flight is seen when two in a row show the head in different places
# with the status bar counting a shot in orbit in both. A shot that strikes a planet or leaves
# the screen half a second after its start is still seen that way.
e2e_schritt "F5 again: the default pace"
e2e_aktiviere "$feld"
xdotool key F5
gesehen="" verlauf=""
for versuch in 1 2 3 4 5; do
    e2e_schritt "default pace, try $versuch: an aimed shot and a burst of screenshots"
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
    e2e_schritt "default pace, try $versuch: the shot's end"
    frist=$(e2e_frist 60)
    until e2e_schnappschuss "$E2E_TMP/z.png" && panel0 "$E2E_TMP/z.png" "$E2E_TMP/pz.png" &&
        gleich "$E2E_TMP/pz.png" "$E2E_TMP/null.png"; do
        e2e_vor_frist "$frist" || e2e_fehler "a shot did not end within $(e2e_sekunden 60) s"
        sleep 0.5
    done
done
[ -n "$gesehen" ] || e2e_fehler "no shot was seen in flight at the default pace"

e2e_schritt "closing the battlefield"
e2e_schliessen_beendet "$feld"
grep -v -e '^$' "$E2E_TMP/spiel.log" >&2 && e2e_fehler "the game wrote to its output"
echo "PASS: after F5 a shot was $sofort; at the default pace the head moved ($gesehen) with the shot counted in orbit"
