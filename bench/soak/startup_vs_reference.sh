#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Start-up time and peak memory of the real program beside a minimal Qt 6 window showing the
# same decoded photograph (minimal_reference), measured in the same run on a private Xvfb with
# openbox: several runs of each, taken in turns (in a turning order), and their medians.
#
#   bench/soak/startup_vs_reference.sh [program]   (default: build/ui/lumaspruce)
#
# Start-up is the time from launching the process to its first frame on the X server:
#   lumaspruce        every lamp centre pure red or green (bench/window/first_frame_probe);
#   reference         sample points read exactly the photograph's pixels (first_frame_probe --wait photo);
#   lumaspruce photo  the same photograph check on the real program, for a like-for-like view.
# Peak memory is GNU time's "Maximum resident set size" over start-up plus half a second of
# idling, after which the probe closes the window. The goals beside the figures: start-up at
# most 1.15 times the reference's, peak memory at most the reference's plus 8 MiB. Seven runs
# of each by default (STARTUP_RUNS=N for another number); bench/window/startup_phases.sh shows
# where the time goes.
# Probes come from $BENCH_BIN_DIR (build/bench/soak) and $WINDOW_BIN_DIR (build/bench/window).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=${1:-$here/../../build/ui/lumaspruce}
bin_dir=${BENCH_BIN_DIR:-$here/../../build/bench/soak}
window_bin_dir=${WINDOW_BIN_DIR:-$here/../../build/bench/window}
runs=${STARTUP_RUNS:-7}
for file in "$program" "$window_bin_dir/first_frame_probe" "$bin_dir/minimal_reference"; do
    [[ -x $file ]] || { echo "missing $file: build it first" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time) is needed: apt-get install time" >&2; exit 1; }

# shellcheck source=SCRIPTDIR/../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
session_start --wm openbox

declare -A times sizes
# run_once LABEL lamps|photo TITLE command...: one timed start, recorded under LABEL.
run_once() {
    local label=$1 wait=$2 title=$3 ms kb
    shift 3
    ms=$("$window_bin_dir/first_frame_probe" --wait "$wait" --name "$title" -- /usr/bin/time -v -o "$session_dir/time.txt" "$@" 2>"$session_dir/probe.err" |
         sed -n 's/^first_frame_ms=\([0-9.]*\).*/\1/p') || true
    if [[ -z $ms ]]; then
        echo "$label: run failed:" >&2
        tail -n 5 "$session_dir/probe.err" >&2
        exit 1
    fi
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$session_dir/time.txt")
    printf '  %-17s first frame %7.1f ms   peak RSS %6.1f MiB\n' "$label" "$ms" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
    times[$label]+="$ms "
    sizes[$label]+="$kb "
}

echo "start-up against a minimal Qt window with the same photograph, Xvfb $DISPLAY (openbox), $runs runs each"
# The three starts of a round go in a turning order: a start that follows another can find the
# X server and the window manager still busy with the window that just closed, and no program
# should always be the one that follows (or always the one that does not).
run_nth() {
    case $1 in
    0) run_once lumaspruce lamps Lumaspruce "$program" ;;
    1) run_once reference photo "Lumaspruce minimal reference" "$bin_dir/minimal_reference" ;;
    2) run_once "lumaspruce photo" photo Lumaspruce "$program" ;;
    esac
}
for i in $(seq "$runs"); do
    echo "round $i"
    for k in 0 1 2; do
        run_nth $(((i + k) % 3))
    done
done

med_ms() { local -a v; read -r -a v <<<"${times[$1]}"; median "${v[@]}"; }
med_kb() { local -a v; read -r -a v <<<"${sizes[$1]}"; median "${v[@]}"; }
echo
echo "medians of $runs runs"
for label in lumaspruce "lumaspruce photo" reference; do
    printf '  %-17s first frame %7.1f ms   peak RSS %6.1f MiB\n' "$label" "$(med_ms "$label")" \
        "$(awk -v k="$(med_kb "$label")" 'BEGIN { print k / 1024 }')"
done
awk -v p="$(med_ms lumaspruce)" -v pp="$(med_ms 'lumaspruce photo')" -v r="$(med_ms reference)" \
    -v pk="$(med_kb lumaspruce)" -v rk="$(med_kb reference)" 'BEGIN {
    printf "start-up: lumaspruce / reference = %.2f (photo frame: %.2f); goal <= 1.15: %s\n", p / r, pp / r, (p <= 1.15 * r) ? "met" : "NOT met"
    printf "peak RSS: lumaspruce / reference = %.2f, difference %+.1f MiB; goal <= +8 MiB: %s\n", pk / rk, (pk - rk) / 1024, (pk - rk <= 8192) ? "met" : "NOT met"
}'
