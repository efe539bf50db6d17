#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Where the window cannot be shown, or stops existing: no display to reach gives one line on
# stderr and exit status 1 (never Qt's abort); a window destroyed by another client ends the
# program with status 0, as a close does; Qt's platform fallback lists keep working.
#
# Usage: display_loss_test.sh PATH/TO/lumaspruce
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: display_loss_test.sh PATH/TO/lumaspruce}
# shellcheck source=../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

# An X display number that no server holds.
absent=89
while [[ -e /tmp/.X11-unix/X$absent || -e /tmp/.X$absent-lock ]]; do absent=$((absent + 1)); done

# fails_cleanly DESCRIPTION ENV...: the program, run with this environment, prints one line that
# names itself and exits with status 1.
fails_cleanly() {
    local description=$1 status=0
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$session_dir/runtime" "$@" \
        timeout 30 "$program" >"$session_dir/out" 2>"$session_dir/err" </dev/null || status=$?
    local lines
    lines=$(wc -l <"$session_dir/err")
    if [[ $status -eq 1 && $lines -eq 1 ]] && grep -q '^lumaspruce: no display' "$session_dir/err" &&
        [[ ! -s $session_dir/out ]]; then
        ok "$description: one line and exit status 1"
    else
        not_ok "$description: one line and exit status 1 (got status $status, $lines lines)"
        note <"$session_dir/err"
    fi
}
mkdir -m 0700 -p "$session_dir/runtime"
fails_cleanly "no DISPLAY"
fails_cleanly "DISPLAY=:$absent, where no server is" DISPLAY=":$absent"
fails_cleanly "a missing Wayland socket" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=lumaspruce-missing
fails_cleanly "an unknown Qt platform" QT_QPA_PLATFORM=no-such-platform DISPLAY=":$absent"
fails_cleanly "a fallback list where neither platform is there" "QT_QPA_PLATFORM=wayland;xcb" \
    WAYLAND_DISPLAY=lumaspruce-missing DISPLAY=":$absent"

session_start --wm openbox

# Qt's fallback list: no Wayland socket, so the program comes up on X11.
QT_QPA_PLATFORM="wayland;xcb" WAYLAND_DISPLAY=lumaspruce-missing "$program" >"$session_dir/program.log" 2>&1 &
app_pid=$!
session_track "$app_pid"
if window=$(find_window Lumaspruce 30000); then
    ok "with QT_QPA_PLATFORM=\"wayland;xcb\" and no Wayland socket the window shows on X11"
else
    not_ok "with QT_QPA_PLATFORM=\"wayland;xcb\" and no Wayland socket the window shows on X11"
    note <"$session_dir/program.log"
    finish
fi

# Another client destroys the window.
timeout 10 xdotool windowclose "$window"
if wait_until 10000 eval '! process_alive "$app_pid"'; then
    status=0
    wait "$app_pid" || status=$?
    check "a window destroyed by another client ends the program with status 0 (got $status)" test "$status" -eq 0
else
    not_ok "a window destroyed by another client ends the program (still running after 10 s)"
fi
finish
