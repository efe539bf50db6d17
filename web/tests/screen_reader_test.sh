#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The page with a real screen reader during the fastest run: Orca (with speech-dispatcher) in a
# private D-Bus session with its AT-SPI bus, the browser's window on Xvfb with openbox, the keys
# from the X server as a user types them. With the slider at 1, Tab to Automatically and Enter
# (a "Random" run at 20 ms), a Tab during the run (to Stop), Enter on Stop; then a second run,
# which Next ends. Orca's debug log says what it spoke and when, and whether its event queue
# ever overflowed ("DELUGE"); a listener on the AT-SPI bus records every object event the
# browser sends.
#
# Usage: screen_reader_test.sh NODE SITE_DIR [chromium|firefox] [MAX_DELAY_S]
#   NODE         Node.js, with puppeteer-core in $LUMASPRUCE_NODE_MODULES
#   SITE_DIR     the built page (build/web/site)
#   MAX_DELAY_S  the longest the focus change may take to be spoken (default 1)
# Prints TAP lines and the figures: the delay, the events a second during the run, the status
# line's changes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: screen_reader_test.sh NODE SITE_DIR [chromium|firefox] [MAX_DELAY_S]"
node=${1:?$usage}
site=${2:?$usage}
browser=${3:-chromium}
max_delay=${4:-1}
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

session_start --wm openbox
# A session bus of the test's own; the AT-SPI bus and speech-dispatcher start on it as Orca asks
# for them, and end when it ends.
session_desktop_bus
export DBUS_SESSION_BUS_ADDRESS=$session_bus_address

log=$session_dir/orca.log
events=$session_dir/events.tsv
passed=0 failed=0
check() {
    if eval "$2"; then passed=$((passed + 1)); echo "ok - $1"; else failed=$((failed + 1)); echo "not ok - $1${3:+ ($3)}"; fi
}
stamp() { date +%s.%N; }
# The wall clock as Orca stamps its log lines (HH:MM:SS.micro), as seconds since the epoch.
orca_lines() {
    awk -v day="$(date -u +%s -d "$(date -u +%F)")" -v tz="$(date +%z)" -F' - ' '
        BEGIN { off = (substr(tz, 1, 1) == "-" ? -1 : 1) * (substr(tz, 2, 2) * 3600 + substr(tz, 4, 2) * 60) }
        /^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]+ - SPEECH OUTPUT: / {
            split($1, a, "[:.]"); s = day + a[1] * 3600 + a[2] * 60 + a[3] + ("0." a[4]) - off;
            sub(/^SPEECH OUTPUT: /, "", $2); printf "%.6f\t%s\n", s, $2
        }' "$log"
}

# Orca keeps its settings in the session's home. It turns accessibility on for the desktop
# (org.a11y.Status), which is how the browser learns that a screen reader listens. Its default
# reads a page whole as it loads (Say All), which a key stops for a user; here, on a busy
# machine, Orca's reading of the hundred lamps with its debug log could still be going on as the
# test typed, and its keys waited behind it: the page is read from the focus instead.
mkdir -p "$XDG_DATA_HOME/orca"
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'SETTINGS'
{"general": {"sayAllOnLoad": false}, "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"], "sayAllOnLoad": false}}}
SETTINGS
session_orca "$log" "$session_dir/orca.out"
accessibility_on() { busctl --user get-property org.a11y.Bus /org/a11y/bus org.a11y.Status IsEnabled 2>/dev/null | grep -q true; }
wait_until 30000 accessibility_on || session_fail "Orca did not turn accessibility on" "$session_dir/orca.out"

/usr/bin/python3 -B "$here/atspi_events.py" "$events" >"$session_dir/listener.out" 2>&1 &
listener=$!
session_track "$listener"
wait_until 20000 file_says listening "$session_dir/listener.out" || session_fail "the AT-SPI listener did not start" "$session_dir/listener.out"

