#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The program on a real Wayland compositor: weston on its X11 backend inside Xvfb, the program on
# Qt's Wayland platform, driven through the X server with xdotool and read off the X screen.
#
# Usage: wayland_test.sh PATH/TO/lumaspruce PATH/TO/lamp_probe [LAUNCHES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: wayland_test.sh lumaspruce lamp_probe [launches]}
probe=${2:?usage: wayland_test.sh lumaspruce lamp_probe [launches]}
launches=${3:-5}
# shellcheck source=../support/tap.sh
source "$here/../support/tap.sh"
# shellcheck source=../support/session.sh
source "$here/../support/session.sh"

session_start --wayland --screen 1280x1024
xdo() { timeout 10 xdotool "$@"; }

app_pid=''
start_program() {
    "$program" >>"$session_dir/program.log" 2>&1 &
    app_pid=$!
    session_track "$app_pid"
}
stop_program() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
}

# Every launch: the first frame that shows the lamps already shows the network (red and green),
# never the white of lamps not yet drawn. The probe reads the screen every 2 ms.
white=0 failed_launches=0
for ((launch = 1; launch <= launches; launch++)); do
    start_program
    if ! seen=$("$probe" --timeout-ms 30000 --interval-ms 2); then
        failed_launches=$((failed_launches + 1))
    elif [[ $seen == *lamps=*W* ]]; then
        white=$((white + 1))
        echo "# launch $launch: $seen"
    fi
    ((launch == launches)) || stop_program
done
check "the window showed its lamps in all $launches launches" test "$failed_launches" -eq 0
check "no white lamp in the first frame of $launches launches" test "$white" -eq 0
[[ $failed_launches -eq 0 ]] || { note <"$session_dir/program.log"; finish; }

read -r _ origin lamps <<<"$("$probe" --timeout-ms 10000)"
origin=${origin#origin=} lamps=${lamps#lamps=}
ox=${origin%,*} oy=${origin#*,}

# click X Y: a left click at a point of the client area.
click() { xdo mousemove $((ox + $1)) $((oy + $2)) click 1; }

# Generate, clicked for real, draws a new network.
click 32 32
if after=$("$probe" --timeout-ms 10000 --differs-from "$lamps"); then
    ok "a click on Generate draws a new network"
    lamps=${after##*lamps=}
else
    not_ok "a click on Generate draws a new network"
fi

# Focus away and back: a full-screen client takes the focus; when it ends, the compositor
# activates the program again. Activation draws a network only the first time.
weston-fullscreen >"$session_dir/fullscreen.log" 2>&1 &
other=$!
session_track "$other"
gone() { ! "$probe" --timeout-ms 0 >/dev/null 2>&1; }
if wait_until 10000 gone; then
    kill "$other"
    wait "$other" 2>/dev/null || true
    back=$("$probe" --timeout-ms 10000 || true)
    click 700 60 # the photograph: the window is in front and focused again
    sleep 0.3
    again=$("$probe" --timeout-ms 10000 || true)
    check "switching to another window and back keeps the network" \
        test "${back##*lamps=}" = "$lamps" -a "${again##*lamps=}" = "$lamps"
else
    not_ok "another client covered the window (weston-fullscreen)"
fi

# The close button of the title bar Qt draws ends the program with status 0.
click 1001 -15
if wait_until 10000 eval '! process_alive "$app_pid"'; then
    status=0
    wait "$app_pid" || status=$?
    check "the title bar's close button ends the program with status 0 (got $status)" test "$status" -eq 0
else
    not_ok "the title bar's close button ends the program"
fi
finish
