# Shared by the end-to-end scripts: a virtual display with a light window manager, the game
# on it, real input through xdotool, and screenshots read back with ImageMagick.
# Source it, then call e2e_start <game binary>. Everything started is stopped on exit.

set -euo pipefail

E2E_TMP=$(mktemp -d)
E2E_PIDS=()
# The start, in microseconds since the epoch (read without starting a process).
E2E_ANFANG=${EPOCHREALTIME/[.,]/}
E2E_SCHRITT=""
# Every bound below is multiplied by this (the test registration sets it for the sanitizer
# builds, which are several times slower on a loaded machine).
E2E_FAKTOR=${E2E_FAKTOR:-1}

# What in the game's output counts as a fault even when the script passed: Qt's warnings
# about threads, objects and painters, and any sanitizer's report.
E2E_LOG_FEHLER='QThread|QObject::|QPainter::|runtime error|ERROR: AddressSanitizer|ERROR: LeakSanitizer|WARNING: ThreadSanitizer|SUMMARY: [A-Za-z]+Sanitizer'

# Faults in the game's output so far, one per line (nothing when it is clean).
e2e_log_fehler() {
    [ -s "$E2E_TMP/spiel.log" ] || return 0
    grep -E -m 20 "$E2E_LOG_FEHLER" "$E2E_TMP/spiel.log" || true
}

# Stops what the script started and is still there: only its own jobs that have not ended,
# so that the number of one that has, which another process may have by now, is left alone;
# a stopped one is woken, or it would never end.
e2e_aufraeumen() {
    local status=$? pid eigene
    trap - USR1
    eigene=" $(jobs -p | tr '\n' ' ') "
    for pid in "${E2E_PIDS[@]}"; do
        [[ $eigene == *" $pid "* ]] || continue
        kill "$pid" 2>/dev/null || true
        kill -CONT "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ "$status" -eq 0 ] && [ -n "$(e2e_log_fehler)" ]; then
        echo "FAIL: the game reported faults:" >&2
        sed 's/^/game: /' "$E2E_TMP/spiel.log" >&2
        status=1
    fi
    rm -rf "$E2E_TMP"
    exit "$status"
}
trap e2e_aufraeumen EXIT

# Seconds since the epoch with a fraction, for deadlines that hold however slow a poll is.
e2e_jetzt() {
    echo "${EPOCHREALTIME/,/.}"
}

