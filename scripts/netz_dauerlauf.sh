#!/usr/bin/env bash
# Network soak: a game of three PCs for a while, each game process on its own virtual display
# and in a network namespace of its own, the namespaces joined by a bridge in one more, and
# each joiner's link delayed with jitter (vde_switch and wirefilter, both directions) and
# lossy (nftables, each direction). The host has a computer seat and two network seats; the
# joiners' seats are people, played by typed values and Enter when the panel shows their turn
# (now and then a shot into their own station, so that rounds end). At every evaluation all
# three rankings must look alike; it fails on a crash, a lost connection, a ranking that
# differs or a warning in any game's output. Everything it made is removed on exit.
#   scripts/netz_dauerlauf.sh <game binary> [seconds, default 600]
# NETZ_VERZUG (ms, default 100), NETZ_JITTER (ms, default 30) and NETZ_VERLUST (per cent,
# default 2) set the faults of each joiner's link; DAUERLAUF_KEIM the random seed. Needs root
# (namespaces) and the Debian packages iproute2, nftables and vde2.
set -euo pipefail
spiel=$(realpath "${1:?game binary}")
dauer=${2:-600}
verzug=${NETZ_VERZUG:-100}
jitter=${NETZ_JITTER:-30}
verlust=${NETZ_VERLUST:-2}
cd "$(dirname "$0")/.."
for befehl in ip nft vde_switch wirefilter Xvfb openbox xdotool import; do
    command -v "$befehl" >/dev/null || {
        echo "netz_dauerlauf.sh: $befehl is missing (scripts/einrichten.sh spiel test)" >&2
        exit 2
    }
done
[ "$(id -u)" -eq 0 ] || {
    echo "netz_dauerlauf.sh: network namespaces need root" >&2
    exit 2
}
source tests/e2e/lib.sh
RANDOM=${DAUERLAUF_KEIM:-$$}
export QT_LOGGING_RULES="vorlanth.netz.info=true"

