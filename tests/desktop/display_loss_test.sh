#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Where the window cannot be shown, or stops existing, the program says so in one line on stderr
# and ends with a status of its own, the manual page's: no display to reach, 1 (never Qt's
# abort); an X server that refuses the connection (Xvfb -auth, a wrong cookie or none), 2; the
# connection lost during a run, as the X server or the Wayland compositor (weston, headless) is
# killed, 3; an X server the window cannot be drawn on (Xvfb at depth 8, PseudoColor), 4. A
# window destroyed by another client ends the program with status 0, as a close does; Qt's
# platform fallback lists keep working.
#
# Usage: display_loss_test.sh PATH/TO/lumaspruce PATH/TO/lumaspruce_layout
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: display_loss_test.sh PATH/TO/lumaspruce PATH/TO/lumaspruce_layout"
program=${1:?$usage}
layout=${2:?$usage}
# shellcheck source=../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

# An X display number that no server holds.
absent=89
while [[ -e /tmp/.X11-unix/X$absent || -e /tmp/.X$absent-lock ]]; do absent=$((absent + 1)); done

# ends_in_one_line DESCRIPTION STATUS START [PID]: the program's output (in $session_dir/out and
# err) is one line on stderr that starts with START, and its exit status was STATUS.
ends_in_one_line() {
    local description=$1 expected=$2 start=$3 status=$4 lines
    lines=$(wc -l <"$session_dir/err")
    if [[ $status -eq $expected && $lines -eq 1 && ! -s $session_dir/out ]] &&
        [[ $(head -c ${#start} "$session_dir/err") == "$start" ]]; then
        ok "$description: one line and exit status $expected"
    else
        not_ok "$description: one line and exit status $expected (got status $status, $lines lines)"
        head -n 20 "$session_dir/err" | note
    fi
}

# fails_cleanly DESCRIPTION STATUS START ENV...: the program, run with this environment, opens
# no window and ends in one line (see ends_in_one_line).
fails_cleanly() {
    local description=$1 expected=$2 start=$3 status=0
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XAUTHORITY XDG_RUNTIME_DIR="$session_dir/runtime" "$@" \
        timeout 30 "$program" >"$session_dir/out" 2>"$session_dir/err" </dev/null || status=$?
    ends_in_one_line "$description" "$expected" "$start" "$status"
}

# own_xvfb FILE ARGS...: an X server of the test's own, with ARGS; its display's number goes into
# FILE, its process id into xvfb_pid.
own_xvfb() {
    local file=$1
    shift
    Xvfb -displayfd 3 -noreset -nolisten tcp "$@" 3>"$file" 2>>"$session_dir/own-xvfb.log" &
    xvfb_pid=$!
    session_track "$xvfb_pid"
    wait_until 20000 file_says '^[0-9][0-9]*$' "$file" || session_fail "Xvfb $* did not start" "$session_dir/own-xvfb.log"
}

no_display="lumaspruce: no display"
mkdir -m 0700 -p "$session_dir/runtime"
fails_cleanly "no DISPLAY" 1 "$no_display"
fails_cleanly "DISPLAY=:$absent, where no server is" 1 "$no_display" DISPLAY=":$absent"
fails_cleanly "a missing Wayland socket" 1 "$no_display" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=lumaspruce-missing
fails_cleanly "an unknown Qt platform" 1 "$no_display" QT_QPA_PLATFORM=no-such-platform DISPLAY=":$absent"
fails_cleanly "a fallback list where neither platform is there" 1 "$no_display" "QT_QPA_PLATFORM=wayland;xcb" \
    WAYLAND_DISPLAY=lumaspruce-missing DISPLAY=":$absent"

# An X server that accepts only the clients with its cookie (as a display manager starts one).
# It takes every cookie of its file, whatever display the file names.
cookie=$(mcookie)
xauth -q -f "$session_dir/server-auth" add :0 . "$cookie" 2>/dev/null
own_xvfb "$session_dir/auth-display" -auth "$session_dir/server-auth" -screen 0 1280x1024x24
auth_display=:$(head -n1 "$session_dir/auth-display")
xauth -q -f "$session_dir/right-auth" add "$auth_display" . "$cookie" 2>/dev/null
xauth -q -f "$session_dir/wrong-auth" add "$auth_display" . "$(mcookie)" 2>/dev/null
refused="lumaspruce: the X server at DISPLAY=$auth_display refused the connection"
fails_cleanly "a refused authorisation: a wrong cookie" 2 "$refused" DISPLAY="$auth_display" \
    XAUTHORITY="$session_dir/wrong-auth"
fails_cleanly "a refused authorisation: no cookie" 2 "$refused" DISPLAY="$auth_display" \
    XAUTHORITY="$session_dir/no-such-file"
# With the server's cookie the same server shows the window, so what was refused was the cookie.
DISPLAY=$auth_display XAUTHORITY=$session_dir/right-auth QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
right_pid=$!
session_track "$right_pid"
if DISPLAY=$auth_display XAUTHORITY=$session_dir/right-auth find_window Lumaspruce 30000 "$right_pid" >/dev/null; then
    ok "with the server's cookie, the same server shows the window"
else
    not_ok "with the server's cookie, the same server shows the window"
fi
kill "$right_pid" 2>/dev/null || true

# Depth 8: colour maps, no true colour. Qt would paint nothing and warn at every paint.
own_xvfb "$session_dir/depth8-display" -screen 0 1280x1024x8
fails_cleanly "an X server at depth 8 (PseudoColor)" 4 "lumaspruce: the X server at DISPLAY=:" \
    DISPLAY=":$(head -n1 "$session_dir/depth8-display")"

# The Wayland compositor killed under the window. weston's protocol log tells when the window
# has its title and its first picture.
wayland_socket=lumaspruce-loss-$$
XDG_RUNTIME_DIR=$session_dir/runtime weston --backend=headless-backend.so --socket="$wayland_socket" \
    --no-config --idle-time=0 --logger-scopes=log,proto --log="$session_dir/weston.log" >/dev/null 2>&1 &
weston_pid=$!
session_track "$weston_pid"
wayland_up() { [[ -S $session_dir/runtime/$wayland_socket ]]; }
wait_until 20000 wayland_up || session_fail "weston (headless) did not start" "$session_dir/weston.log"
env -u DISPLAY XDG_RUNTIME_DIR="$session_dir/runtime" WAYLAND_DISPLAY="$wayland_socket" QT_QPA_PLATFORM=wayland \
    "$program" >"$session_dir/out" 2>"$session_dir/err" </dev/null &
app_pid=$!
session_track "$app_pid"
window_drawn() {
    process_alive "$app_pid" || return 2
    awk '/xdg_toplevel@[0-9]+\.set_title\("Lumaspruce"\)/ { client = $4 }
         client != "" && $4 == client && /wl_surface@[0-9]+\.attach\(wl_buffer/ { found = 1; exit }
         END { exit !found }' "$session_dir/weston.log"
}
if wait_until 30000 window_drawn; then
    kill -KILL "$weston_pid"
    status=0
    wait "$app_pid" || status=$?
    ends_in_one_line "the Wayland compositor killed" 3 "lumaspruce: the connection to the Wayland compositor" "$status"
else
    not_ok "the Wayland compositor killed: the window is drawn first"
    note <"$session_dir/err"
fi

session_start --wm openbox

# Qt's fallback list: no Wayland socket, so the program comes up on X11.
QT_QPA_PLATFORM="wayland;xcb" WAYLAND_DISPLAY=lumaspruce-missing "$program" >"$session_dir/program.log" 2>&1 &
app_pid=$!
session_track "$app_pid"
if window=$(find_window Lumaspruce 30000); then
    ok "with QT_QPA_PLATFORM=\"wayland;xcb\" and no Wayland socket the window shows on X11"
else
    not_ok "with QT_QPA_PLATFORM=\"wayland;xcb\" and no Wayland socket the window shows on X11"
    note <"$session_dir/program.log"
    finish
fi

# Another client destroys the window.
timeout 10 xdotool windowclose "$window"
if wait_until 10000 eval '! process_alive "$app_pid"'; then
    status=0
    wait "$app_pid" || status=$?
    check "a window destroyed by another client ends the program with status 0 (got $status)" test "$status" -eq 0
else
    not_ok "a window destroyed by another client ends the program (still running after 10 s)"
fi

# The X server killed during a 20 ms run.
layout_load "$layout"
read -r -a lamp_area <<<"$(layout_lamps_box)"
QT_QPA_PLATFORM=xcb "$program" >"$session_dir/out" 2>"$session_dir/err" </dev/null &
app_pid=$!
session_track "$app_pid"
if window=$(find_window Lumaspruce 30000 "$app_pid") && wait_until 30000 window_managed "$window"; then
    xdo windowactivate --sync "$window" key Home
    click_control "$window" Random
    click_control "$window" Automatically
    read -r origin_x origin_y <<<"$(client_origin "$window")"
    lamps() { import -window root -crop "${lamp_area[2]}x${lamp_area[3]}+$((origin_x + lamp_area[0]))+$((origin_y + lamp_area[1]))" +repage -format '%#' info:- 2>/dev/null; }
    before=$(lamps)
    running_now() { [[ $(lamps) != "$before" ]]; }
    if wait_until 10000 running_now; then
        kill -KILL "$session_xserver_pid"
        status=0
        wait "$app_pid" || status=$?
        ends_in_one_line "the X server killed during a run" 3 "lumaspruce: the connection to the X server" "$status"
    else
        not_ok "the X server killed during a run: the run is going first"
    fi
else
    not_ok "the X server killed during a run: the window shows first"
fi
finish
