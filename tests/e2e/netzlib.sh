# Shared by the end-to-end scripts of network games: a display and a game process per PC, the
# host's join code, joining, and pictures of the field and of the ranking compared across PCs.
# Source it first, call netz_eigener_raum "$0" "$@", then source lib.sh.

# Runs the calling script again in a network namespace with loopback alone, so that nothing it
# sends reaches a real interface; 77 (skipped) where no namespace can be made.
netz_eigener_raum() { # "$0" "$@"
    if [ -z "${E2E_NETZRAUM:-}" ]; then
        if ! unshare -n true 2>/dev/null; then
            echo "SKIP: no network namespace of our own here"
            exit 77
        fi
        E2E_NETZRAUM=1 exec unshare -n bash "$@"
    fi
    ip link set lo up
}

export QT_LOGGING_RULES="vorlanth.netz.info=true"

# A display per PC, all of one size, so that the same round looks the same pixel for pixel.
declare -A anzeige feld halle
netz_anzeigen() { # pc...
    local pc
    for pc in "$@"; do
        e2e_schritt "the display of $pc"
        e2e_anzeige
        anzeige[$pc]=$DISPLAY
    done
}
# The game of a PC, its output in the log; its process id in NETZ_PID.
starte() { # pc log
    e2e_schritt "the game of $1 starts"
    DISPLAY=${anzeige[$1]} XDG_CONFIG_HOME=$E2E_TMP/config-$1 "$spiel" >"$E2E_TMP/$2" 2>&1 &
    NETZ_PID=$!
    E2E_PIDS+=("$NETZ_PID")
}
auf() { export DISPLAY=${anzeige[$1]}; }

# The host's registration with these keys (from the first name field on), then its code.
eroeffne() { # keys...
    e2e_schritt "the host registers its players"
    auf host
    e2e_zur_anmeldung
    xdotool key "$@"
    neuer_code
}
# The host's waiting room, open, and the code of its newest game (another than the last one).
neuer_code() {
    e2e_schritt "the host's waiting room and a new join code"
    e2e_fenster "Warten auf Mitspieler" >/dev/null
    local alt=${code:-} frist
    code=""
    frist=$(e2e_frist 30)
    while [ -z "$code" ] || [ "$code" = "$alt" ]; do
        e2e_vor_frist "$frist" || e2e_fehler "the host names no new join code"
        code=$(grep -o 'Code [A-Z0-9]*' "$E2E_TMP/spiel.log" | tail -n 1 | awk '{ print $2 }' || true)
        sleep 0.1
    done
}

# From the welcome window into the host's game by address and code; downs: how far below
# "Mensch" the kind of player is chosen.
beitreten() { # pc name [downs]
    e2e_schritt "$1 joins as $2"
    auf "$1"
    e2e_aktiviere "$(e2e_fenster Willkommen)"
    xdotool key alt+m # "&Mitspielen", wherever the focus was left
    local fenster
    fenster=$(e2e_fenster Mitspielen)
    e2e_aktiviere "$fenster"
    # Into the address field: a window opened again has its focus where it was left.
    e2e_geometrie "$fenster"
    xdotool mousemove $((E2E_X + 200)) $((E2E_Y + 151)) click 1
    xdotool key ctrl+a
    xdotool type 127.0.0.1
    xdotool key Tab Tab
    xdotool type "$code"
    xdotool key Tab ctrl+a
    xdotool type "$2"
    local n
    if [ "${3:-0}" -gt 0 ]; then
        xdotool key Tab
        for n in $(seq "$3"); do xdotool key Down; done
    fi
    xdotool key Return
}
# The joiner's waiting window of a PC, shown until the game begins; its id in WARTEN.
wartet() { # pc
    e2e_schritt "$1 waits in its own window"
    auf "$1"
    WARTEN=$(e2e_fenster "Warten auf den Spielbeginn")
    echo "$1 waits in its own window ($WARTEN)"
}

