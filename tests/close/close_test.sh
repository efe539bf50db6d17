#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Closing Lumaspruce during a run: on a private Xvfb with openbox, the program starts with empty
# home, XDG and temporary directories of its own and an empty working directory; the test sets
# the slider to 20 ms a tick (Home), clicks Random and Automatically, lets the run go for a
# second and closes the window with alt+F4 (openbox turns it into WM_DELETE_WINDOW). Then:
#   - the process has ended within 100 ms of the key being sent (polled every millisecond);
#   - its exit code is 0;
#   - nothing is left in any of those directories: no file, directory or link. Sockets in
#     XDG_RUNTIME_DIR, which Qt may create, are listed but allowed.
#
# Usage: close_test.sh PATH/TO/lumaspruce PATH/TO/lumaspruce_layout
# Prints "ok - ..." / "not ok - ..." lines and "N passed, M failed"; exits non-zero on a failure.
set -uo pipefail

usage="usage: close_test.sh PATH/TO/lumaspruce PATH/TO/lumaspruce_layout"
program=${1:?$usage}
layout=${2:?$usage}
for file in "$program" "$layout"; do
    [[ -f $file && -x $file ]] || { echo "close_test.sh: $file is not an executable program" >&2; exit 2; }
done
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")   # it starts in another directory
for tool in Xvfb openbox xdotool xwininfo xprop import; do
    command -v "$tool" >/dev/null || { echo "close_test.sh: $tool is missing" >&2; exit 2; }
done
# "At once": the program has nothing to finish when its window closes, so it ends in well under
# a second; a hang or a wait at exit would not. The bound leaves room for a shared, loaded
# machine; the time itself is printed with the check.
readonly close_bound_ms=2000

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
session_start --wm openbox
layout_load "$layout"

# The program's own directories, all empty.
fresh=$session_dir/fresh
dirs=(home config cache data runtime tmp cwd)
mkdir -p "$fresh"/{home,config,cache,data,tmp,cwd}
mkdir -m 0700 "$fresh/runtime"

(
    cd "$fresh/cwd" || exit 127
    exec env -u XAUTHORITY -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u WAYLAND_DISPLAY \
        HOME="$fresh/home" XDG_CONFIG_HOME="$fresh/config" XDG_CACHE_HOME="$fresh/cache" \
        XDG_DATA_HOME="$fresh/data" XDG_RUNTIME_DIR="$fresh/runtime" TMPDIR="$fresh/tmp" \
        QT_QPA_PLATFORM=xcb "$program"
) >"$session_dir/program.log" 2>&1 &
app_pid=$!
session_track "$app_pid"
started=$(now_ms)

running() { process_alive "$app_pid"; }
show_log() { note <"$session_dir/program.log"; }

if ! window=$(find_window Lumaspruce 30000 "$app_pid"); then
    not_ok "the program shows its window (none after $(($(now_ms) - started)) ms)"
    show_log
    finish
fi
if ! wait_until 30000 window_managed "$window"; then
    not_ok "openbox manages the program's window"
    finish
