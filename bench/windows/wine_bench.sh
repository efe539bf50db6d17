#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The Windows program under Wine, on a private Xvfb with openbox and a fresh Wine prefix that
# reports Windows 10: its start-up (from starting wine64 to the first frame with every lamp lit,
# as lamp_probe reads it off the screen), cold (no Wine program running, so the wineserver and
# the prefix's services start with it, as for a user's first Wine program) and warm (another
# Wine program running), and an automatic "Random" run at slider position 1: new networks a
# second on the screen and the program's CPU time per network.
#
#   bench/windows/wine_bench.sh [BUILD_DIR] [STARTS] [RUN_SECONDS]
#       (default build-windows, 7 starts of each kind, a 10 s run)
#
# Takes the program from BUILD_DIR's packaging folder (what the installer installs) and the
# layout printer and screen probe from BUILD_DIR/host; `scripts/windows.sh test` makes both.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../../build-windows}
starts=${2:-7}
seconds=${3:-10}
program=$build/packaging/windows/stage/lumaspruce.exe
layout=$build/host/tools/lumaspruce_layout
probe=$build/host/harness/lamp_probe
for file in "$program" "$layout" "$probe"; do
    [[ -f $file ]] || { echo "missing $file: run scripts/windows.sh test first" >&2; exit 1; }
done

# shellcheck source=SCRIPTDIR/../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
# shellcheck source=SCRIPTDIR/../../harness/wine.sh
source "$here/../../harness/wine.sh"
session_start --wm openbox
wine_start
layout_load "$layout"

# Starts the program; sets app_pid and window.
launch() {
    "$wine_binary" "$program" >>"$session_dir/program.log" 2>&1 &
    app_pid=$!
    session_track "$app_pid"
    window=$(find_window Lumaspruce 30000 "$app_pid") || { echo "no window" >&2; exit 1; }
}

# Closes the program as a user would and waits for it to end; with no other Wine program
# running, also for the wineserver to end, so that the next start is cold.
holding=false
close_program() {
    xdo windowactivate --sync "$window" key alt+F4
    wait "$app_pid" || { echo "the program exited with $?" >&2; exit 1; }
    $holding || wine_wait
}

# Milliseconds from starting wine64 to the first frame with every lamp lit.
startup_ms() {
    local started line at
    started=$(now_ms)
    launch
    line=$("$probe" --timeout-ms 30000 --coloured --first)
    close_program
    at=${line#at_ms=}
    echo $((${at%% *} - started))
}

echo "Windows program under Wine $("$wine_binary" --version): $program"
echo "Xvfb $DISPLAY with openbox; load: $(cut -d' ' -f1-3 /proc/loadavg)"
cold=()
for ((k = 0; k < starts; k++)); do
    cold+=("$(startup_ms)")
done
# The wineserver and the prefix's services keep running between the warm starts.
wine_hold
holding=true
warm=()
for ((k = 0; k < starts; k++)); do
    warm+=("$(startup_ms)")
done
printf 'start-up to the first lit frame: cold %s ms (median of %d: %s); warm %s ms (median of %d: %s)\n' \
    "$(median "${cold[@]}")" "${#cold[@]}" "${cold[*]}" "$(median "${warm[@]}")" "${#warm[@]}" "${warm[*]}"

# An automatic run at 20 ms: the slider's Home key, then Automatically in "Random" mode.
launch
"$probe" --timeout-ms 30000 --coloured >/dev/null
wait_until 10000 window_managed "$window"
xdo windowactivate --sync "$window" key Home
click_control "$window" Automatically
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f", ($14 + $15) * 1000 / hz }' "/proc/$app_pid/stat"; }
cpu_before=$(cpu_ms)
counted=$("$probe" --timeout-ms 10000 --count-ms $((seconds * 1000)))
cpu_after=$(cpu_ms)
frames=$(sed -n 's/^frames=\([0-9]*\).*/\1/p' <<<"$counted")
echo "\"Random\" run at slider 1 for $seconds s: $counted"
awk -v cpu=$((cpu_after - cpu_before)) -v frames="$frames" \
    'BEGIN { printf "program CPU (wine64 process): %.2f ms per network shown\n", frames ? cpu / frames : 0 }'
click_control "$window" Stop
close_program
