#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The first frame on the screen, as the screen shows it, under a compositing window manager
# (xfwm4, mutter --x11), which shows the window once its first frame is on it, or one that
# does not composite (openbox, icewm, fluxbox), which shows it as it maps it: launched several
# times, the window never appears unpainted, its title bar around a client area with nothing
# in it yet (what lay beneath, or black), and the first frame with the lamps shows a whole
# network, no white lamp. The screen gets a background of its own, so that a window left
# unpainted cannot pass for the desktop around it.
#
# Usage: first_frame_test.sh WM lumaspruce lamp_probe root_background [LAUNCHES]
set -euo pipefail
usage='usage: first_frame_test.sh openbox|icewm|fluxbox|xfwm4|mutter lumaspruce lamp_probe root_background [launches]'
wm=${1:?$usage} program=${2:?$usage} probe=${3:?$usage} background=${4:?$usage} launches=${5:-5}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

session_start --wm "$wm"
"$background" 336699 || session_fail "cannot set the screen's background"
no_window() { [[ -z $(xdotool search --onlyvisible --name '^Lumaspruce$' 2>/dev/null) ]]; }
# screen_at X Y: the colour the screen shows there, RRGGBB.
screen_at() { import -window root -depth 8 -format "%[hex:p{$1,$2}]" info:- 2>/dev/null; }
# shows_other X Y COLOUR: the screen shows another colour there.
shows_other() { [[ $(screen_at "$1" "$2") != "$3" ]]; }
# The window manager draws the desktop a moment after it has taken over the screen.
wait_until 20000 shows_other 640 4 000000 || session_fail "$wm does not draw the desktop"

for launch in $(seq "$launches"); do
    # The probe looks first, before the window is made; then the program starts.
    "$probe" --first --unpainted --timeout-ms 20000 >"$session_dir/probe.out" 2>"$session_dir/probe.err" &
    probe_pid=$!
    session_track "$probe_pid"
    looking() { grep -q 'first look' "$session_dir/probe.err" || { process_alive "$probe_pid" || return 2; return 1; }; }
    wait_until 20000 looking || session_fail "the probe did not look at the screen" "$session_dir/probe.err"
    "$program" >"$session_dir/program.log" 2>&1 &
    pid=$!
    session_track "$pid"
    status=0
    wait "$probe_pid" || status=$?
    seen=$(cat "$session_dir/probe.out")
    lamps=$(sed -n 's/.*lamps=\([GRW]*\).*/\1/p' <<<"$seen")
    unpainted=$(sed -n 's/.*unpainted=\([0-9]*\).*/\1/p' <<<"$seen")
    echo "# launch $launch: ${seen:-$(cat "$session_dir/probe.err")}"
    check "launch $launch: the window shows its lamps" test "$status" -eq 0 -a ${#lamps} -eq 100
    check "launch $launch: no frame of the window before its first paint (${unpainted:-?} seen)" \
        test "${unpainted:-1}" -eq 0
    check "launch $launch: the first frame shows a whole network, no white lamp" test -n "$lamps" -a "${lamps//[GR]/}" = ''
    # The next launch is looked at on a screen without this one's window: a compositor shows
    # a window's last frame a moment after the window has gone.
    read -r x y <<<"$(sed -n 's/.*origin=\(-*[0-9]*\),\(-*[0-9]*\).*/\1 \2/p' <<<"$seen")"
    [[ -n ${x:-} ]] && shown=$(screen_at $((x + 500)) $((y + 400)))
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wait_until 10000 no_window || session_fail "the window stayed on the screen after the program ended"
    if [[ -n ${x:-} ]]; then
        wait_until 10000 shows_other $((x + 500)) $((y + 400)) "$shown" ||
            session_fail "the screen still shows the window after the program ended"
    fi
done
finish
