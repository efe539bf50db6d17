#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Soak run of the real program: on a private Xvfb with openbox it sets the slider to its fastest
# position (Home, 20 ms a tick), runs Random mode with Automatically for the given time, then
# clicks the Hopefield item and lets the run sweep the network for the same time. Meanwhile it
# samples the program's resident memory (VmRSS) and CPU time, and prints a table and, per phase,
# the growth from the first sample after warm-up to the last sample, and the largest sample,
# beside the memory the program had right after start-up. Then it closes the window.
#
#   bench/soak/soak.sh [minutes]   (per phase, default 10; fractions such as 0.5 are fine)
#
# Samples every 5 s, every second when a phase is shorter than a minute. Warm-up is the first
# quarter of a phase, at most 30 s. The program is build/ui/lumaspruce unless
# $LUMASPRUCE_PROGRAM names another; the places of its controls come from lumaspruce_layout in
# the same build (tools/ beside ui/) unless $LUMASPRUCE_LAYOUT names another. Exits non-zero
# when the program could not be driven or died during the run.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=${LUMASPRUCE_PROGRAM:-$here/../../build/ui/lumaspruce}
layout=${LUMASPRUCE_LAYOUT:-$(dirname "$program")/../tools/lumaspruce_layout}
minutes=${1:-10}
if ! awk -v m="$minutes" 'BEGIN { exit !(m ~ /^[0-9]*\.?[0-9]+$/ && m > 0) }'; then
    echo "usage: soak.sh [minutes]   (minutes per phase, > 0)" >&2
    exit 2
fi
for file in "$program" "$layout"; do
    [[ -x $file ]] || { echo "missing $file: build it first" >&2; exit 1; }
done
for tool in Xvfb openbox xdotool xwininfo xprop import; do
    command -v "$tool" >/dev/null || { echo "soak.sh: $tool is missing" >&2; exit 1; }
done

phase_ms=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60000 }')
if ((phase_ms < 60000)); then interval_ms=1000; else interval_ms=5000; fi
warmup_ms=$((phase_ms / 4 < 30000 ? phase_ms / 4 : 30000))
((phase_ms >= 2 * interval_ms)) || { echo "soak.sh: a phase needs at least two samples (minutes >= 0.04)" >&2; exit 2; }

# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
session_start --wm openbox
layout_load "$layout"

"$program" >"$session_dir/program.log" 2>&1 &
app_pid=$!
session_track "$app_pid"
started=$(now_ms)

