#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The program's CPU during a run at 20 ms a tick (slider at 1), visible and then minimised, on
# X11 (openbox; mutter as the window manager) and Wayland (mutter, KWin), each in a private
# Xvfb. A minimised window paints nothing, and a "Random" step draws only the states there; what
# is left is the timer's wake-up a step and the step itself. Prints the share of one
# core, visible and minimised, beside the goal for minimised, and how often the program ran a
# second while minimised (its threads' time slices: the event loop's wake-ups).
#
#   bench/window/minimised_bench.sh [PROGRAM] [seconds]   (default build/ui/lumaspruce, 10 s each)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=${1:-$here/../../build/ui/lumaspruce}
duration=${2:-10}
layout_program=$(dirname "$program")/../tools/lumaspruce_layout
goal=0.3
[[ -x $program && -x $layout_program ]] || { echo "missing $program or $layout_program: build first" >&2; exit 1; }

# cpu_ns PID: the CPU time of all the process's threads so far, in nanoseconds (schedstat's
# first field, finer than the clock ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d", sum }'; }

# slices PID: the time slices all the process's threads have run so far (schedstat's third
# field: each a wake-up, or a turn taken back after being preempted).
slices() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $3 } END { printf "%d", sum }'; }

# cpu_share PID SECONDS: the process's CPU time over SECONDS, in per cent of one core, and its
# time slices a second.
cpu_share() {
    local before after slices_before slices_after
    before=$(cpu_ns "$1")
    slices_before=$(slices "$1")
    sleep "$2"
    after=$(cpu_ns "$1")
    slices_after=$(slices "$1")
    awk -v a="$before" -v b="$after" -v c="$slices_before" -v d="$slices_after" -v s="$2" \
        'BEGIN { printf "%.2f %.1f", (b - a) / 1e7 / s, (d - c) / s }'
}

# One desktop in a shell of its own, each with its own session: prints "visible minimised
# wake-ups" (the last a second, while minimised).
measure() {
    local desktop=$1
    (
        # shellcheck source=SCRIPTDIR/../../harness/session.sh
        source "$here/../../harness/session.sh"
        case $desktop in
        openbox) session_start --wm openbox ;;
        mutter-x11)
            session_start --wm none
            session_bus session
            mutter --x11 --replace >"$session_dir/wm.log" 2>&1 &
            session_track $!
            wait_until 20000 wm_announced || session_fail "mutter did not take over the screen" "$session_dir/wm.log"
            ;;
        mutter | kwin) session_start --wayland "$desktop" ;;
        esac
        layout_load "$layout_program"
        "$program" >"$session_dir/program.log" 2>&1 &
        local pid=$!
        session_track "$pid"
        sleep 3
        # Automatically, then Home (slider at 1): the window is in front and has the focus.
        local window x y
        if [[ $QT_QPA_PLATFORM == xcb ]]; then
            window=$(find_window Lumaspruce 10000 "$pid")
            wait_until 10000 window_managed "$window"
            click_control "$window" Automatically
        else
            read -r _ origin _ <<<"$("$here/../../build/harness/lamp_probe" --timeout-ms 10000)"
            origin=${origin#origin=}
            read -r x y <<<"$(control_centre Automatically)"
            xdo mousemove $((${origin%,*} + x)) $((${origin#*,} + y)) click 1
        fi
        sleep 0.2
        xdo key Home
        sleep 2
        local visible minimised wakes
        read -r visible _ <<<"$(cpu_share "$pid" "$duration")"
        case $desktop in
        kwin)
            echo 'workspace.activeClient.minimized = true;' >"$session_dir/minimise.js"
            gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.loadScript \
                "$session_dir/minimise.js" minimise >/dev/null
            gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.start >/dev/null
            ;;
        mutter) xdo key super+h ;;
        *) xdo windowminimize "$window" ;;
        esac
        sleep 2
        read -r minimised wakes <<<"$(cpu_share "$pid" "$duration")"
        echo "$visible $minimised $wakes"
    )
}

echo "CPU of a 20 ms run, visible and minimised, $duration s each; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %10s %12s %8s %12s\n' desktop visible minimised goal wake-ups/s
for desktop in openbox mutter-x11 mutter kwin; do
    read -r visible minimised wakes <<<"$(measure "$desktop" 2>/dev/null || echo '- - -')"
    label=$desktop
    case $desktop in
    openbox) label="X11, openbox" ;;
    mutter-x11) label="X11, mutter --x11" ;;
    mutter) label="Wayland, mutter" ;;
    kwin) label="Wayland, KWin" ;;
    esac
    printf '%-22s %9s%% %11s%% %7s%% %12s\n' "$label" "$visible" "$minimised" "≤ $goal" "$wakes"
done
