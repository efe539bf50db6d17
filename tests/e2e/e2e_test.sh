#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# End-to-end test of Lumaspruce: runs the real program on a private X server (Xvfb) under openbox,
# drives it with real mouse and keyboard input (xdotool, XTEST) and reads the lamps back from
# screenshots of the root window (ImageMagick's import) and, for the ticks a second of a run,
# lamp_probe. The places of the lamps and controls come from the window's own layout table, as
# lumaspruce_layout prints it.
#
# Usage: e2e_test.sh [--wine] PROGRAM PATH/TO/lumaspruce_layout PATH/TO/lamp_probe
# With --wine, PROGRAM is the Windows program (lumaspruce.exe), run by wine64 in the Wine prefix
# that WINEPREFIX names (harness/wine.sh), on this test's own X server.
# Prints one "ok - ..." / "not ok - ..." line per check and a final "N passed, M failed" line;
# exits non-zero when a check failed.
# shellcheck disable=SC2317  # functions called from traps and through check() look unreachable to it
set -Eeuo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage="usage: e2e_test.sh [--wine] PROGRAM PATH/TO/lumaspruce_layout PATH/TO/lamp_probe"
wine=false
if [[ ${1:-} == --wine ]]; then
    wine=true
    shift
fi
program=${1:?$usage}
layout=${2:?$usage}
probe=${3:?$usage}
programs=("$layout" "$probe")
$wine || programs+=("$program")
for file in "${programs[@]}"; do
    if [[ ! -x $file ]]; then
        echo "e2e_test.sh: $file is not an executable program" >&2
        exit 2
    fi
done
if $wine; then
    # shellcheck source=SCRIPTDIR/../../harness/wine.sh
    source "$here/../../harness/wine.sh"
    if [[ -z ${WINEPREFIX:-} || ! -f $program ]]; then
        echo "e2e_test.sh: --wine needs the program and WINEPREFIX, the Wine prefix it is installed in" >&2
        exit 2
    fi
fi
for tool in Xvfb openbox xdotool xwininfo xprop import; do
    if ! command -v "$tool" >/dev/null; then
        echo "e2e_test.sh: $tool is missing (scripts/deps.sh test installs it)" >&2
        exit 2
    fi
done

# shellcheck source=SCRIPTDIR/../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
# shellcheck source=SCRIPTDIR/screen.sh
source "$here/screen.sh"

# A command that fails outside a check (the X server or the window gone, say) ends the run as a failure.
aborted() { # LINE COMMAND [CALLER_LINES...]
    local line=$1 command=$2 callers
    shift 2
    callers=$*
    callers=${callers% 0}
    trap - ERR
    not_ok "test run aborted: '$command' failed at line $line${callers:+ (called from line ${callers// /, })}"
    finish
}
trap 'aborted $LINENO "$BASH_COMMAND" ${BASH_LINENO[@]}' ERR

# --- Private X server, window manager and program; all of them go away on exit. ----------------------

session_start --wm openbox
layout_load "$layout"
read -r client_width client_height <<<"$(layout_get client)"
read -r -a slider_box <<<"$(layout_get slider)"
read -r -a mode_box <<<"$(layout_get group)"

if $wine; then
    # A Windows Qt takes its platform from Windows, not from what the session set for Linux.
    (unset QT_QPA_PLATFORM && exec "$wine_binary" "$program") >"$session_dir/program.log" 2>&1 &
else
    "$program" >"$session_dir/program.log" 2>&1 &
fi
app_pid=$!
session_track "$app_pid"
started_at=$(now_ms)
program_running() { process_alive "$app_pid"; }

if ! window=$(find_window Lumaspruce 30000 "$app_pid"); then
    if program_running; then
        not_ok "the program shows a window named Lumaspruce (none after $(($(now_ms) - started_at)) ms)"
    else
        exit_code=0
        wait "$app_pid" || exit_code=$?
        not_ok "the program shows a window named Lumaspruce (it exited with code $exit_code instead)"
    fi
    note <"$session_dir/program.log"
    finish
fi
if ! wait_until 30000 window_managed "$window"; then
    not_ok "openbox manages the program's window"
    finish
fi

# --- 1. The window ----------------------------------------------------------------------------------

