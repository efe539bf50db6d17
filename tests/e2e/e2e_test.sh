#!/usr/bin/env bash
# End-to-end test of Lumaspruce: runs the real program on a private X server (Xvfb) under openbox,
# drives it with real mouse and keyboard input (xdotool, XTEST) and reads the lamps back from
# screenshots of the root window (ImageMagick's import).
#
# Usage: e2e_test.sh PATH/TO/lumaspruce
# Prints one "ok - ..." / "not ok - ..." line per check and a final "N passed, M failed" line;
# exits non-zero when a check failed.
# shellcheck disable=SC2317  # functions called from traps and through check() look unreachable to it
set -Eeuo pipefail

program=${1:?usage: e2e_test.sh PATH/TO/lumaspruce}
if [[ ! -x $program ]]; then
    echo "e2e_test.sh: $program is not an executable program" >&2
    exit 2
fi
for tool in Xvfb openbox xdotool xwininfo xprop xdpyinfo import; do
    if ! command -v "$tool" >/dev/null; then
        echo "e2e_test.sh: $tool is missing (scripts/deps.sh test installs it)" >&2
        exit 2
    fi
done

readonly client_width=1015 client_height=753

# Lamp boxes, ShapeN in order, read from the window's own layout table: left top width (client
# coordinates; every box is 17 high). The lamp is the circle inscribed in the box, so its centre
# pixel is (left + (width-1)/2, top + 8).
layout=$(dirname "$0")/../../ui/LampLayout.h
mapfile -t lamp_boxes < <(grep -oE '\{ *[0-9]+, *[0-9]+, *[0-9]+, *[0-9]+\}' "$layout" | tr -d '{} ' |
    awk -F, '{ print $2; print $3; print $4 }')