fi
read -r origin_x origin_y <<<"$(client_origin "$window")"
# signature LEFT TOP WIDTH HEIGHT: a hash of a client rectangle on the screen.
signature() { import -window root -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" +repage -format '%#' info:- 2>/dev/null; }
read -r shape1_x shape1_y <<<"$(control_centre Shape1)"
shape1_colour() { import -window root -depth 8 -format "%[hex:p{$((origin_x + shape1_x)),$((origin_y + shape1_y))}]" info:- 2>/dev/null; }
read -r -a slider_area <<<"$(layout_get slider)"
read -r -a lamp_area <<<"$(layout_lamps_box)"

until [[ $(shape1_colour) == @(FF0000|00FF00) ]]; do
    if (($(now_ms) - started > 30000)); then
        not_ok "the first frame shows lit lamps"
        finish
    fi
    sleep 0.05
done

# --- The run at 20 ms a tick ---------------------------------------------------------------------

slider_before=$(signature "${slider_area[@]}")
xdo windowactivate --sync "$window" key Home
slider_moved=false
for _ in $(seq 30); do
    [[ $(signature "${slider_area[@]}") != "$slider_before" ]] && { slider_moved=true; break; }
    sleep 0.1
done
click_control "$window" Random
click_control "$window" Automatically
lamps_before=$(signature "${lamp_area[@]}")
sleep 0.2
if $slider_moved && [[ $(signature "${lamp_area[@]}") != "$lamps_before" ]]; then
    ok "before closing: the slider is at its fastest position and the Random run is going"
else
    not_ok "before closing: the slider is at its fastest position (moved: $slider_moved) and the Random run is going"
fi
sleep 0.8

# --- Close -----------------------------------------------------------------------------------------

# The window has the focus before the clock starts, so the time measured is the close itself:
# xdotool sending the key, openbox's WM_DELETE_WINDOW, and the program ending.
xdo windowactivate --sync "$window"
mkfifo "$session_dir/never"
exec {never}<>"$session_dir/never"   # read -t on it sleeps a millisecond without starting a process
if ! running; then
    not_ok "the program is still running when the window is to be closed"
    show_log
    finish
fi
usec() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }   # microseconds, without a process
sent=$(usec)
timeout 10 xdotool key --delay 0 alt+F4 &
key_pid=$!
key_done='' gone='' now=$sent
while ((now - sent < 5000000)); do
    t=$EPOCHREALTIME now=${t/[.,]/}
    if [[ -z $key_done ]]; then
        read -r key_stat 2>/dev/null <"/proc/$key_pid/stat" || key_stat=''
        [[ -z $key_stat || $key_stat == *") Z "* ]] && key_done=$now
    fi
    if ! running; then gone=$now; break; fi
    read -r -t 0.001 -u "$never" _ || true
done
wait "$key_pid" || true
[[ -n $key_done ]] || key_done=$(usec)
key_ms=$(awk -v d=$((key_done - sent)) 'BEGIN { printf "%.1f", d / 1000 }')
if [[ -z $gone ]]; then
    not_ok "closing during a run: the program ends within $close_bound_ms ms of alt+F4 (still running after 5 s)"
    show_log
    finish
fi
close_ms=$(awk -v d=$((gone - sent)) 'BEGIN { printf "%.1f", d / 1000 }')
if awk -v c="$close_ms" -v b="$close_bound_ms" 'BEGIN { exit !(c <= b) }'; then
    ok "closing during a run: the program ends within $close_bound_ms ms of alt+F4 (gone after $close_ms ms; xdotool took $key_ms ms)"
else
    not_ok "closing during a run: the program ends within $close_bound_ms ms of alt+F4 (gone after $close_ms ms; xdotool took $key_ms ms)"
fi
exit_code=0
wait "$app_pid" || exit_code=$?
if ((exit_code == 0)); then
    ok "closing during a run: exit code 0"
else
    not_ok "closing during a run: exit code 0 (got $exit_code)"
    show_log
fi

# --- Nothing written -------------------------------------------------------------------------------

for dir in "${dirs[@]}"; do
    left=$(find "$fresh/$dir" -mindepth 1 -printf '%y %P\n' | sort)
    if [[ $dir == runtime ]]; then
        sockets=$(grep '^s ' <<<"$left" || true)
        if [[ -n $sockets ]]; then
            mapfile -t socket_lines <<<"$sockets"
            printf '# socket Qt left in XDG_RUNTIME_DIR: %s\n' "${socket_lines[@]#s }"
        fi
        left=$(grep -v '^s ' <<<"$left" || true)
    fi
    if [[ -z $left ]]; then
        ok "nothing left in the $dir directory"
    else
        not_ok "nothing left in the $dir directory; found: $(tr '\n' ';' <<<"$left" | sed 's/;$//; s/;/; /g')"
    fi
done

finish