# A bound of so many seconds, as this run gives it (times E2E_FAKTOR).
e2e_sekunden() {
    awk -v s="$1" -v k="$E2E_FAKTOR" 'BEGIN { printf "%g\n", s * k }'
}
# The deadline that lies a bound of so many seconds ahead; e2e_vor_frist is true while it does.
e2e_frist() {
    awk -v j="$(e2e_jetzt)" -v s="$1" -v k="$E2E_FAKTOR" 'BEGIN { printf "%.3f\n", j + s * k }'
}
# Asked on every pass of a wait, so it starts no process: microseconds in bash's arithmetic.
e2e_vor_frist() {
    local ganz=${1%%.*} bruch=000000
    [ "$ganz" = "$1" ] || bruch=${1#*.}000000
    ((${EPOCHREALTIME/[.,]/} < ganz * 1000000 + 10#${bruch:0:6}))
}

# Runs a check again and again until it holds; false after the deadline. A slow game (a
# sanitizer build on a loaded machine) takes every event in order, but in its own time.
e2e_warte_bis() { # sekunden command...
    local frist
    frist=$(e2e_frist "$1")
    shift
    until "$@"; do
        e2e_vor_frist "$frist" || return 1
        sleep 0.1
    done
}

# Each step of a script, on stderr as it begins (written at once, not buffered), with the
# seconds since the start: a run that its timeout cuts off names the step it waited in.
e2e_schritt() {
    E2E_SCHRITT=$*
    local zehntel=$(((${EPOCHREALTIME/[.,]/} - E2E_ANFANG) / 100000))
    printf '[%d.%d s] %s\n' $((zehntel / 10)) $((zehntel % 10)) "$*" >&2
}

# What is on the screen, for a wait that gives up: every visible window with its title.
e2e_bildschirm_beschreiben() {
    echo "visible windows:" >&2
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $id \"$(xdotool getwindowname "$id" 2>/dev/null)\"" >&2
    done
    echo "active window: $(xdotool getactivewindow 2>/dev/null || echo none)" >&2
}

e2e_fehler() {
    echo "FAIL: $*" >&2
    local zehntel=$(((${EPOCHREALTIME/[.,]/} - E2E_ANFANG) / 100000))
    echo "in the step \"${E2E_SCHRITT:-the start}\", $((zehntel / 10)).$((zehntel % 10)) s after the start" >&2
    if [ -n "${E2E_SPIEL_PID:-}" ] && ! kill -0 "$E2E_SPIEL_PID" 2>/dev/null; then
        local status=0
        wait "$E2E_SPIEL_PID" 2>/dev/null || status=$?
        echo "the game is no longer running (exit status $status)" >&2
    fi
    [ -s "$E2E_TMP/spiel.log" ] && sed 's/^/game: /' "$E2E_TMP/spiel.log" >&2
    if [ -n "${DISPLAY:-}" ]; then
        e2e_bildschirm_beschreiben
        local ziel=${E2E_SCHNAPPSCHUSS_ORDNER:-/tmp}/e2e-fehler-$$.png
        e2e_schnappschuss "$ziel" && echo "screenshot: $ziel" >&2
    fi
    exit 1
}

# Xvfb on a display number that nothing else holds; sets DISPLAY (and writes the number to
# $E2E_TMP/display). Xvfb claims the number itself, by making its lock file /tmp/.X<n>-lock
# with one atomic link, and gives up when another process holds it: then the next number is
# tried. Not -displayfd: it picks the first number whose abstract socket is free, and a network
# namespace has abstract sockets of its own, so in one it took numbers that displays outside
# held, took their socket files in /tmp/.X11-unix and removed them when it ended; nor does it
# make a lock file. So a number with a lock or a socket file is passed over, and the search
# starts at random far above the low numbers that -displayfd counts up from (E2E_ANZEIGE_AB
# sets the start, for a test of this).
e2e_xvfb() { # breite hoehe
    local n=${E2E_ANZEIGE_AB:-$((1000 + SRANDOM % 30000))} versuche=0 pid frist
    frist=$(e2e_frist 60)
    rm -f "$E2E_TMP/display"
    while :; do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
            n=$((n + 1))
            continue
        fi
        versuche=$((versuche + 1))
        Xvfb ":$n" -screen 0 "${1}x${2}x24" -nolisten tcp >"$E2E_TMP/xvfb.log" 2>&1 &
        pid=$!
        E2E_PIDS+=("$pid")
        # Ready once it takes a connection; a server that has ended gave the number up.
        while kill -0 "$pid" 2>/dev/null && ! xprop -display ":$n" -root >/dev/null 2>&1; do
            e2e_vor_frist "$frist" ||
                e2e_fehler "Xvfb on :$n takes no connection within $(e2e_sekunden 60) s: $(cat "$E2E_TMP/xvfb.log")"
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            echo "$n" >"$E2E_TMP/display"
            export DISPLAY=":$n"
            return 0
        fi
        wait "$pid" 2>/dev/null || true
        [ "$versuche" -lt 20 ] && e2e_vor_frist "$frist" ||
            e2e_fehler "Xvfb did not start on any of $versuche display numbers up to :$n: $(cat "$E2E_TMP/xvfb.log")"
        n=$((n + 1))
    done
}

# Starts Xvfb on a free display and openbox on it; sets DISPLAY.
e2e_anzeige() {
    local breite=${E2E_BREITE:-1280} hoehe=${E2E_HOEHE:-800}
    e2e_xvfb "$breite" "$hoehe"
    local frist
    frist=$(e2e_frist 60)
    export XDG_RUNTIME_DIR="$E2E_TMP"
    export XDG_CONFIG_HOME="$E2E_TMP/config" # the game's settings start from the defaults
    while ! xprop -root >/dev/null 2>&1; do
        e2e_vor_frist "$frist" || e2e_fehler "Xvfb on $DISPLAY takes no connection: $(cat "$E2E_TMP/xvfb.log")"
        sleep 0.1
    done
    # The window manager is ready once it has announced itself on the root window; on a busy
    # machine it has been seen to give up at once, so it is started again while time is left.
    local wm=""
    while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        e2e_vor_frist "$frist" || e2e_fehler "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
        if [ -z "$wm" ] || ! kill -0 "$wm" 2>/dev/null; then
            openbox --sm-disable >>"$E2E_TMP/openbox.log" 2>&1 &
            wm=$!
            E2E_PIDS+=("$wm")
        fi
        sleep 0.1
    done
    export QT_QPA_PLATFORM=xcb
}

# A display as above, then the game on it. Sets E2E_SPIEL_PID.
e2e_start() {
    local spiel=$1
    e2e_anzeige
    "$spiel" >"$E2E_TMP/spiel.log" 2>&1 &
    E2E_SPIEL_PID=$!
    E2E_PIDS+=("$E2E_SPIEL_PID")
}

# xdotool matches titles as regular expressions.
e2e_muster() {
    printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|]/\\&/g')"
}

# Waits until a visible window with exactly this title exists and prints its id. Generous
# (60 s, or E2E_FRIST seconds): a start on a loaded machine, a sanitizer build, can take long.
e2e_fenster() {
    local titel=$1 id="" frist
    frist=$(e2e_frist "${E2E_FRIST:-60}")
    while e2e_vor_frist "$frist"; do
        id=$(xdotool search --onlyvisible --name "$(e2e_muster "$titel")" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    e2e_fehler "no visible window \"$titel\" within $(e2e_sekunden "${E2E_FRIST:-60}") s"
}

# Waits until no visible window has this title.
e2e_fenster_weg() {
    local titel=$1 frist
    frist=$(e2e_frist 30)
    while xdotool search --onlyvisible --name "$(e2e_muster "$titel")" >/dev/null 2>&1; do
        e2e_vor_frist "$frist" || e2e_fehler "window \"$titel\" is still visible after $(e2e_sekunden 30) s"
        sleep 0.1
    done
}

# Brings a window to the front and waits until the window manager says it is active, so
# that real key presses reach it.
e2e_aktiviere() {
    local id=$1 frist
    frist=$(e2e_frist 30)
    while [ "$(xdotool getactivewindow 2>/dev/null || true)" != "$id" ]; do
        xdotool windowactivate "$id" >/dev/null 2>&1 || true
        e2e_vor_frist "$frist" || e2e_fehler "window $id does not become active within $(e2e_sekunden 30) s"
        sleep 0.1
    done
    sleep 0.2
}

# From the welcome window into "Wer spielt mit?" by Enter ("&Start" has the focus); the
# dialog is active afterwards.
e2e_zur_anmeldung() {
    e2e_aktiviere "$(e2e_fenster Willkommen)"
    xdotool key Return
    e2e_fenster_weg Willkommen
    e2e_aktiviere "$(e2e_fenster "Wer spielt mit?")"
}

# Closes the battlefield through the window manager, as its close box does, and checks that
# the program ends, cleanly and soon.
e2e_schliessen_beendet() {
    e2e_aktiviere "$1"
    xdotool key alt+F4
    local frist
    frist=$(e2e_frist 30)
    while kill -0 "$E2E_SPIEL_PID" 2>/dev/null && e2e_vor_frist "$frist"; do
        sleep 0.1
    done
    kill -0 "$E2E_SPIEL_PID" 2>/dev/null && e2e_fehler "the game did not end when the battlefield closed"
    wait "$E2E_SPIEL_PID" || e2e_fehler "the game ended with status $?"
}

# import, not xwd: xwd shows a second top-level window of the program black on Xvfb.
e2e_schnappschuss() {
    import -window root "$1"
}

# Colour of one pixel of a screenshot as rrggbb.
e2e_pixel() {
    convert "$1" -format "%[hex:p{$2,$3}]" info:- | tr 'A-F' 'a-f' | cut -c1-6
}

# How many pixels of a screenshot, inside an optional WxH+X+Y region, have the colour rrggbb.
e2e_anzahl() {
    local bild=$1 farbe=$2 region=${3:-}
    local quelle=$bild
    if [ -n "$region" ]; then
        convert "$bild" -crop "$region" +repage "$E2E_TMP/ausschnitt.png"
        quelle=$E2E_TMP/ausschnitt.png
    fi
    convert "$quelle" -format %c histogram:info:- |
        awk -v f="#$(echo "$farbe" | tr 'a-f' 'A-F')" 'index($0, f) { gsub(":", "", $1); s += $1 } END { print s + 0 }'
}

# Client-area geometry of a window on the screen: sets E2E_X E2E_Y E2E_W E2E_H. (xwininfo,
# because xdotool counts a reparented window's frame twice.)
e2e_geometrie() {
    local info
    info=$(xwininfo -id "$1" 2>&1) || e2e_fehler "window $1 is gone: $info"
    E2E_X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    E2E_Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    E2E_W=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
    E2E_H=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
}

# Centre of a station in a screenshot of the battlefield (E2E_X .. E2E_H its client area): the
# mean of its ring's and barrel's pixels in the slot colour, outside the control panel (whose
# symbol has the current player's colour). At least mindestens such pixels (default 20; a
# scaled-down field shows fewer). Sets STATION_X STATION_Y in client pixels.
e2e_station() { # bild farbe [mindestens]
    local bild=$1 farbe=$2 mindestens=${3:-20}
    read -r STATION_X STATION_Y < <(convert "$bild" -crop "${E2E_W}x$((E2E_H - 17))+${E2E_X}+${E2E_Y}" +repage \
        -fill black -draw "rectangle 0,0 260,70" txt:- |
        awk -v f="#$(echo "$farbe" | tr 'a-f' 'A-F')" -v m="$mindestens" \
            'index($0, f) { split($1, p, "[,:]"); x += p[1]; y += p[2]; n++ }
            END { if (n < m) exit 1; printf "%d %d\n", x / n, y / n }') ||
        e2e_fehler "no station in colour $farbe"
}

# Waits for the game to end by itself, and for a clean exit (30 s: a sanitizer build checks
# for leaks on its way out).
e2e_endet() { # was
    local frist
    frist=$(e2e_frist 30)
    while kill -0 "$E2E_SPIEL_PID" 2>/dev/null; do
        e2e_vor_frist "$frist" || e2e_fehler "the game did not end on $1"
        sleep 0.1
    done
    wait "$E2E_SPIEL_PID" || e2e_fehler "the game ended with status $?"
}

# With E2E_ZEITRAHMEN (seconds; the test registration sets it a little below the test's own
# timeout) a run that takes longer fails by itself, in the step it is in, with the games'
# output and a screenshot, which the test runner's kill at its timeout would not leave.
if [ -n "${E2E_ZEITRAHMEN:-}" ]; then
    trap 'e2e_fehler "the run took longer than its $E2E_ZEITRAHMEN s"' USR1
    (
        ende=$((E2E_ANFANG + E2E_ZEITRAHMEN * 1000000))
        while ((${EPOCHREALTIME/[.,]/} < ende)); do sleep 1; done
        kill -USR1 $$
    ) >/dev/null 2>&1 &
    E2E_PIDS+=($!)
fi