if (( ${#lamp_boxes[@]} != 300 )); then
    echo "e2e_test.sh: expected 100 lamps in $layout, read $(( ${#lamp_boxes[@]} / 3 ))" >&2
    exit 2
fi
readonly lamp_count=100

# Command pictures (49x49 at the top left) and the controls, in client coordinates.
readonly generate_x=32 generate_y=32 next_x=104 next_y=32
readonly automatically_x=176 automatically_y=32 stop_x=248 stop_y=32
readonly hopefield_x=160 hopefield_y=103 random_x=160 random_y=122   # mode items, inside their 71x19 rows
readonly slider_geometry=(41 193 976 0) mode_geometry=(81 57 136 80)  # width height left top

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok - $1"; }
not_ok() { failed=$((failed + 1)); echo "not ok - $1"; }
check() { # check DESCRIPTION COMMAND...: one check, passed when COMMAND succeeds
    local description=$1
    shift
    if "$@"; then ok "$description"; else not_ok "$description"; fi
}
finish() {
    echo "$passed passed, $failed failed"
    exit $((failed > 0 ? 1 : 0))
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A command that fails outside a check (the X server or the window gone, say) ends the run as a failure.
aborted() { # LINE COMMAND [CALLER_LINES...]
    local line=$1 command=$2 callers
    shift 2
    callers=$*
    callers=${callers% 0}
    not_ok "test run aborted: '$command' failed at line $line${callers:+ (called from line ${callers// /, })}"
    finish
}
trap 'aborted $LINENO "$BASH_COMMAND" ${BASH_LINENO[@]}' ERR
xdo() { timeout 10 xdotool "$@"; }

# --- Private X server, window manager and program; all of them go away on exit. ----------------------

work=$(mktemp -d "${TMPDIR:-/tmp}/lumaspruce-e2e.XXXXXX")
xvfb_pid='' wm_pid='' app_pid=''
cleanup() {
    local pid
    trap - ERR
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

# Test runs pick their display numbers one at a time: two X servers starting on the same number at
# once can take each other's socket. Other servers are seen by their lock files and sockets.
display=''
exec {display_lock}>"${TMPDIR:-/tmp}/lumaspruce-e2e-display.lock"
flock -w 60 "$display_lock" || true
for number in $(seq 90 140); do
    [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 {display_lock}>&- &
    xvfb_pid=$!
    deadline=$(($(now_ms) + 15000))
    while kill -0 "$xvfb_pid" 2>/dev/null && (($(now_ms) < deadline)); do
        if xdpyinfo -display ":$number" >/dev/null 2>&1; then
            # The lock file names the server that owns the number; it has to be ours.
            [[ $(tr -d ' \n' <"/tmp/.X$number-lock" 2>/dev/null) == "$xvfb_pid" ]] && display=:$number
            break
        fi
        sleep 0.05
    done
    [[ -n $display ]] && break
    kill "$xvfb_pid" 2>/dev/null || true   # lost the number to another server, or hung: try the next one
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=''
done
flock -u "$display_lock"
exec {display_lock}>&-
if [[ -z $display ]]; then
    not_ok "a private X server started (see Xvfb's messages below)"
    cat "$work/xvfb.log" >&2 || true
    finish
fi
export DISPLAY=$display

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready=false
deadline=$(($(now_ms) + 15000))
while (($(now_ms) < deadline)); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then wm_ready=true; break; fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
done
if ! $wm_ready; then
    not_ok "openbox took over the screen on $display"
    sed 's/^/# /' "$work/openbox.log"
    finish
fi

program_running() { # true while the program has not exited (an exited child stays a zombie until waited for)
    local state
    state=$(awk '{print $3}' "/proc/$app_pid/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z ]]
}

QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
app_pid=$!
started_at=$(now_ms)

# Qt also creates an unmapped 1x1 leader window with the same name: look for the visible one.
window=''
while [[ -z $window ]] && program_running && (($(now_ms) - started_at < 30000)); do
    window=$(xdotool search --onlyvisible --name '^Lumaspruce$' 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] || sleep 0.05
done
if [[ -z $window ]]; then
    if program_running; then
        not_ok "the program shows a window named Lumaspruce (none after $(($(now_ms) - started_at)) ms)"
    else
        exit_code=0
        wait "$app_pid" || exit_code=$?
        app_pid=''
        not_ok "the program shows a window named Lumaspruce (it exited with code $exit_code instead)"
    fi
    sed 's/^/# /' "$work/program.log"
    finish
fi
# openbox has taken the window in (framed and placed it) once it has set the frame extents.
while ! xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; do
    if (($(now_ms) - started_at > 30000)); then
        not_ok "openbox manages the program's window"
        finish
    fi
    sleep 0.02
done

# --- Reading the screen ------------------------------------------------------------------------------

# Absolute position of the client area's top-left pixel. (xwininfo, not `xdotool getwindowgeometry`,
# which counts the frame offset twice for reparented windows.)
read_origin() {
    local info
    info=$(xwininfo -id "$window")
    origin_x=$(sed -n 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)$/\1/p' <<<"$info")
    origin_y=$(sed -n 's/^ *Absolute upper-left Y: *\(-\?[0-9]*\)$/\1/p' <<<"$info")
    [[ -n $origin_x && -n $origin_y ]]
}

# One ImageMagick format string that prints the 100 lamp centres of a screenshot as RRGGBB words.
lamp_format=''
build_lamp_format() {
    local i left top width
    lamp_format=''
    for ((i = 0; i < lamp_count; i++)); do
        left=${lamp_boxes[3 * i]} top=${lamp_boxes[3 * i + 1]} width=${lamp_boxes[3 * i + 2]}
        lamp_format+="%[hex:p{$((origin_x + left + (width - 1) / 2)),$((origin_y + top + 8))}] "
    done
}

# Prints the lamp colours of one fresh screenshot: 100 RRGGBB words on one line (nothing when the
# screen could not be read, which the lamp checks then report).
capture_lamps() {
    import -window root -depth 8 -format "$lamp_format\n" info:- 2>/dev/null || true
}

# lamp_states COLOURS: the lamps as one word of G (pure green), R (pure red) and ? (anything else).
lamp_states() {
    local colour states=''
    for colour in $1; do
        case $colour in
            00FF00) states+=G ;;
            FF0000) states+=R ;;
            *) states+='?' ;;
        esac
    done
    echo "$states"
}

# all_lit COLOURS: every one of the 100 lamps is pure red or pure green.
all_lit() {
    local states
    states=$(lamp_states "$1")
    [[ ${#states} -eq $lamp_count && $states != *'?'* ]]
}

# Describes what is wrong with a lamp vector, for the report.
describe_unlit() {
    local i=0 colour shown=0 text=''
    for colour in $1; do
        i=$((i + 1))
        if [[ $colour != 00FF00 && $colour != FF0000 ]]; then
            ((shown < 5)) && text+=" Shape$i=#$colour"
            shown=$((shown + 1))
        fi
    done
    echo "${shown} lamp(s) neither pure red nor pure green:$text"
}

# Signature of a client-area rectangle (width height left top), to see whether a control repainted.
region_signature() {
    import -window root -crop "$1x$2+$((origin_x + $3))+$((origin_y + $4))" +repage -format '%#\n' info:- 2>/dev/null || true
}

# Real input: the pointer is moved and clicked through XTEST, at client coordinates.
click() {
    xdo mousemove "$((origin_x + $1))" "$((origin_y + $2))" click 1
}

# wait_for_lamp_change OLD_STATES TIMEOUT_MS: captures until the lamp states differ from OLD_STATES;
# leaves the last capture in $lamps and succeeds when they changed in time.
wait_for_lamp_change() {
    local deadline=$(($(now_ms) + $2))
    while true; do
        lamps=$(capture_lamps)
        [[ $(lamp_states "$lamps") != "$1" ]] && return 0
        (($(now_ms) >= deadline)) && return 1
        sleep 0.05
    done
}

# stays_put: two captures 300 ms apart show the same lamps. A busy machine may deliver the click that
# stops the lamps a little late, so up to three pairs are taken; a running network at the fastest
# speed changes within 300 ms every time. Leaves the last capture in $lamps.
stays_put() {
    local first
    for _ in 1 2 3; do
        first=$(lamp_states "$(capture_lamps)")
        sleep 0.3
        lamps=$(capture_lamps)
        [[ $(lamp_states "$lamps") == "$first" ]] && return 0
    done
    return 1
}

# wait_for_region_change SIGNATURE TIMEOUT_MS width height left top
wait_for_region_change() {
    local old=$1 deadline=$(($(now_ms) + $2))
    shift 2
    while true; do
        [[ $(region_signature "$@") != "$old" ]] && return 0
        (($(now_ms) >= deadline)) && return 1
        sleep 0.05
    done
}

# --- 1. The window ----------------------------------------------------------------------------------

geometry=$(xwininfo -id "$window")
width=$(sed -n 's/^ *Width: *\([0-9]*\)$/\1/p' <<<"$geometry")
height=$(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$geometry")
title=$(xdo getwindowname "$window")
check "window client area is ${client_width}x${client_height} (got ${width}x${height})" \
    test "$width" = "$client_width" -a "$height" = "$client_height"
check "window title is exactly \"Lumaspruce\" (got \"$title\")" test "$title" = Lumaspruce

if ! read_origin; then
    not_ok "client area position on the screen is known"
    finish
fi
build_lamp_format

# --- 2. The first frame shows a network --------------------------------------------------------------

# The window is mapped before Qt has put its first frame on the screen; until then the lamp centres
# show the black root window. The first frame with anything on it must already show a whole network.
first=''
deadline=$(($(now_ms) + 10000))
while (($(now_ms) < deadline)); do
    lamps=$(capture_lamps)
    if [[ $lamps =~ [1-9A-F] ]]; then first=$lamps; break; fi
    sleep 0.02
done
if [[ -z $first ]]; then
    not_ok "first frame: the window was painted within 10 s"
    finish
fi
if all_lit "$first"; then
    ok "first frame: all 100 lamps are pure red or pure green"
else
    not_ok "first frame: all 100 lamps are pure red or pure green ($(describe_unlit "$first"))"
fi
first_states=$(lamp_states "$first")
check "first frame: the network has both states (green and red lamps present)" \
    test "${first_states//[^G]/}" != '' -a "${first_states//[^R]/}" != ''

# Give the window the input focus for real keystrokes.
xdo windowactivate --sync "$window"

# --- 3. Generate draws a new network ------------------------------------------------------------------

before=$(lamp_states "$(capture_lamps)")
click "$generate_x" "$generate_y"
if wait_for_lamp_change "$before" 3000; then
    ok "Generate: the lamps show a new network"
else
    not_ok "Generate: the lamps show a new network (unchanged after 3 s)"
fi
if all_lit "$lamps"; then
    ok "Generate: all lamps are pure red or pure green afterwards"
else
    not_ok "Generate: all lamps are pure red or pure green afterwards ($(describe_unlit "$lamps"))"
fi
check "Generate: the new network stays put (no run started)" stays_put

# --- 4. Fastest speed, Random mode, Automatically: lamps flicker ------------------------------------

slider_before=$(region_signature "${slider_geometry[@]}")
xdo windowactivate --sync "$window" key Home
if wait_for_region_change "$slider_before" 3000 "${slider_geometry[@]}"; then
    ok "Home key: the focused slider moves (thumb repainted)"
else
    not_ok "Home key: the focused slider moves (slider unchanged after 3 s)"
fi

before=$(lamp_states "$(capture_lamps)")
click "$automatically_x" "$automatically_y"
if wait_for_lamp_change "$before" 3000; then
    ok "Automatically (Random): the run starts with a new network"
else
    not_ok "Automatically (Random): the run starts with a new network (unchanged after 3 s)"
fi
captures=10 changes=0 unlit=0 previous='' distinct=''
for ((k = 0; k < captures; k++)); do
    lamps=$(capture_lamps)
    all_lit "$lamps" || { unlit=$((unlit + 1)); unlit_example=$(describe_unlit "$lamps"); }
    states=$(lamp_states "$lamps")
    [[ -n $previous && $states != "$previous" ]] && changes=$((changes + 1))
    [[ $distinct == *" $states "* ]] || distinct+=" $states "
    previous=$states
done
distinct_count=$(wc -w <<<"$distinct")
check "Automatically (Random, slider at 1): lamps changed between at least 8 of $((captures - 1)) successive captures (changed $changes times, $distinct_count distinct networks)" \
    test "$changes" -ge 8
if ((unlit == 0)); then
    ok "Automatically (Random): every capture shows only pure red and green lamps"
else
    not_ok "Automatically (Random): every capture shows only pure red and green lamps ($unlit bad captures; $unlit_example)"
fi

# --- 5. Stop freezes the lamps -----------------------------------------------------------------------

click "$stop_x" "$stop_y"
check "Stop: two captures 300 ms apart show the same lamps" stays_put
check "Stop: the frozen lamps are pure red or pure green" all_lit "$lamps"
check "program still running after the Random run" program_running

# --- 6. Hopefield mode: the run sweeps the network ---------------------------------------------------

mode_before=$(region_signature "${mode_geometry[@]}")
click "$hopefield_x" "$hopefield_y"
if wait_for_region_change "$mode_before" 3000 "${mode_geometry[@]}"; then
    ok "Hopefield item: the mode group shows the new selection"
else
    not_ok "Hopefield item: the mode group shows the new selection (unchanged after 3 s)"
fi
click "$automatically_x" "$automatically_y"
unlit=0
for ((k = 0; k < 8; k++)); do
    sleep 0.05
    lamps=$(capture_lamps)
    all_lit "$lamps" || { unlit=$((unlit + 1)); unlit_example=$(describe_unlit "$lamps"); }
done
if ((unlit == 0)); then
    ok "Automatically (Hopefield): every capture shows only pure red and green lamps"
else
    not_ok "Automatically (Hopefield): every capture shows only pure red and green lamps ($unlit bad captures; $unlit_example)"
fi
check "program still running during the Hopefield run" program_running

click "$stop_x" "$stop_y"
sleep 0.1
click "$next_x" "$next_y"
sleep 0.2
lamps=$(capture_lamps)
if all_lit "$lamps"; then
    ok "Stop + Next (Hopefield sweep): all lamps are pure red or pure green"
else
    not_ok "Stop + Next (Hopefield sweep): all lamps are pure red or pure green ($(describe_unlit "$lamps"))"
fi
check "Next: one sweep only, the lamps stay put afterwards" stays_put
check "program still running after Next" program_running

# --- 7. Closing during a run ends the program at once with exit code 0 ------------------------------

mode_before=$(region_signature "${mode_geometry[@]}")
click "$random_x" "$random_y"
if wait_for_region_change "$mode_before" 3000 "${mode_geometry[@]}"; then
    ok "Random item: the mode group shows the new selection"
else
    not_ok "Random item: the mode group shows the new selection (unchanged after 3 s)"
fi
click "$automatically_x" "$automatically_y"
before=$(lamp_states "$(capture_lamps)")
if wait_for_lamp_change "$before" 2000; then
    ok "Random run restarted before closing"
else
    not_ok "Random run restarted before closing (lamps unchanged after 2 s)"
fi

# alt+F4 through XTEST reaches openbox's key binding, which sends WM_DELETE_WINDOW to the window.
xdo windowactivate --sync "$window" key alt+F4
closed_at=$(now_ms)
while program_running && (($(now_ms) - closed_at < 1000)); do
    sleep 0.01
done
elapsed=$(($(now_ms) - closed_at))
if program_running; then
    not_ok "close during a run: the program exits within 1 s (still running after ${elapsed} ms)"
    sed 's/^/# /' "$work/program.log"
else
    exit_code=0
    wait "$app_pid" || exit_code=$?
    app_pid=''
    ok "close during a run: the program exits within 1 s (gone after ${elapsed} ms)"
    if [[ $exit_code -eq 0 ]]; then
        ok "close during a run: exit code 0"
    else
        not_ok "close during a run: exit code 0 (got $exit_code)"
        sed 's/^/# /' "$work/program.log"
    fi
fi

finish
