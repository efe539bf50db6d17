#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Start-up benchmark: time from launching the program to its first frame with coloured lamps,
# and its peak resident memory, on a private Xvfb with openbox. Five runs each; medians are
# reported. The plain Qt Widgets window of run_reference (same photograph, one widget per
# lamp) is measured the same way for comparison.
#
#   bench/window/startup_bench.sh [program]   (default: build/ui/lumaspruce)
#
# first_frame_probe comes from $BENCH_BIN_DIR (default: build/bench/window). Peak memory is
# GNU time's "Maximum resident set size" over start-up plus half a second of idling.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=${1:-$here/../../build/ui/lumaspruce}
bin_dir=${BENCH_BIN_DIR:-$here/../../build/bench/window}
runs=5
for file in "$program" "$bin_dir/first_frame_probe" "$bin_dir/run_reference"; do
    [[ -x $file ]] || { echo "missing $file: build it first" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time) is needed: apt-get install time" >&2; exit 1; }

# shellcheck source=SCRIPTDIR/../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
session_start --wm openbox

# measure LABEL TITLE command... : runs the command $runs times, prints each run and the medians.
measure() {
    local label=$1 title=$2 i ms kb
    shift 2
    local times=() sizes=()
    for i in $(seq "$runs"); do
        ms=$("$bin_dir/first_frame_probe" --name "$title" -- /usr/bin/time -v -o "$session_dir/time.txt" "$@" \
             2>"$session_dir/probe.err" | sed -n 's/^first_frame_ms=//p') || true
        if [[ -z $ms ]]; then
            echo "$label run $i failed:" >&2
            tail -n 5 "$session_dir/probe.err" >&2
            exit 1
        fi
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$session_dir/time.txt")
        printf '  %-10s run %d: first frame %7.1f ms   peak RSS %6.1f MiB\n' "$label" "$i" "$ms" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
        times+=("$ms")
        sizes+=("$kb")
    done
    printf '%-10s median: first frame %7.1f ms   peak RSS %6.1f MiB\n\n' "$label" \
        "$(median "${times[@]}")" "$(median "${sizes[@]}" | awk '{ print $1 / 1024 }')"
}

echo "start-up benchmark on Xvfb $DISPLAY (openbox), $runs runs each"
measure lumaspruce Lumaspruce "$program"
measure reference "Lumaspruce reference" "$bin_dir/run_reference" 60
