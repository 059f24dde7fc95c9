#!/usr/bin/env bash
# The flight pace as a player sees it on a 1920 x 1080 screen: after F5 a shot is over before
# the next screenshot; at the default pace (F5 again) a shot's head is seen in two places
# 300 ms apart while the status bar counts it in orbit.
spiel=${1:?game binary}
export E2E_BREITE=1920 E2E_HOEHE=1080
source "$(dirname "$0")/lib.sh"

# Client coordinates of the battlefield to the screen.
klicke() {
    xdotool mousemove $((E2E_X + $1)) $((E2E_Y + $2)) click 1
}

# Mean position of the pixels of colour rrggbb on the battlefield, outside the control panel
# and a box of 31 x 31 around (x, y). Prints "x y" or nothing when there are none.
farbmitte() {
    local bild=$1 farbe=$2 x=$3 y=$4
    convert "$bild" -crop "${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}" +repage \
        -fill black -draw "rectangle 0,0 240,70" -draw "rectangle $((x - 15)),$((y - 15)) $((x + 15)),$((y + 15))" txt:- |
        awk -v f="#$(echo "$farbe" | tr 'a-f' 'A-F')" 'index($0, f) { split($1, p, "[,:]"); x += p[1]; y += p[2]; n++ }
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
willkommen=$(e2e_fenster Willkommen)
e2e_aktiviere "$willkommen"
xdotool key Return
e2e_fenster_weg Willkommen
namen=$(e2e_fenster "Wer spielt mit?")
e2e_aktiviere "$namen"
# Two players, red and green.
xdotool key Tab Tab ctrl+a BackSpace Tab ctrl+a BackSpace Tab ctrl+a BackSpace Return
e2e_fenster_weg "Wer spielt mit?"
feld=$(e2e_fenster Vorlanth)
e2e_aktiviere "$feld"
sleep 1
e2e_geometrie "$feld"
[ "$E2E_W" -ge 1800 ] || e2e_fehler "the battlefield is not maximised (${E2E_W}x${E2E_H})"
bild=$E2E_TMP/start.png
e2e_schnappschuss "$bild"
declare -A mitte
for farbe in ff0000 00ff00; do
    read -r sx sy < <(farbmitte "$bild" "$farbe" -100 -100) || e2e_fehler "no station in colour $farbe"
    mitte[$farbe]="$sx $sy"
done

# Fires the current player's shot with speed 5, straight up or down, whichever has more room.
schiesse() {
    local farbe=$1 sx sy winkel
    read -r sx sy <<<"${mitte[$farbe]}"
    winkel=90
    [ "$sy" -lt $((E2E_H / 2)) ] && winkel=270
    e2e_aktiviere "$feld"
    klicke 130 50
    xdotool key ctrl+a
    xdotool type -- "5"
    klicke 190 50
    xdotool key ctrl+a
    xdotool type -- "$winkel"
    xdotool key Return
}
region="${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}"
farben=(ff0000 00ff00)

# F5, then a shot: it is over before the next screenshot, which a second look a second later
# confirms (nothing on the battlefield changed); its orbit count is the one of no flight.
e2e_aktiviere "$feld"
xdotool key F5
vorher=$E2E_TMP/vorher.png
e2e_schnappschuss "$vorher"
schiesse ff0000
c1=$E2E_TMP/c1.png c2=$E2E_TMP/c2.png
e2e_schnappschuss "$c1"
sleep 1
e2e_schnappschuss "$c2"
convert "$c1" -crop "$region" +repage "$E2E_TMP/f1.png"
convert "$c2" -crop "$region" +repage "$E2E_TMP/f2.png"
gleich "$E2E_TMP/f1.png" "$E2E_TMP/f2.png" || e2e_fehler "after F5 the shot was still under way at the next screenshot"
grau_vorher=$(e2e_anzahl "$vorher" 4f4f4f "$region")
grau=$(e2e_anzahl "$c1" 4f4f4f "$region")
[ "$grau" -gt "$grau_vorher" ] || e2e_fehler "after F5 the shot left no trail ($grau_vorher, then $grau grey pixels)"
panel0 "$c1" "$E2E_TMP/null.png" # "0 Raketen im Orbit"

# F5 again, the default pace: several tries, since a shot may strike a planet at once. The
# turn alternates, green first.
e2e_aktiviere "$feld"
xdotool key F5
gesehen=""
for versuch in 1 2 3 4 5 6; do
    farbe=${farben[$((versuch % 2))]}
    read -r sx sy <<<"${mitte[$farbe]}"
    schiesse "$farbe"
    sleep 0.1
    a=$E2E_TMP/a$versuch.png b=$E2E_TMP/b$versuch.png
    beginn=$(date +%s%N)
    e2e_schnappschuss "$a"
    while [ $(($(date +%s%N) - beginn)) -lt 300000000 ]; do sleep 0.01; done
    e2e_schnappschuss "$b"
    kopfA=$(farbmitte "$a" "$farbe" "$sx" "$sy")
    kopfB=$(farbmitte "$b" "$farbe" "$sx" "$sy")
    panel0 "$a" "$E2E_TMP/pa.png"
    panel0 "$b" "$E2E_TMP/pb.png"
    if [ -n "$kopfA" ] && [ -n "$kopfB" ] && [ "$kopfA" != "$kopfB" ] &&
        gleich "$E2E_TMP/pa.png" "$E2E_TMP/pb.png" && ! gleich "$E2E_TMP/pa.png" "$E2E_TMP/null.png"; then
        gesehen="$kopfA -> $kopfB"
        break
    fi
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
