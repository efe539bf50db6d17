#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The program on a real Wayland compositor: weston on its X11 backend inside Xvfb, the program on
# Qt's Wayland platform, driven through the X server with xdotool and read off the X screen.
#
# Usage: wayland_test.sh PATH/TO/lumaspruce PATH/TO/lamp_probe PATH/TO/lumaspruce_layout [LAUNCHES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage='usage: wayland_test.sh lumaspruce lamp_probe lumaspruce_layout [launches]'
program=${1:?$usage}
probe=${2:?$usage}
layout=${3:?$usage}
launches=${4:-5}
# shellcheck source=../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

session_start --wayland weston --screen 1280x1024
layout_load "$layout"
# The lamps as the screen shows them. weston's X11 backend now and then keeps a composited frame
# off the X screen until its next input event (the program has drawn it, and weston has told it
# so); when a look finds nothing, the pointer moves a pixel and back and the look is repeated.
look() {
    "$probe" "$@" && return 0
    xdo mousemove_relative 1 0 && xdo mousemove_relative -- -1 0
    "$probe" "$@"
}

app_pid=''
start_program() {
    "$program" >>"$session_dir/program.log" 2>&1 &
    app_pid=$!
    session_track "$app_pid"
}
# Ends the program and waits until its window has left the screen, so that the next launch's
# first frame cannot be taken from the last frame of this one.
lamps_gone() { ! "$probe" --timeout-ms 0 >/dev/null 2>&1; }
stop_program() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    wait_until 10000 lamps_gone || echo "# the window of launch $launch stayed on the screen"
}

# Every launch: the first frame that shows the lamps already shows the network (red and green),
# never the white of lamps not yet drawn. The probe reads the screen every 2 ms.
# A launch whose frames the compositor kept off the screen (see look) shows nothing about its
# first frame; it is started again, at most three times.
white=0 failed_launches=0 stalled=0
for ((launch = 1; launch <= launches; launch++)); do
    for ((attempt = 1; ; attempt++)); do
        start_program
        seen=$("$probe" --first --timeout-ms 15000 --interval-ms 2) && break
        stop_program
        stalled=$((stalled + 1))
        ((attempt < 4)) || break
    done
    if [[ -z $seen ]]; then
        failed_launches=$((failed_launches + 1))
    elif [[ $seen == *lamps=*W* ]]; then
        white=$((white + 1))
        echo "# launch $launch: $seen"
    fi
    ((launch == launches)) || stop_program
done
((stalled == 0)) || echo "# $stalled launches started again: no frame reached the X screen"
check "the window showed its lamps in all $launches launches" test "$failed_launches" -eq 0
check "no white lamp in the first frame of $launches launches" test "$white" -eq 0
[[ $failed_launches -eq 0 ]] || { note <"$session_dir/program.log"; finish; }

read -r _ origin lamps <<<"$(look --timeout-ms 10000)"
origin=${origin#origin=} lamps=${lamps#lamps=}
ox=${origin%,*} oy=${origin#*,}

# click X Y: a left click at a point of the client area; click NAME: in the middle of a control.
click() {
    local at
    if (($# == 1)); then at=$(control_centre "$1"); else at="$1 $2"; fi
    xdo mousemove $((ox + ${at% *})) $((oy + ${at#* })) click 1
}

# The title bar offers minimising and closing, not maximising: to the right of the caption it
# shows two buttons. Counted as runs of columns that differ from the bar's own colour.
title_buttons() {
    import -window root -crop "160x22+$((ox + 850))+$((oy - 26))" txt:- 2>/dev/null | awk -F'[ ,:]+' '
        NR == 2 { face = $0; sub(/^[^ ]* /, "", face) }
        NR > 1 { colour = $0; sub(/^[^ ]* /, "", colour); if (colour != face) marked[$1] = 1 }
        END { for (x = 0; x < 160; x++) { if (marked[x] && !marked[x - 1]) runs++ } print runs + 0 }'
}
buttons=$(title_buttons)
check "the title bar shows two buttons, minimise and close (saw $buttons)" test "$buttons" -eq 2

# Generate, clicked for real, draws a new network.
click Generate
if after=$(look --timeout-ms 10000 --differs-from "$lamps"); then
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
gone() { ! look --timeout-ms 0 >/dev/null 2>&1; }
if wait_until 10000 gone; then
    kill "$other"
    wait "$other" 2>/dev/null || true
    back=$(look --timeout-ms 10000 || true)
    # A click on the mode group's other item: the window is in front and takes input again,
    # seen as the item's mark moving, which leaves the network as it is.
    group=$(layout_get group)
    read -r gx gy gw gh <<<"$group"
    group_look() { import -window root -crop "${gw}x$gh+$((ox + gx))+$((oy + gy))" +repage "png:$1" 2>/dev/null; }
    group_look "$session_dir/group-before.png"
    group_changed() {
        group_look "$session_dir/group-now.png" &&
            [[ $(compare -metric AE "$session_dir/group-before.png" "$session_dir/group-now.png" null: 2>&1 || true) != 0 ]]
    }
    click Hopefield
    check "back in front, the window takes a click again (the mode group's mark moves)" wait_until 5000 group_changed
    again=$(look --timeout-ms 10000 || true)
    check "switching to another window and back keeps the network" \
        test "${back##*lamps=}" = "$lamps" -a "${again##*lamps=}" = "$lamps"
else
    not_ok "another client covered the window (weston-fullscreen)"
fi

# Dragging the title bar moves the window: right and down, as far as the pointer went at most
# (the compositor takes over the drag a moment after the press).
xdo mousemove $((ox + 400)) $((oy - 15)) mousedown 1
for step in 1 2 3 4 5 6; do xdo mousemove $((ox + 400 + 10 * step)) $((oy - 15 + 10 * step)); done
xdo mouseup 1
moved=$(look --timeout-ms 10000 --moved-from "$ox,$oy" || true)
moved=$(sed -n 's/.*origin=\([0-9-]*,[0-9-]*\).*/\1/p' <<<"$moved")
dx=$((${moved%,*} - ox)) dy=$((${moved#*,} - oy))
echo "# moved from $ox,$oy to $moved"
check "dragging the title bar moves the window with the pointer (by $dx,$dy of 60,60)" \
    test -n "$moved" -a "$dx" -gt 0 -a "$dx" -le 60 -a "$dy" -gt 0 -a "$dy" -le 60
[[ -n $moved ]] && ox=${moved%,*} oy=${moved#*,}

# The close button of the title bar ends the program with status 0.
click 1001 -15
if wait_until 10000 eval '! process_alive "$app_pid"'; then
    status=0
    wait "$app_pid" || status=$?
    check "the title bar's close button ends the program with status 0 (got $status)" test "$status" -eq 0
else
    not_ok "the title bar's close button ends the program"
fi
finish
