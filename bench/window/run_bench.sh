#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Automatic-run benchmark of the window at 20 ms a tick: the real window in Random and
# Hopefield mode against a plain Qt Widgets window with one widget per lamp, each on a private
# Xvfb with openbox. Prints ticks per second and the CPU time per tick of the program and of
# the X server, and the program's CPU per tick relative to the plain window.
#
#   bench/window/run_bench.sh [seconds]     (default 10 s per run)
#
# The programs are taken from $BENCH_BIN_DIR (default: build/bench/window).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
duration=${1:-10}
bin_dir=${BENCH_BIN_DIR:-$here/../../build/bench/window}
for program in run_harness run_reference; do
    [[ -x $bin_dir/$program ]] || { echo "missing $bin_dir/$program: build it first" >&2; exit 1; }
done

# shellcheck source=SCRIPTDIR/../../tests/support/session.sh
source "$here/../../tests/support/session.sh"
session_start --wm openbox

target_ticks=49
target_ratio=0.35

# Runs one program; its figures line goes to stdout.
run_one() {
    local log="$session_dir/run.log" line
    if ! BENCH_XSERVER_PID=$session_xserver_pid "$@" >"$log" 2>"$session_dir/run.err"; then
        echo "failed: $*" >&2
        cat "$session_dir/run.err" >&2
        exit 1
    fi
    line=$(grep '^run=' "$log")
    echo "$line"
}

field() { # field NAME LINE
    sed -n "s/.* $1=\([^ ]*\).*/\1/p; s/^$1=\([^ ]*\).*/\1/p" <<<"$2" | head -n1
}

echo "window run benchmark: $duration s per run on Xvfb $DISPLAY (openbox), 20 ms a tick"
random=$(run_one "$bin_dir/run_harness" random "$duration")
hopefield=$(run_one "$bin_dir/run_harness" hopefield "$duration")
reference=$(run_one "$bin_dir/run_reference" "$duration")

reference_cpu=$(field cpu_ms_per_tick "$reference")

printf '\n%-10s %8s %9s %12s %12s %12s %11s %10s\n' run ticks/s frames/s "CPU ms/tick" "X ms/tick" "CPU/ref CPU" \
    "max gap ms" "gaps>30ms"
for line in "$random" "$hopefield" "$reference"; do
    name=$(field run "$line")
    ratio=$(awk -v a="$(field cpu_ms_per_tick "$line")" -v b="$reference_cpu" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }')
    printf '%-10s %8s %9s %12s %12s %12s %11s %10s\n' "$name" "$(field ticks_per_s "$line")" \
        "$(field frames_per_s "$line")" "$(field cpu_ms_per_tick "$line")" "$(field x_cpu_ms_per_tick "$line")" \
        "$ratio" "$(field max_gap_ms "$line")" "$(field late_ticks "$line")"
done

printf '\ntargets for the window (random, hopefield): >= %s ticks/s, CPU per tick <= %s x reference\n' \
    "$target_ticks" "$target_ratio"
for line in "$random" "$hopefield"; do
    awk -v run="$(field run "$line")" -v t="$(field ticks_per_s "$line")" -v c="$(field cpu_ms_per_tick "$line")" \
        -v r="$reference_cpu" -v tt="$target_ticks" -v tr="$target_ratio" 'BEGIN {
            ratio = (r > 0) ? c / r : 0
            printf "  %-10s ticks/s %6.2f (%s)   ratio %.3f (%s)\n", run, t, (t >= tt) ? "meets" : "below target",
                   ratio, (ratio <= tr) ? "meets" : "above target"
        }'
done