# Waits until a message box ("Vorlanth") lies on top of every window of the PC, owned by the
# window of this title (transient for it), and prints both; its id in MELDUNG.
meldung_oben() { # pc titel
    auf "$1"
    local besitzer frist stapel oberstes fuer
    e2e_schritt "a message on top of \"$2\" at $1"
    besitzer=$(e2e_fenster "$2")
    frist=$(e2e_frist 30)
    while :; do
        e2e_vor_frist "$frist" || e2e_fehler "no message on top of \"$2\" at $1 (stacking: ${stapel:-}, owner: ${fuer:-})"
        MELDUNG=$(xdotool search --onlyvisible --name "$(e2e_muster Vorlanth)" 2>/dev/null | head -n 1 || true)
        stapel=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //' || true)
        oberstes=$(printf '%d' "$(awk -F', ' '{ print $NF }' <<<"$stapel")" 2>/dev/null || true)
        fuer=""
        if [ -n "$MELDUNG" ]; then
            fuer=$(xprop -id "$MELDUNG" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# //p' || true)
            [ -n "$fuer" ] && fuer=$(printf '%d' "$fuer")
        fi
        [ -n "$MELDUNG" ] && [ "$oberstes" = "$MELDUNG" ] && [ "$fuer" = "$besitzer" ] && break
        sleep 0.1
    done
    echo "$1: the message ($MELDUNG) lies on top, owned by \"$2\" ($besitzer)"
}

# The message box of a PC pictured for a look, closed, and gone.
schliesse_meldung() { # pc bildname
    e2e_schritt "$1 closes its message"
    auf "$1"
    e2e_schnappschuss "${E2E_SCHNAPPSCHUSS_ORDNER:-$E2E_TMP}/e2e-netzspiel-$2.png"
    e2e_aktiviere "$MELDUNG"
    xdotool key Return
    e2e_fenster_weg Vorlanth
}

netz_felder() { # pc...
    local pc
    e2e_schritt "the battlefields of $*"
    for pc in "$@"; do
        auf "$pc"
        feld[$pc]=$(e2e_fenster Vorlanth)
    done
}

# Two pictures that should be alike, kept for a look, and the failure.
vergleich_fehler() { # bild bild text
    local ordner=${E2E_SCHNAPPSCHUSS_ORDNER:-/tmp}
    cp "$1" "$ordner/e2e-netz-a.png" 2>/dev/null || true
    cp "$2" "$ordner/e2e-netz-b.png" 2>/dev/null || true
    compare "$1" "$2" "$ordner/e2e-netz-unterschied.png" 2>/dev/null || true
    e2e_fehler "$3 (pictures in $ordner/e2e-netz-*.png)"
}
# True when the two pictures differ in at most so many pixels; the count in ABWEICHUNG.
aehnlich() { # bild bild hoechstens
    ABWEICHUNG=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "${ABWEICHUNG%%.*}" -le "$3" ] 2>/dev/null
}
# Fails unless the two pictures differ in at most so many pixels.
vergleiche() { # bild bild hoechstens text
    aehnlich "$1" "$2" "$3" || vergleich_fehler "$1" "$2" "$4 ($ABWEICHUNG pixels differ)"
}

# The field of a PC: sky, planets and stations, the panel and the status bar aside.
feldbild() { # pc datei
    auf "$1"
    e2e_geometrie "${feld[$1]}"
    e2e_schnappschuss "$E2E_TMP/voll.png"
    convert "$E2E_TMP/voll.png" -crop "${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}" +repage \
        -fill black -draw "rectangle 0,0 260,90" "$2"
}

# Waits until the field of a PC shows a round and that of another the same, but for so many
# pixels: each PC draws it in its own time. A round is shown when more than a few thousand
# pixels are neither black nor white (its planets).
gleiche_felder() { # pc pc hoechstens text
    local frist bunt
    e2e_schritt "the field at $2 as at $1"
    frist=$(e2e_frist 30)
    while :; do
        feldbild "$1" "$E2E_TMP/feld-$1.png"
        feldbild "$2" "$E2E_TMP/feld-$2.png"
        bunt=$(convert "$E2E_TMP/feld-$1.png" -fill black -opaque white -format "%[fx:int(mean*w*h*3)]" info:)
        [ "$bunt" -gt 2000 ] && aehnlich "$E2E_TMP/feld-$1.png" "$E2E_TMP/feld-$2.png" "$3" && return 0
        e2e_vor_frist "$frist" || {
            [ "$bunt" -gt 2000 ] || e2e_fehler "$1 shows no round within $(e2e_sekunden 30) s"
            vergleich_fehler "$E2E_TMP/feld-$1.png" "$E2E_TMP/feld-$2.png" "$4 ($ABWEICHUNG pixels differ)"
        }
        sleep 0.5
    done
}

# The ranking of a PC: its list and its title (the button is the host's alone).
ranglistenbild() { # pc
    auf "$1"
    e2e_geometrie "${halle[$1]}"
    e2e_schnappschuss "$E2E_TMP/voll.png"
    convert "$E2E_TMP/voll.png" -crop "380x200+$((E2E_X + 20))+$((E2E_Y + 20))" +repage \
        "$E2E_TMP/halle-$1.png"
}
# The ranking of every PC named, waited for and compared with the host's, once the host's list
# is drawn (purple) and each PC has drawn its own in its own time.
gleiche_rangliste() { # pc...
    local pc frist
    e2e_schritt "the rankings of host $*"
    for pc in host "$@"; do
        auf "$pc"
        halle[$pc]=$(e2e_fenster "Die Halle der Tapferen")
    done
    frist=$(e2e_frist 30)
    until ranglistenbild host && [ "$(e2e_anzahl "$E2E_TMP/voll.png" 800080)" -gt 20000 ]; do
        e2e_vor_frist "$frist" || e2e_fehler "the host's ranking shows no list within $(e2e_sekunden 30) s"
        sleep 0.5
    done
    for pc in "$@"; do
        until ranglistenbild "$pc" && aehnlich "$E2E_TMP/halle-host.png" "$E2E_TMP/halle-$pc.png" 0; do
            e2e_vor_frist "$frist" ||
                vergleich_fehler "$E2E_TMP/halle-host.png" "$E2E_TMP/halle-$pc.png" "$pc ranks otherwise than the host ($ABWEICHUNG pixels differ)"
            sleep 0.5
        done
    done
}

# "Los, weiter!" at the host, and the rankings of every PC named gone.
weiter() { # pc...
    local pc
    e2e_schritt "\"Los, weiter!\" at the host"
    auf host
    e2e_aktiviere "${halle[host]}"
    xdotool key Return
    for pc in host "$@"; do
        auf "$pc"
        e2e_fenster_weg "Die Halle der Tapferen"
    done
}

# The logs named have no warning and no fault.
saubere_logs() { # log...
    local log
    for log in "$@"; do
        if grep -E "$E2E_LOG_FEHLER|[Ww]arning" "$E2E_TMP/$log" >&2; then e2e_fehler "$log has faults"; fi
    done
}
