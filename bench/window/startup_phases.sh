#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
#
# Where the start-up time goes: the program's phases (startup_trace, which runs the window as
# ui/main.cpp does) beside the minimal Qt window's (minimal_reference_phases), each started by
# first_frame_probe on a private Xvfb with openbox, taken in turns. For every phase the median
# time since launch, its range, and the median CPU time the process had used by then; then the
# probe's first frame as the X server shows it.
#
#   bench/window/startup_phases.sh [runs]     (default 7)
#
# The programs come from $BENCH_BIN_DIR (default: build/bench/window) and $SOAK_BIN_DIR
# (default: build/bench/soak).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runs=${1:-7}
bin_dir=${BENCH_BIN_DIR:-$here/../../build/bench/window}
soak_dir=${SOAK_BIN_DIR:-$here/../../build/bench/soak}
for file in "$bin_dir/first_frame_probe" "$bin_dir/startup_trace" "$soak_dir/minimal_reference_phases"; do
    [[ -x $file ]] || { echo "missing $file: build it first" >&2; exit 1; }
done

# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
session_start --wm openbox

# run_once LABEL lamps|photo TITLE command...: appends "LABEL run phase wall cpu" lines.
run_once() {
    local label=$1 wait=$2 title=$3 run=$4 out
    shift 4
    out=$("$bin_dir/first_frame_probe" --wait "$wait" --name "$title" -- "$@" 2>"$session_dir/probe.err") || {
        echo "$label: run failed:" >&2
        tail -n 5 "$session_dir/probe.err" >&2
        exit 1
    }
    awk -v label="$label" -v run="$run" '
        /^phase / { name = $4; for (i = 5; i <= NF; ++i) name = name " " $i; printf "%s\t%d\t%s\t%s\t%s\n", label, run, name, $2, $3 }
        /^first_frame_ms=/ { sub(/^first_frame_ms=/, ""); printf "%s\t%d\tfirst frame on the screen (probe)\t%s\t-\n", label, run, $1 }
    ' <<<"$out" >>"$session_dir/phases.tsv"
}

echo "start-up phases, $runs runs each in turns, Xvfb $DISPLAY (openbox); load: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$session_dir/phases.tsv"
for i in $(seq "$runs"); do
    run_once lumaspruce lamps Lumaspruce "$i" "$bin_dir/startup_trace"
    run_once reference photo "Lumaspruce minimal reference" "$i" "$soak_dir/minimal_reference_phases"
done

# Phases in the order of the program's first run; each with its median, range and CPU median.
for label in lumaspruce reference; do
    echo
    printf '%-40s %9s %19s %9s\n' "$label: phase" "wall ms" "range" "CPU ms"
    awk -F'\t' -v label="$label" '
        $1 == label {
            if (!($3 in seen)) { seen[$3] = 1; order[++n] = $3 }
            wall[$3] = wall[$3] " " $4; cpu[$3] = cpu[$3] " " $5
        }
        function median(list,    v, k, i, j, t) {
            k = split(list, v, " ")
            for (i = 2; i <= k; ++i) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            lo = v[1]; hi = v[k]
            return (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
        }
        END {
            for (p = 1; p <= n; ++p) {
                m = median(wall[order[p]]); range = sprintf("%.1f-%.1f", lo, hi)
                c = (cpu[order[p]] ~ /-/) ? "" : sprintf("%.1f", median(cpu[order[p]]))
                printf "%-40s %9.1f %19s %9s\n", order[p], m, range, c
            }
        }' "$session_dir/phases.tsv"
done
awk -F'\t' '$3 ~ /^first frame/ { v[$1] = v[$1] " " $4 }
    function median(list,    a, k, i, j, t) {
        k = split(list, a, " ")
        for (i = 2; i <= k; ++i) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return (k % 2) ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    END { p = median(v["lumaspruce"]); r = median(v["reference"]); printf "\nfirst frame: lumaspruce / reference = %.2f (goal <= 1.15)\n", p / r }' \
    "$session_dir/phases.tsv"