"$node" "$here/screen_reader_page.mjs" --browser "$browser" --site "$site" >"$session_dir/page.out" 2>&1 &
page=$!
session_track "$page"
wait_until 60000 file_says '^loaded' "$session_dir/page.out" || session_fail "the page did not open" "$session_dir/page.out"
# The browser's window, given the focus by a click on the photograph, away from the controls, as
# a user would give it (the window manager's focus alone does not make the page focused): the page
# then draws its first network.
# In the C locale (a bare machine's) Firefox cannot give its window's WM_NAME, which xdotool
# searches, the em dash of its title, and names it after itself alone.
window=$(find_window 'Lumaspruce - Chromium|(Lumaspruce — )?Mozilla Firefox' 20000 "$page") || session_fail "no browser window"
wait_until 10000 window_managed "$window" || session_fail "the browser's window was not managed"
xdo mousemove --window "$window" 60 520 click 1
wait_until 60000 file_says '^ready' "$session_dir/page.out" || session_fail "the page did not draw its first network" "$session_dir/page.out"
sleep 3

key() { xdo key "$@"; sleep 0.4; }
# The slider holds the focus: Home sets it to 1 (20 ms). Tab to the mode group, Generate, Next,
# Automatically.
key Home
key Tab
key Tab
key Tab
key Tab
run_at=$(stamp)
key Return
sleep 3
process_alive "$orca_pid" || session_fail "Orca ended before the Tab" "$session_dir/orca.out"
tab_at=$(stamp)
key Tab
sleep 3
stop_at=$(stamp)
key Return
sleep 2
key shift+Tab
run2_at=$(stamp)
key Return
sleep 2.5
key shift+Tab
next_at=$(stamp)
key Return
sleep 3
end_at=$(stamp)

# Orca first, while the browser still answers it: it ends on SIGTERM once it has said so, and
# only then is its log complete (it writes its log through a buffer). Orca handles the signal in
# Python, which runs only when something happens: a quiet page and no keys leave it waiting in
# its main loop for ever, so a Shift key each second gives it the chance. A screen reader that
# does not end within 20 s is stopped.
kill "$listener"
wait "$listener" 2>/dev/null || true
kill "$orca_pid" 2>/dev/null || echo "# Orca had ended before the end of the test"
for _ in $(seq 20); do
    process_alive "$orca_pid" || break
    xdo key shift || true
    sleep 1
done
if process_alive "$orca_pid"; then
    echo "# Orca did not end: killed, its log may lack its last lines"
    kill -9 "$orca_pid"
fi
wait "$orca_pid" 2>/dev/null || true
kill "$page"
wait "$page" 2>/dev/null || true