geometry=$(xwininfo -id "$window")
width=$(sed -n 's/^ *Width: *\([0-9]*\)$/\1/p' <<<"$geometry")
height=$(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$geometry")
title=$(xdo getwindowname "$window")
check "window client area is ${client_width}x${client_height} (got ${width}x${height})" \
    test "$width" = "$client_width" -a "$height" = "$client_height"
check "window title is exactly \"Lumaspruce\" (got \"$title\")" test "$title" = Lumaspruce
# A fixed-size window: the window manager offers closing and minimising, not maximising or resizing.
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null || true)
fixed_size_actions() {
    [[ $actions == *_NET_WM_ACTION_CLOSE* && $actions == *_NET_WM_ACTION_MINIMIZE* &&
        $actions != *_NET_WM_ACTION_MAXIMIZE* && $actions != *_NET_WM_ACTION_RESIZE* ]]
}
offered=${actions#*= }
offered=${offered//_NET_WM_ACTION_/}
check "the window manager offers close and minimise, not maximise or resize (offers: ${offered//,/})" fixed_size_actions

if ! screen_init "$window"; then
    not_ok "client area position on the screen is known"
    finish
fi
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
click_control "$window" Generate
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

slider_before=$(region_signature "${slider_box[@]}")
xdo windowactivate --sync "$window" key Home
if wait_for_region_change "$slider_before" 3000 "${slider_box[@]}"; then
    ok "Home key: the focused slider moves (thumb repainted)"
else
    not_ok "Home key: the focused slider moves (slider unchanged after 3 s)"
fi

before=$(lamp_states "$(capture_lamps)")
click_control "$window" Automatically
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
# Every tick of a Random run draws a new network; the frames the screen shows are at most the
# ticks. A moment's load on a shared machine delays a tick, so the best of three counts is taken.
rates=''
for _ in 1 2 3; do
    counted=$("$probe" --timeout-ms 5000 --count-ms 2000 2>&1 || true)
    rate=$(sed -n 's/.*frames_per_s=\([0-9.]*\).*/\1/p' <<<"$counted")
    rates+="${rates:+, }${rate:-$counted}"
    awk -v rate="${rate:-0}" 'BEGIN { exit !(rate >= 45) }' && break
done
check "Automatically (Random, slider at 1): at least 45 new networks a second on the screen ($rates)" \
    awk -v rate="${rate:-0}" 'BEGIN { exit !(rate >= 45) }'
if ((unlit == 0)); then
    ok "Automatically (Random): every capture shows only pure red and green lamps"
else
    not_ok "Automatically (Random): every capture shows only pure red and green lamps ($unlit bad captures; $unlit_example)"
fi

# --- 5. Stop freezes the lamps -----------------------------------------------------------------------

click_control "$window" Stop
check "Stop: two captures 300 ms apart show the same lamps" stays_put
check "Stop: the frozen lamps are pure red or pure green" all_lit "$lamps"
check "program still running after the Random run" program_running

# --- 6. Hopefield mode: the run sweeps the network ---------------------------------------------------

mode_before=$(region_signature "${mode_box[@]}")
click_control "$window" Hopefield
if wait_for_region_change "$mode_before" 3000 "${mode_box[@]}"; then
    ok "Hopefield item: the mode group shows the new selection"
else
    not_ok "Hopefield item: the mode group shows the new selection (unchanged after 3 s)"
fi
click_control "$window" Automatically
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

click_control "$window" Stop
sleep 0.1
click_control "$window" Next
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

mode_before=$(region_signature "${mode_box[@]}")
click_control "$window" Random
if wait_for_region_change "$mode_before" 3000 "${mode_box[@]}"; then
    ok "Random item: the mode group shows the new selection"
else
    not_ok "Random item: the mode group shows the new selection (unchanged after 3 s)"
fi
click_control "$window" Automatically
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
    note <"$session_dir/program.log"
else
    exit_code=0
    wait "$app_pid" || exit_code=$?
    ok "close during a run: the program exits within 1 s (gone after ${elapsed} ms)"
    if [[ $exit_code -eq 0 ]]; then
        ok "close during a run: exit code 0"
    else
        not_ok "close during a run: exit code 0 (got $exit_code)"
        note <"$session_dir/program.log"
    fi
fi

finish
