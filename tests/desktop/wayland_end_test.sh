#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The program ends on a Wayland compositor, every time, during a 20 ms run: ended by SIGTERM
# (a session logging out) and by the compositor asking the window to close (Alt+F4; on KWin,
# whose shortcuts a nested KWin does not take, its scripting interface), in turns, one launch after another in one session, each at another
# moment of the run. Qt 6.4's Wayland platform could hang as it took its connection down, or
# crash: each launch must end within 5 s with status 0.
#
# Usage: wayland_end_test.sh PROGRAM LAMP_PROBE COMPOSITOR [LAUNCHES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage='usage: wayland_end_test.sh lumaspruce lamp_probe weston|mutter|gnome-shell|kwin [launches]'
program=${1:?$usage}
probe=${2:?$usage}
compositor=${3:?$usage}
launches=${4:-10}
# shellcheck source=../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

session_start --wayland "$compositor"

# close_window: the compositor asks the focused window to close, as its close button would.
close_window() {
    if [[ $compositor == kwin ]]; then
        echo 'workspace.activeClient.closeWindow();' >"$session_dir/close.js"
        local kwin=(gdbus call --session --dest org.kde.KWin --object-path /Scripting --method)
        "${kwin[@]}" org.kde.kwin.Scripting.unloadScript close >/dev/null 2>&1 || true
        "${kwin[@]}" org.kde.kwin.Scripting.loadScript "$session_dir/close.js" close >/dev/null &&
            "${kwin[@]}" org.kde.kwin.Scripting.start >/dev/null
    else
        xdo key alt+F4
    fi
}

for launch in $(seq "$launches"); do
    "$program" >"$session_dir/program.log" 2>&1 &
    pid=$!
    session_track "$pid"
    if ! shown=$("$probe" --timeout-ms 20000 2>/dev/null); then
        not_ok "launch $launch: the window shows its lamps"
        note <"$session_dir/program.log"
        finish
    fi
    # A run at the fastest speed: a click on the photograph gives the window the focus
    # (a compositor may not hand it to a new window at once), then Automatically (Alt+A) and
    # the slider's Home key.
    origin=$(sed -n 's/.*origin=\([0-9]*\),\([0-9]*\).*/\1 \2/p' <<<"$shown")
    read -r ox oy <<<"$origin"
    xdo mousemove $((ox + 300)) $((oy + 500)) click 1
    sleep 0.2
    xdo key alt+a
    sleep 0.1
    xdo key Home
    if ! "$probe" --timeout-ms 5000 --differs-from "${shown##*lamps=}" >/dev/null 2>&1; then
        not_ok "launch $launch: a run goes on"
        finish
    fi
    # Another moment of the run each time, from at once to 0.9 s into it.
    sleep "0.$((launch * 3 % 10))"
    if ((launch % 2)); then
        how=SIGTERM
        kill -TERM "$pid"
    else
        how="a close from the compositor"
        close_window
    fi
    if wait_until 5000 eval '! process_alive "$pid"'; then
        status=0
        wait "$pid" || status=$?
        check "launch $launch: $how ends the program with status 0 (got $status)" test "$status" -eq 0
    else
        not_ok "launch $launch: $how ends the program within 5 s"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    # The next launch is looked for once this window has left the screen.
    wait_until 5000 eval '! "$probe" --timeout-ms 50 >/dev/null 2>&1' || true
done
finish
