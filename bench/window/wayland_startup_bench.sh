#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Start-up on Wayland: time from launching the program to the first frame that shows its lamps
# red and green, on weston (its X11 backend inside Xvfb), beside the plain Qt window that only
# shows the photograph (minimal_reference) on the same compositor. Runs alternate between the
# two; medians and ranges are reported, and the ratio of the medians.
#
#   bench/window/wayland_startup_bench.sh [runs] [build folder]   (defaults: 7, build)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runs=${1:-7}
build=${2:-$here/../../build}
program=$build/ui/lumaspruce
reference=$build/bench/soak/minimal_reference
probe=$build/harness/lamp_probe
for file in "$program" "$reference" "$probe"; do
    [[ -x $file ]] || { echo "missing $file: build it first" >&2; exit 1; }
done

# shellcheck source=SCRIPTDIR/../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
session_start --wayland weston --screen 1280x1024

# first_frame_ms COMMAND PROBE_OPTIONS...: launch to the first frame the probe accepts, or
# nothing when no frame reached the screen within 10 s. (weston's X11 backend now and then
# leaves a composited frame off the X screen until its next input event; such a launch says
# nothing about start-up and is run again.)
first_frame_ms() {
    local command=$1 started seen pid
    shift
    started=$(now_ms)
    "$command" >/dev/null 2>&1 &
    pid=$!
    seen=$("$probe" --first --timeout-ms 10000 --interval-ms 2 "$@" 2>/dev/null) || seen=''
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [[ -n $seen ]] || return 0
    seen=${seen#at_ms=}
    echo $((${seen%% *} - started))
}

# measure ARRAY COMMAND PROBE_OPTIONS...: one launch's figure appended to ARRAY, retried on a stall.
stalls=0
measure() {
    local -n figures=$1
    local ms tries
    shift
    for ((tries = 0; tries < 5; tries++)); do
        ms=$(first_frame_ms "$@")
        [[ -n $ms ]] && { figures+=("$ms"); return; }
        stalls=$((stalls + 1))
    done
    echo "no frame of $1 reached the screen in 5 launches" >&2
    exit 1
}

program_ms=() reference_ms=()
for ((run = 1; run <= runs; run++)); do
    measure reference_ms "$reference" --photo
    measure program_ms "$program" --coloured
done
range() { printf '%s\n' "$@" | sort -n | sed -n '1p;$p' | paste -sd-; }
p=$(median "${program_ms[@]}") r=$(median "${reference_ms[@]}")
echo "wayland first coloured frame: program median ${p} ms (range $(range "${program_ms[@]}")),"
echo "    photograph-only Qt window median ${r} ms (range $(range "${reference_ms[@]}")), $runs runs each" \
    "($stalls launches run again: no frame reached the X screen)"
awk -v p="$p" -v r="$r" 'BEGIN { printf "ratio %.2fx (reference 1.20x or less)\n", p / r }'
