#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The program ends on a Wayland compositor, every time, during a 20 ms run: ended by SIGTERM
# (a session logging out) and by the compositor asking the window to close (Alt+F4; on KWin,
# whose shortcuts a nested KWin does not take, its scripting interface), in turns, one launch
# after another in one session, each at another moment of the run. Each launch must end
# within 5 s with status 0 and print nothing: Qt 6.4's Wayland platform could hang as it took
# its connection down, or crash painting for a window already taken down.
#
# The window is found as what changed on the screen when it opened, so the checks hold at any
# output size and QT_SCALE_FACTOR, the window scaled and fitted to the output included.
#
# Usage: wayland_end_test.sh PROGRAM LAYOUT COMPOSITOR [SCREEN [SCALE [LAUNCHES]]]
#   COMPOSITOR weston, mutter, gnome-shell or kwin; SCREEN the output's WxH (1280x1024);
#   SCALE the QT_SCALE_FACTOR (1); LAUNCHES how many launches (10).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage='usage: wayland_end_test.sh lumaspruce lumaspruce_layout weston|mutter|gnome-shell|kwin [WxH [scale [launches]]]'
program=${1:?$usage}
layout=${2:?$usage}
compositor=${3:?$usage}
screen=${4:-1280x1024}
scale=${5:-1}
launches=${6:-10}
# shellcheck source=../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"
# shellcheck source=../../harness/output_look.sh
source "$here/../../harness/output_look.sh"

session_start --wayland "$compositor" --screen "$screen"
layout_load "$layout"
width=${screen%x*} height=${screen#*x}
read -r client_w client_h <<<"$(layout_get client)"
top_bar=0 look=ppm
[[ $compositor == gnome-shell ]] && top_bar=32

# The compositors draw the pointer into their output: it waits in the output's bottom right
# corner, which frame_box leaves out, while the screen is read.
park() { xdo mousemove $((width - 2)) $((height - 2)); }
shot() { import -silent -window root -crop "${width}x$height+0+0" +repage "ppm:$1" 2>/dev/null; }
park
wait_until 20000 empty_settled || session_fail "the desktop did not settle"

# window_shown: a frame is found where it was found the last time (a compositor may show a
# window moving into place), and it shows lamps, pure red and green as nothing on a desktop is.
last_box=''
window_shown() {
    local box
    box=$(frame_box) || return 1
    [[ $box == "$last_box" ]] || { last_box=$box; return 1; }
    read -r fx fy fw fh <<<"$box"
    local lit
    lit=$(convert "$session_dir/now.ppm" -crop "${fw}x$fh+$fx+$fy" -fill '#00FF00' -opaque '#FF0000' \
        -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' -format '%[fx:int(mean * w * h)]' info: 2>/dev/null) &&
        ((lit >= 200))
}
window_gone() { ! frame_box >/dev/null; }
# client_point X Y: the screen's point for a point of the client area, the window at one
# factor below a title bar (see wayland_desktop_test.sh).
client_point() {
    awk -v fx="$fx" -v fy="$fy" -v fw="$fw" -v fh="$fh" -v cw="$client_w" -v ch="$client_h" -v x="$1" -v y="$2" \
        'BEGIN { f = (fw - 6) / cw; cx = fx + (fw - f * cw) / 2; cy = fy + fh - 3 - f * ch
                 printf "%d %d", cx + f * x, cy + f * y }'
}
# lamps_changing: two looks at the window a moment apart differ (a run draws a new network
# every 20 ms).
window_look() { import -silent -window root -crop "${fw}x$fh+$fx+$fy" +repage "ppm:$1" 2>/dev/null; }
lamps_changing() {
    window_look "$session_dir/a.ppm" && sleep 0.2 && window_look "$session_dir/b.ppm" || return 1
    [[ $(compare -metric AE "$session_dir/a.ppm" "$session_dir/b.ppm" null: 2>&1 || true) != 0 ]]
}

# close_window: the compositor asks the focused window to close, as its close button would.
close_window() {
    if [[ $compositor == kwin ]]; then
        echo 'workspace.activeClient.closeWindow();' >"$session_dir/close.js"
        local kwin=(gdbus call --session --dest org.kde.KWin --object-path /Scripting --method)
        "${kwin[@]}" org.kde.kwin.Scripting.unloadScript close >/dev/null 2>&1 || true
        "${kwin[@]}" org.kde.kwin.Scripting.loadScript "$session_dir/close.js" close >/dev/null &&
            "${kwin[@]}" org.kde.kwin.Scripting.start >/dev/null
    else
        xdo key alt+F4
    fi
}

echo "# $compositor on $screen, QT_SCALE_FACTOR=$scale, $launches launches"
for launch in $(seq "$launches"); do
    log=$session_dir/program-$launch.log
    QT_SCALE_FACTOR=$scale "$program" >"$log" 2>&1 &
    pid=$!
    session_track "$pid"
    last_box=''
    if ! wait_until 20000 window_shown; then
        not_ok "launch $launch: the window shows its lamps"
        note <"$log"
        finish
    fi
    # A run at the fastest speed: a click on the photograph gives the window the focus (a
    # compositor may not hand it to a new window at once), then Automatically (Alt+A) and the
    # slider's Home key.
    read -r px py <<<"$(client_point 300 500)"
    xdo mousemove "$px" "$py" click 1
    sleep 0.2
    xdo key alt+a
    sleep 0.1
    xdo key Home
    park
    if ! wait_until 5000 lamps_changing; then
        not_ok "launch $launch: a run goes on"
        finish
    fi
    # Another moment of the run each time, from at once to 0.9 s into it.
    sleep "0.$((launch * 3 % 10))"
    if ((launch % 2)); then
        how=SIGTERM
        kill -TERM "$pid"
    else
        how="a close from the compositor"
        close_window
    fi
    if wait_until 5000 eval '! process_alive "$pid"'; then
        status=0
        wait "$pid" || status=$?
        check "launch $launch: $how ends the program with status 0 (got $status)" test "$status" -eq 0
        check "launch $launch: and it printed nothing" test ! -s "$log"
        [[ -s $log ]] && note <"$log"
    else
        not_ok "launch $launch: $how ends the program within 5 s"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    # The next launch is looked for once this window has left the screen.
    wait_until 5000 window_gone || true
done
finish