alive() { process_alive "$app_pid"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }
cpu_ticks() { # user + system time, in clock ticks
    local stat
    read -r stat <"/proc/$app_pid/stat"
    stat=${stat##*) }
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
}
clock_ticks=$(getconf CLK_TCK)
died() {
    echo "the program is gone ($1); its output:" >&2
    sed 's/^/  /' "$session_dir/program.log" >&2
    exit 1
}

window=$(find_window Lumaspruce 30000 "$app_pid") || {
    alive || died "before showing its window"
    echo "no Lumaspruce window within 30 s" >&2
    exit 1
}
wait_until 30000 window_managed "$window" || { echo "openbox did not take the window in" >&2; exit 1; }
read -r origin_x origin_y <<<"$(client_origin "$window")"
# signature LEFT TOP WIDTH HEIGHT: a hash of a client rectangle on the screen.
signature() { import -window root -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" +repage -format '%#' info:- 2>/dev/null; }
read -r -a lamp_area <<<"$(layout_lamps_box)"
read -r -a mode_area <<<"$(layout_get group)"
read -r shape1_x shape1_y <<<"$(control_centre Shape1)"
shape1_colour() { import -window root -depth 8 -format "%[hex:p{$((origin_x + shape1_x)),$((origin_y + shape1_y))}]" info:- 2>/dev/null; }

# Start-up is over once the first frame shows a lit lamp; a second of idling lets it settle.
until [[ $(shape1_colour) == @(FF0000|00FF00) ]]; do
    (($(now_ms) - started < 30000)) || { echo "the first frame did not show lit lamps within 30 s" >&2; exit 1; }
    sleep 0.05
done
sleep 1
startup_kb=$(rss_kb)

xdo windowactivate --sync "$window" key Home
sleep 0.2
click_control "$window" Random
click_control "$window" Automatically
sleep 0.3
# At 20 ms a tick Random mode shows a new network at every look.
before=$(signature "${lamp_area[@]}")
sleep 0.3
[[ $(signature "${lamp_area[@]}") != "$before" ]] || { echo "the Random run did not start: the lamps stay put" >&2; exit 1; }

printf 'soak of %s on Xvfb %s (openbox): %s min per phase, slider at 1 (20 ms a tick), a sample every %d s, warm-up %d s\n' \
    "$program" "$DISPLAY" "$minutes" $((interval_ms / 1000)) $((warmup_ms / 1000))
printf 'reference: VmRSS right after start-up (first frame, before the run) %.1f MiB\n\n' "$(awk -v k="$startup_kb" 'BEGIN { print k / 1024 }')"
printf '%-10s %8s %12s %10s\n' phase 't (s)' 'VmRSS (MiB)' 'CPU (%)'

summaries=()
# run_phase NAME: samples for one phase and adds its summary line.
run_phase() {
    local name=$1 phase_start now next kb cpu last_cpu last_ms first_kb='' max_kb=0 last_kb=0 samples=0 cpu0 percent
    phase_start=$(now_ms)
    cpu0=$(cpu_ticks)
    last_cpu=$cpu0 last_ms=$phase_start
    next=$((phase_start + interval_ms))
    while ((next <= phase_start + phase_ms)); do
        now=$(now_ms)
        ((next > now)) && sleep "$(awk -v d=$((next - now)) 'BEGIN { print d / 1000 }')"
        alive || died "during the $name phase"
        kb=$(rss_kb) cpu=$(cpu_ticks) now=$(now_ms)
        percent=$(awk -v c=$((cpu - last_cpu)) -v t=$((now - last_ms)) -v hz="$clock_ticks" 'BEGIN { printf "%.0f", 100 * c / hz / (t / 1000) }')
        last_cpu=$cpu last_ms=$now
        printf '%-10s %8.0f %12.1f %10s\n' "$name" "$(awk -v t=$((now - phase_start)) 'BEGIN { print t / 1000 }')" \
            "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$percent"
        samples=$((samples + 1))
        [[ -z $first_kb ]] && ((next - phase_start >= warmup_ms)) && first_kb=$kb
        ((kb > max_kb)) && max_kb=$kb
        last_kb=$kb
        next=$((next + interval_ms))
    done
    summaries+=("$(awk -v n="$name" -v s="$samples" -v f="$first_kb" -v l="$last_kb" -v m="$max_kb" -v r="$startup_kb" \
        -v c=$(($(cpu_ticks) - cpu0)) -v hz="$clock_ticks" -v ms="$phase_ms" 'BEGIN {
        printf "%-10s %3d samples: after warm-up %6.1f MiB, last %6.1f MiB, growth %+7.1f MiB (%+.0f KiB), max %6.1f MiB (start-up +%.1f MiB), CPU %.0f%%",
            n, s, f / 1024, l / 1024, (l - f) / 1024, l - f, m / 1024, (m - r) / 1024, 100 * c / hz / (ms / 1000) }')")
}

run_phase Random
mode_before=$(signature "${mode_area[@]}")
click_control "$window" Hopefield   # the running timer sweeps from the next tick on
sleep 0.3
[[ $(signature "${mode_area[@]}") != "$mode_before" ]] || { echo "the Hopefield item did not take the click" >&2; exit 1; }
run_phase Hopefield

echo
printf 'start-up   VmRSS %.1f MiB (reference)\n' "$(awk -v k="$startup_kb" 'BEGIN { print k / 1024 }')"
printf '%s\n' "${summaries[@]}"

xdo windowactivate --sync "$window" key alt+F4
closed=$(now_ms)
while alive && (($(now_ms) - closed < 5000)); do sleep 0.01; done
if alive; then
    echo "the program did not end within 5 s of alt+F4" >&2
    exit 1
fi
code=0
wait "$app_pid" || code=$?
echo "closed with alt+F4: exit code $code after $(($(now_ms) - closed)) ms"
((code == 0))
