#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Automatic-run benchmark of the window at 20 ms a tick: the real window in Random and
# Hopefield mode against a plain Qt Widgets window with one widget per lamp, each on a private
# Xvfb with openbox. Prints ticks per second and the CPU time per tick of the program and of
# the X server, and the program's CPU per tick relative to the plain window's in the same
# round. The rounds run the three programs in turns, so that a change in the machine's load
# touches all three alike; the summary gives the median and the range of the rounds.
#
#   bench/window/run_bench.sh [seconds] [rounds]     (default 10 s per run, 3 rounds)
#
# The programs are taken from $BENCH_BIN_DIR (default: build/bench/window).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
duration=${1:-10}
rounds=${2:-3}
bin_dir=${BENCH_BIN_DIR:-$here/../../build/bench/window}
for program in run_harness run_reference; do
    [[ -x $bin_dir/$program ]] || { echo "missing $bin_dir/$program: build it first" >&2; exit 1; }
done

# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
session_start --wm openbox

target_ticks=49
target_ratio=0.30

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

echo "window run benchmark: $duration s per run, $rounds rounds on Xvfb $DISPLAY (openbox), 20 ms a tick;" \
    "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '\n%-6s %-10s %8s %9s %12s %12s %12s %11s %10s\n' round run ticks/s frames/s "CPU ms/tick" "X ms/tick" \
    "CPU/ref CPU" "max gap ms" "gaps>30ms"
summary=()
for round in $(seq "$rounds"); do
    random=$(run_one "$bin_dir/run_harness" random "$duration")
    hopefield=$(run_one "$bin_dir/run_harness" hopefield "$duration")
    reference=$(run_one "$bin_dir/run_reference" "$duration")
    reference_cpu=$(field cpu_ms_per_tick "$reference")
    for line in "$random" "$hopefield" "$reference"; do
        name=$(field run "$line")
        ratio=$(awk -v a="$(field cpu_ms_per_tick "$line")" -v b="$reference_cpu" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }')
        printf '%-6s %-10s %8s %9s %12s %12s %12s %11s %10s\n' "$round" "$name" "$(field ticks_per_s "$line")" \
            "$(field frames_per_s "$line")" "$(field cpu_ms_per_tick "$line")" "$(field x_cpu_ms_per_tick "$line")" \
            "$ratio" "$(field max_gap_ms "$line")" "$(field late_ticks "$line")"
        summary+=("$name $(field ticks_per_s "$line") $(field cpu_ms_per_tick "$line") $ratio")
    done
done

printf '\nmedians of %s rounds [range]; targets for the window: >= %s ticks/s, CPU per tick <= %s x reference\n' \
    "$rounds" "$target_ticks" "$target_ratio"
printf '%s\n' "${summary[@]}" | awk -v tt="$target_ticks" -v tr="$target_ratio" '
    function sorted(list, v,    n, i, j, t) {
        n = split(list, v, " ")
        for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n
    }
    function median(list,    v, n) { n = sorted(list, v); return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
    function low(list,    v) { sorted(list, v); return v[1] }
    function high(list,    v, n) { n = sorted(list, v); return v[n] }
    { if (!($1 in seen)) { seen[$1] = 1; order[++runs] = $1 } tps[$1] = tps[$1] " " $2; cpu[$1] = cpu[$1] " " $3; ratio[$1] = ratio[$1] " " $4 }
    END {
        for (k = 1; k <= runs; ++k) {
            r = order[k]
            printf "  %-10s ticks/s %6.2f [%.2f-%.2f]   CPU ms/tick %.4f [%.4f-%.4f]", r, median(tps[r]), low(tps[r]),
                   high(tps[r]), median(cpu[r]), low(cpu[r]), high(cpu[r])
            if (r == "reference") { printf "\n"; continue }
            m = median(ratio[r])
            printf "   ratio %.3f [%.3f-%.3f]  %s\n", m, low(ratio[r]), high(ratio[r]),
                   (median(tps[r]) >= tt && m <= tr) ? "meets both" : "misses a target"
        }
    }'
