#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The program with a real screen reader during the fastest run: Orca (with speech-dispatcher)
# in a private D-Bus session, the program on Xvfb with openbox. Start-up, a "Random" run at
# 20 ms, a Tab during the run, Stop and close. Orca's own debug log then says what it spoke
# and when, and whether its event queue ever overflowed ("DELUGE").
#
# Usage: screen_reader_test.sh PATH/TO/lumaspruce PATH/TO/lumaspruce_layout [MAX_DELAY_S] [--mouse]
#   MAX_DELAY_S  the longest the focus change may take to be spoken (default 5: a flooded Orca
#                spoke it 8 to 22 s late or never, a quiet one speaks it in a quarter of a second,
#                and a machine busy with other builds has been seen to take 1.8 s)
#   --mouse      give the commands with the mouse rather than the keys (for a build without them)
# Prints TAP lines, the delay, and Orca's CPU share during the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: screen_reader_test.sh PATH/TO/lumaspruce PATH/TO/lumaspruce_layout [MAX_DELAY_S] [--mouse]}
layout=${2:?usage: screen_reader_test.sh PATH/TO/lumaspruce PATH/TO/lumaspruce_layout [MAX_DELAY_S] [--mouse]}
max_delay=${3:-5}
mouse=${4:-}
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"
layout_load "$layout"

session_start --wm openbox
# A session bus of the test's own; the AT-SPI bus and speech-dispatcher start on it as Orca asks
# for them, and end when it ends.
session_desktop_bus
export DBUS_SESSION_BUS_ADDRESS=$session_bus_address

log=$session_dir/orca.log
passed=0 failed=0
check() {
    if eval "$2"; then passed=$((passed + 1)); echo "ok - $1"; else failed=$((failed + 1)); echo "not ok - $1${3:+ ($3)}"; fi
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Orca keeps its settings in the session's home. It turns accessibility on for the desktop
# (org.a11y.Status), which is how the program learns that a screen reader listens.
session_orca "$log" "$session_dir/orca.out"
accessibility_on() { busctl --user get-property org.a11y.Bus /org/a11y/bus org.a11y.Status IsEnabled 2>/dev/null | grep -q true; }
wait_until 30000 accessibility_on || session_fail "Orca did not turn accessibility on" "$session_dir/orca.out"
sleep 2

"$program" </dev/null >"$session_dir/program.log" 2>&1 &
app=$!
session_track "$app"
window=$(find_window Lumaspruce 20000 "$app") || session_fail "no window" "$session_dir/program.log"
wait_until 10000 window_managed "$window" || session_fail "the window was not managed"
sleep 2

# Slider to 1 (Home: the slider holds the focus), mode "Random" (the start mode), Automatically.
xdo key Home
sleep 0.5
if [[ $mouse == --mouse ]]; then click_control "$window" Automatically; else xdo key alt+a; fi
sleep 3
process_alive "$orca_pid" || session_fail "Orca ended before the Tab" "$session_dir/orca.out"
start_ticks=$(cpu_ticks "$orca_pid")
start_ms=$(now_ms)
sleep 2
tab_at=$(date +%H:%M:%S.%N)
xdo key Tab
sleep 3
end_ticks=$(cpu_ticks "$orca_pid")
end_ms=$(now_ms)
if [[ $mouse == --mouse ]]; then click_control "$window" Stop; else xdo key alt+s; fi
sleep 2
# Orca first, while the program still answers it: it ends on SIGTERM once it has said so, and
# only then is its log complete. A screen reader that does not end within 20 s is stopped.
kill "$orca_pid"
if ! wait_until 20000 bash -c "! kill -0 $orca_pid 2>/dev/null"; then
    echo "# Orca did not end: killed, its log may lack its last lines"
    kill -9 "$orca_pid"
fi
wait "$orca_pid" 2>/dev/null || true
kill "$app"
wait "$app" 2>/dev/null || true

# SCREEN_READER_LOG=FILE keeps Orca's log.
[[ -z ${SCREEN_READER_LOG:-} ]] || cp "$log" "$SCREEN_READER_LOG"
cpu=$(awk -v t=$((end_ticks - start_ticks)) -v hz="$(getconf CLK_TCK)" -v ms=$((end_ms - start_ms)) \
    'BEGIN { printf "%.0f", 100 * t / hz / (ms / 1000) }')
echo "# Orca's CPU during the run: $cpu % of a core"

# What Orca speaks first after the Tab names the item the focus moved to. Orca stamps each line
# of its log with the wall clock, as the Tab's time was taken.
tab_s=$(awk -F'[:.]' '{ printf "%.6f", $1 * 3600 + $2 * 60 + $3 + ("0." $4) }' <<<"$tab_at")
spoken=$(awk -v t="$tab_s" -F' - ' '
    /SPEECH OUTPUT: .(Hopefield|Random)/ {
        split($1, a, "[:.]"); s = a[1] * 3600 + a[2] * 60 + a[3] + ("0." a[4]);
        if (s >= t) { printf "%.3f %s\n", s - t, $2; exit }
    }' "$log")
delay=${spoken%% *}
echo "# the focus change was spoken ${delay:-never} s after the Tab: ${spoken#* }"
check "the new focus is spoken within $max_delay s" \
    "[[ -n '$delay' ]] && awk -v d='$delay' -v m='$max_delay' 'BEGIN { exit !(d <= m) }'" "delay ${delay:-none}"
check "Orca's log runs to its end" "grep -q 'ORCA: Shutdown complete' '$log'"
deluges=$(grep -c 'DELUGE' "$log" || true)
check "Orca's event queue never overflowed, from start-up to exit" "[[ $deluges -eq 0 ]]" "$deluges DELUGE lines"
echo "$passed passed, $failed failed"
((failed == 0))