# SCREEN_READER_LOG=FOLDER keeps Orca's log and the events.
if [[ -n ${SCREEN_READER_LOG:-} ]]; then mkdir -p "$SCREEN_READER_LOG" && cp "$log" "$events" "$session_dir"/*.out "$SCREEN_READER_LOG"; fi
spoken=$session_dir/spoken.tsv
orca_lines >"$spoken"
between() { awk -F'\t' -v a="$1" -v b="$2" '$1 >= a && $1 < b' "${3:-$events}"; }

# The Tab: what Orca speaks first after it that names the button the focus moved to.
heard=$(between "$tab_at" "$stop_at" "$spoken" | awk -F'\t' -v t="$tab_at" '$2 ~ /^.Stop/ { printf "%.3f %s\n", $1 - t, $2; exit }')
delay=${heard%% *}
echo "# the focus change was spoken ${delay:-never} s after the Tab: ${heard#* }"
check "the new focus is spoken within $max_delay s" \
    "[[ -n '$delay' ]] && awk -v d='$delay' -v m='$max_delay' 'BEGIN { exit !(d <= m) }'" "delay ${delay:-none}"

# The run from half a second after its start until Stop: events a second, the lamps' names.
from=$(awk -v a="$run_at" 'BEGIN { printf "%.6f", a + 0.5 }')
run_events=$(between "$from" "$stop_at" | wc -l)
rate=$(awk -v n="$run_events" -v a="$from" -v b="$stop_at" 'BEGIN { printf "%.1f", n / (b - a) }')
echo "# AT-SPI object events during the run: $run_events in $(awk -v a="$from" -v b="$stop_at" 'BEGIN { printf "%.1f", b - a }') s, $rate a second; by type:"
between "$from" "$stop_at" | cut -f2 | sort | uniq -c | sort -rn | head -8 | sed 's/^/#   /'
lamp_names=$(between "$run_at" "$stop_at" | awk -F'\t' '$2 ~ /accessible-name/ && $3 ~ /^Lamp [0-9]+:/' | wc -l)
check "no lamp changes its name during the run" "[[ $lamp_names -eq 0 ]]" "$lamp_names name changes"
check "no event deluge: at most 20 events a second during the run" "awk -v r='$rate' 'BEGIN { exit !(r <= 20) }'" "$rate a second"

# The status line: the run's summaries at most once a second, its end once, as Stop came.
summaries() { between "$1" "$2" | awk -F'\t' '$2 ~ /text-changed:insert/ && $3 ~ /^[0-9]+ steps?, /' | cut -f1 | uniq; }
mapfile -t times < <(summaries "$run_at" "$stop_at")
gaps=$(printf '%s\n' "${times[@]}" | awk 'NR > 1 { printf "%.2f ", $1 - p } { p = $1 }')
echo "# the status line summed the run up ${#times[@]} times, these seconds apart: ${gaps:-none}"
# The page times its summaries a second apart on its own clock; the events reach the bus with the
# jitter of a busy machine, so a gap may look shorter by that much, but never half as short, and
# a run of N seconds has at most N + 1 of them.
seconds=$(awk -v a="$run_at" -v b="$stop_at" 'BEGIN { printf "%d", b - a }')
check "the status line sums the run up, at most once a second" \
    "(( ${#times[@]} >= 2 && ${#times[@]} <= seconds + 1 )) && ! awk -v g='$gaps' 'BEGIN { n = split(g, a, \" \"); for (i = 1; i <= n; ++i) if (a[i] < 0.5) exit 0; exit 1 }'" \
    "${#times[@]} summaries in $seconds s, gaps ${gaps:-none}"
ends=$(between "$stop_at" "$run2_at" | awk -F'\t' '$2 ~ /text-changed:insert/ && $3 ~ /^Run stopped\. [0-9]+ green/' | cut -f1 | uniq | wc -l)
check "Stop changes the status line once, saying the run stopped" "[[ $ends -eq 1 ]]" "$ends changes"
said=$(between "$stop_at" "$run2_at" "$spoken" | awk -F'\t' '$2 ~ /^.Run stopped\. [0-9]+ green/ { printf "%.3f", $1 - '"$stop_at"'; exit }')
check "Orca speaks that Stop stopped the run" "[[ -n '$said' ]]" "not spoken"
echo "# \"Run stopped.\" spoken ${said:-never} s after Stop"
said=$(between "$next_at" "$end_at" "$spoken" | awk -F'\t' '$2 ~ /^.Run stopped\. Next: / { printf "%.3f", $1 - '"$next_at"'; exit }')
check "Orca speaks that Next stopped the run" "[[ -n '$said' ]]" "not spoken"
echo "# \"Run stopped. Next:\" spoken ${said:-never} s after Next"

check "Orca's log runs to its end" "grep -q 'ORCA: Shutdown complete' '$log'"
deluges=$(grep -c 'DELUGE' "$log" || true)
check "Orca's event queue never overflowed" "[[ $deluges -eq 0 ]]" "$deluges DELUGE lines"
echo "$passed passed, $failed failed"
((failed == 0))