# The namespaces: one per PC, and the network between them. The addresses exist only there.
netz=vlnetz$$
declare -A raum=([host]=vlhost$$ [bea]=vlbea$$ [cem]=vlcem$$)
declare -A adresse=([host]=10.99.0.1 [bea]=10.99.0.2 [cem]=10.99.0.3)
netz_aufraeumen() {
    local status=$? n pid
    for n in "${raum[@]}" "$netz"; do
        ip netns list 2>/dev/null | grep -qw "$n" || continue
        # The game processes are among E2E_PIDS; here the switches and filters started in them.
        for pid in $(ip netns pids "$n" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
    done
    sleep 0.2
    for n in "${raum[@]}" "$netz"; do
        for pid in $(ip netns pids "$n" 2>/dev/null); do
            kill -9 "$pid" 2>/dev/null || true
        done
        ip netns del "$n" 2>/dev/null || true
    done
    (exit "$status")
    e2e_aufraeumen
}
trap netz_aufraeumen EXIT
# Stopped from outside, it still cleans up: the switches and filters outlive it otherwise.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

ip netns add "$netz"
ip -n "$netz" link set lo up
ip -n "$netz" link add br0 type bridge
ip -n "$netz" link set br0 up
for pc in host bea cem; do
    ns=${raum[$pc]}
    ip netns add "$ns"
    ip -n "$ns" link set lo up
    ip -n "$netz" link add "e_$pc" type veth peer name eth0 netns "$ns"
    ip -n "$ns" addr add "${adresse[$pc]}/24" dev eth0
    ip -n "$ns" link set eth0 up
    if [ "$pc" = host ]; then
        ip -n "$netz" link set "e_$pc" master br0 up
        continue
    fi
    # The joiner's link: its veth and tap A on a bridge of their own, the vde hub on A, the
    # wirefilter between the hub and tap B, B on the network's bridge.
    ip -n "$netz" link add "br_$pc" type bridge
    ip -n "$netz" link set "br_$pc" up
    ip -n "$netz" tuntap add "ta_$pc" mode tap
    ip -n "$netz" tuntap add "tb_$pc" mode tap
    ip -n "$netz" link set "e_$pc" master "br_$pc" up
    ip -n "$netz" link set "ta_$pc" master "br_$pc" up
    ip -n "$netz" link set "tb_$pc" master br0 up
    ip netns exec "$netz" vde_switch --daemon --hub --tap "ta_$pc" --sock "$E2E_TMP/vde-$pc" \
        </dev/null >"$E2E_TMP/vde-$pc.log" 2>&1
    ip netns exec "$netz" setsid -f sh -c \
        "sleep infinity | wirefilter -v $E2E_TMP/vde-$pc:tap://tb_$pc -d $verzug+$jitter" \
        </dev/null >"$E2E_TMP/wirefilter-$pc.log" 2>&1
    # A share of the packets lost each way.
    ip netns exec "$ns" nft -f - <<EOF
table inet verlust {
    chain ein { type filter hook input priority 0; numgen random mod 100 < $verlust drop; }
    chain aus { type filter hook output priority 0; numgen random mod 100 < $verlust drop; }
}
EOF
done
# The round trip each joiner sees, before the game (with ping, where it is installed).
if command -v ping >/dev/null; then
    for pc in bea cem; do
        frist=$(e2e_frist 30)
        until ip netns exec "${raum[$pc]}" ping -c 1 -W 2 "${adresse[host]}" >/dev/null 2>&1; do
            e2e_vor_frist "$frist" || e2e_fehler "$pc does not reach the host through its link"
        done
        echo "$pc to the host: $(ip netns exec "${raum[$pc]}" ping -q -c 10 -i 0.2 "${adresse[host]}" 2>&1 | tail -n 1)"
    done
fi
echo "network soak: $dauer s, joiners' links $verzug ± $jitter ms each way and $verlust % loss each way, seed ${DAUERLAUF_KEIM:-$$}"

# A display per PC, all of one size, so that the same ranking looks the same pixel for pixel.
declare -A anzeige
for pc in host bea cem; do
    rm -f "$E2E_TMP/display"
    e2e_anzeige
    anzeige[$pc]=$DISPLAY
done
declare -A pid
starte() { # pc
    # The host's log names the seat each joiner takes.
    local regeln=$QT_LOGGING_RULES
    [ "$1" = host ] && regeln="$regeln;vorlanth.netz.debug=true"
    DISPLAY=${anzeige[$1]} XDG_CONFIG_HOME=$E2E_TMP/config-$1 QT_LOGGING_RULES=$regeln \
        ip netns exec "${raum[$1]}" "$spiel" >"$E2E_TMP/$1.log" 2>&1 &
    pid[$1]=$!
    E2E_PIDS+=($!)
}
for pc in host bea cem; do starte "$pc"; done
E2E_SPIEL_PID=${pid[host]}
auf() { export DISPLAY=${anzeige[$1]}; }

# The host: red a computer, green and yellow for the network, the others left out.
auf host
e2e_zur_anmeldung
xdotool key Tab Down Down Tab Tab Down Down Down Down Tab Tab Down Down Down Down \
    Tab ctrl+a BackSpace Tab Tab ctrl+a BackSpace Return
e2e_fenster "Warten auf Mitspieler" >/dev/null
code=""
frist=$(e2e_frist 30)
while [ -z "$code" ]; do
    e2e_vor_frist "$frist" || e2e_fehler "the host names no join code"
    code=$(grep -o 'Code [A-Z0-9]*' "$E2E_TMP/host.log" | awk '{ print $2 }' || true)
    sleep 0.1
done
beitreten() { # pc name
    auf "$1"
    e2e_aktiviere "$(e2e_fenster Willkommen)"
    xdotool key Tab Tab Return # "&Mitspielen"
    e2e_aktiviere "$(e2e_fenster Mitspielen)"
    xdotool key ctrl+a
    xdotool type "${adresse[host]}"
    xdotool key Tab Tab
    xdotool type "$code"
    xdotool key Tab ctrl+a
    xdotool type "$2"
    xdotool key Return
}
beitreten bea Bea
beitreten cem Cem
declare -A feld
for pc in host bea cem; do
    auf "$pc"
    feld[$pc]=$(e2e_fenster Vorlanth)
done
# Each joiner's colour is its seat's: whichever join reached the host first took the lower
# seat, and a lost packet can hold back either.
farben=(ff0000 00ff00 ffff00 00ffff ffffff)
declare -A farbe
for pc in bea cem; do
    name=${pc^}
    sitz=$(grep -o "\"$name\" nimmt Sitz[^0-9]*[0-9]" "$E2E_TMP/host.log" | grep -o '[0-9]$' | head -n 1 || true)
    [ -n "$sitz" ] || e2e_fehler "the host's log names no seat for $name"
    farbe[$pc]=${farben[sitz - 1]}
    echo "$name holds seat $sitz"
done

zufall() { # lo hi
    echo $(($1 + RANDOM % ($2 - $1 + 1)))
}
sichtbar() { # title: on the current display
    xdotool search --onlyvisible --name "$(e2e_muster "$1")" 2>/dev/null | head -n 1 || true
}
# The panel's symbol is a ring in the colour of the player on turn.
am_zug() { # pc
    local bild=$E2E_TMP/zug-$1.png
    e2e_geometrie "${feld[$1]}"
    import -window root "$bild" 2>/dev/null || return 1
    [ "$(e2e_anzahl "$bild" "${farbe[$1]}" "18x18+$((E2E_X + 16))+$((E2E_Y + 16))")" -gt 5 ]
}
schiesse() { # pc
    auf "$1"
    [ -z "$(sichtbar "Die Halle der Tapferen")" ] || return 0
    am_zug "$1" || return 0
    e2e_aktiviere "${feld[$1]}"
    local v0 phi0
    if [ $((RANDOM % 3)) -eq 0 ]; then
        v0=-10 # into its own station
        phi0=$(zufall 0 359)
    else
        v0=$(zufall 1 9).$(zufall 0 9)
        phi0=$(zufall 0 359)
    fi
    xdotool mousemove $((E2E_X + 130)) $((E2E_Y + 50)) click 1 key ctrl+a
    xdotool type -- "$v0"
    xdotool mousemove $((E2E_X + 190)) $((E2E_Y + 50)) click 1 key ctrl+a
    xdotool type -- "$phi0"
    xdotool key Return
    schuesse=$((schuesse + 1))
}

# The list of a ranking (its title and rows; the button is the host's alone).
rangliste() { # pc datei
    auf "$1"
    local id
    id=$(e2e_fenster "Die Halle der Tapferen")
    e2e_geometrie "$id"
    e2e_schnappschuss "$E2E_TMP/voll-$1.png"
    convert "$E2E_TMP/voll-$1.png" -crop "380x200+$((E2E_X + 20))+$((E2E_Y + 20))" +repage "$2"
}
auswertung() {
    local pc abweichung
    for pc in bea cem; do
        auf "$pc"
        E2E_FRIST=30 e2e_fenster "Die Halle der Tapferen" >/dev/null
    done
    sleep 1
    rangliste host "$E2E_TMP/halle-host.png"
    for pc in bea cem; do
        rangliste "$pc" "$E2E_TMP/halle-$pc.png"
        abweichung=$(compare -metric AE "$E2E_TMP/halle-host.png" "$E2E_TMP/halle-$pc.png" null: 2>&1 || true)
        if [ "$abweichung" != 0 ]; then
            local ordner=${E2E_SCHNAPPSCHUSS_ORDNER:-/tmp}
            cp "$E2E_TMP/halle-host.png" "$ordner/netz-dauerlauf-host.png"
            cp "$E2E_TMP/halle-$pc.png" "$ordner/netz-dauerlauf-$pc.png"
            e2e_fehler "$pc ranks otherwise than the host after round $((runden + 1)) ($abweichung pixels differ; pictures in $ordner/netz-dauerlauf-*.png)"
        fi
    done
    runden=$((runden + 1))
    # "Los, weiter!" at the host; the next round everywhere.
    auf host
    e2e_aktiviere "$(e2e_fenster "Die Halle der Tapferen")"
    xdotool key Return
    for pc in host bea cem; do
        auf "$pc"
        e2e_fenster_weg "Die Halle der Tapferen"
    done
}

log_fehler() {
    local pc
    for pc in host bea cem; do
        if grep -E -m 3 "$E2E_LOG_FEHLER|[Ww]arning|Verbindung .* abgebrochen|getrennt|nicht mehr verbunden" "$E2E_TMP/$pc.log"; then
            echo "($pc.log)"
        fi
    done
}

start=$(date +%s)
runden=0
schuesse=0
voriger_fortschritt=0
letzter_fortschritt=$start
while [ $(($(date +%s) - start)) -lt "$dauer" ]; do
    for pc in host bea cem; do
        kill -0 "${pid[$pc]}" 2>/dev/null || e2e_fehler "the game at $pc ended during the soak"
    done
    fehler=$(log_fehler)
    [ -z "$fehler" ] || e2e_fehler "a game reported a fault: $fehler"
    auf host
    if [ -n "$(sichtbar "Die Halle der Tapferen")" ]; then
        auswertung
        continue
    fi
    for pc in bea cem; do schiesse "$pc"; done
    # The computer fires by itself, so a joiner's turn comes within seconds.
    fortschritt=$((schuesse + runden))
    if [ "$fortschritt" != "$voriger_fortschritt" ]; then
        voriger_fortschritt=$fortschritt
        letzter_fortschritt=$(date +%s)
    fi
    [ $(($(date +%s) - letzter_fortschritt)) -le 90 ] ||
        e2e_fehler "stalled: no shot at a joiner and no round's end for 90 s"
    sleep 0.2
done
[ "$runden" -gt 0 ] || e2e_fehler "no round ended within $dauer s"
fehler=$(log_fehler)
[ -z "$fehler" ] || e2e_fehler "a game reported a fault: $fehler"
for pc in host bea cem; do
    kill -0 "${pid[$pc]}" 2>/dev/null || e2e_fehler "the game at $pc ended during the soak"
done
# The screens at the end and the latest rankings, for a look, where a folder is named.
if [ -n "${E2E_SCHNAPPSCHUSS_ORDNER:-}" ]; then
    for pc in host bea cem; do
        auf "$pc"
        e2e_schnappschuss "$E2E_SCHNAPPSCHUSS_ORDNER/netz-dauerlauf-ende-$pc.png" || true
        cp "$E2E_TMP/voll-$pc.png" "$E2E_SCHNAPPSCHUSS_ORDNER/netz-dauerlauf-rangliste-$pc.png" || true
    done
fi
echo "PASS: network soak of $dauer s: $runden rounds with the same ranking on all three PCs, $schuesse shots typed at the joiners, no fault in any log"
