#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Ending Lumaspruce during a run, every way it can end: on a private Xvfb with openbox, the
# program starts with empty home, XDG and temporary directories of its own and an empty working
# directory; the test sets the slider to 20 ms a tick (Home), clicks Random and Automatically,
# lets the run go for a second and ends it. The endings, one start each:
#   - alt+F4 (openbox turns it into WM_DELETE_WINDOW), with a session bus of the test's own as a
#     desktop has one;
#   - SIGTERM, SIGINT and SIGHUP (a service manager, Ctrl+C in a terminal, a session logging
#     out), with that bus;
#   - alt+F4 without any session bus and without XDG_RUNTIME_DIR (xvfb-run, ssh -X), on a
#     machine where dbus-x11 would launch a bus for the display.
# Each time:
#   - the process has ended within the bound of the key or signal being sent (polled every
#     millisecond);
#   - its exit code is 0; after a signal it has printed nothing;
#   - nothing is left in any of those directories: no file, directory or link. Sockets in
#     XDG_RUNTIME_DIR, which Qt may create, are listed but allowed;
#   - without a session bus, no process started for the program outlives it (dbus-launch and
#     its dbus-daemon would stay until the X server ends).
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
for tool in Xvfb openbox xdotool xwininfo xprop import dbus-daemon dbus-launch; do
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
read -r -a slider_area <<<"$(layout_get slider)"
read -r -a lamp_area <<<"$(layout_lamps_box)"
read -r shape1_x shape1_y <<<"$(control_centre Shape1)"

# The desktop's session bus. It listens on an abstract socket: it writes no file either.
session_desktop_bus

mkfifo "$session_dir/never"
exec {never}<>"$session_dir/never"   # read -t on it sleeps a millisecond without starting a process
usec() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }   # microseconds, without a process

# The processes whose environment holds this home folder: the program's, and any it started.
processes_of() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        grep -qzx "HOME=$1" "$environ" 2>/dev/null && { environ=${environ#/proc/}; echo "${environ%/environ}"; }
    done
    return 0
}

# end_during_run ENDING BUS: one start of the program, ended during a 20 ms run by ENDING
# (close: alt+F4; TERM, INT, HUP: that signal), with the session bus (bus) or without any
# session bus and XDG_RUNTIME_DIR (none).
end_during_run() {
    local ending=$1 bus=$2 what
    if [[ $ending == close ]]; then what="alt+F4"; else what="SIG$ending"; fi
    [[ $bus == none ]] && what="$what without a session bus"

    # The program's own directories, all empty.
    local fresh=$session_dir/fresh-$ending-$bus dir
    local dirs=(home config cache data runtime tmp cwd)
    mkdir -p "$fresh"/{home,config,cache,data,tmp,cwd}
    mkdir -m 0700 "$fresh/runtime"
    local -a unset_env=() session_env=(DBUS_SESSION_BUS_ADDRESS="$session_bus_address" XDG_RUNTIME_DIR="$fresh/runtime")
    [[ $bus == none ]] && unset_env=(-u XDG_RUNTIME_DIR) session_env=()

    # The signals come as from a terminal or a service manager: not ignored, as SIGINT is in a
    # background job of a shell.
    (
        cd "$fresh/cwd" || exit 127
        exec env -u XAUTHORITY -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u WAYLAND_DISPLAY "${unset_env[@]}" \
            HOME="$fresh/home" XDG_CONFIG_HOME="$fresh/config" XDG_CACHE_HOME="$fresh/cache" \
            XDG_DATA_HOME="$fresh/data" TMPDIR="$fresh/tmp" QT_QPA_PLATFORM=xcb "${session_env[@]}" \
            env --default-signal=INT,TERM,HUP "$program"
    ) >"$session_dir/program.out" 2>"$session_dir/program.err" &
    app_pid=$!
    session_track "$app_pid"
    local started window
    started=$(now_ms)
    show_log() { cat "$session_dir/program.out" "$session_dir/program.err" | note; }

    if ! window=$(find_window Lumaspruce 30000 "$app_pid"); then
        not_ok "$what: the program shows its window (none after $(($(now_ms) - started)) ms)"
        show_log
        return
    fi
    if ! wait_until 30000 window_managed "$window"; then
        not_ok "$what: openbox manages the program's window"
        return
    fi
    read -r origin_x origin_y <<<"$(client_origin "$window")"
    # signature LEFT TOP WIDTH HEIGHT: a hash of a client rectangle on the screen.
    signature() { import -window root -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" +repage -format '%#' info:- 2>/dev/null; }
    shape1_colour() { import -window root -depth 8 -format "%[hex:p{$((origin_x + shape1_x)),$((origin_y + shape1_y))}]" info:- 2>/dev/null; }
    until [[ $(shape1_colour) == @(FF0000|00FF00) ]]; do
        if (($(now_ms) - started > 30000)); then
            not_ok "$what: the first frame shows lit lamps"
            return
        fi
        sleep 0.05
    done

    # The run at 20 ms a tick.
    local slider_before slider_moved=false lamps_before
    slider_before=$(signature "${slider_area[@]}")
    xdo windowactivate --sync "$window" key Home
    for _ in $(seq 30); do
        [[ $(signature "${slider_area[@]}") != "$slider_before" ]] && { slider_moved=true; break; }
        sleep 0.1
    done
    click_control "$window" Random
    click_control "$window" Automatically
    lamps_before=$(signature "${lamp_area[@]}")
    sleep 0.2
    if $slider_moved && [[ $(signature "${lamp_area[@]}") != "$lamps_before" ]]; then
        ok "$what: before the end the slider is at its fastest position and the Random run is going"
    else
        not_ok "$what: before the end the slider is at its fastest position (moved: $slider_moved) and the Random run is going"
    fi
    sleep 0.8

    # The end. For alt+F4 the window has the focus before the clock starts, so the time measured
    # is the close itself: xdotool sending the key, openbox's WM_DELETE_WINDOW, and the program
    # ending.
    [[ $ending == close ]] && xdo windowactivate --sync "$window"
    if ! process_alive "$app_pid"; then
        not_ok "$what: the program is still running when it is to be ended"
        show_log
        return
    fi
    local sent key_pid key_done='' gone='' now t key_stat key_ms close_ms
    sent=$(usec)
    if [[ $ending == close ]]; then
        timeout 10 xdotool key --delay 0 alt+F4 &
        key_pid=$!
    else
        kill -s "$ending" "$app_pid"
        key_done=$sent
    fi
    now=$sent
    while ((now - sent < 5000000)); do
        t=$EPOCHREALTIME now=${t/[.,]/}
        if [[ -z $key_done ]]; then
            read -r key_stat 2>/dev/null <"/proc/$key_pid/stat" || key_stat=''
            [[ -z $key_stat || $key_stat == *") Z "* ]] && key_done=$now
        fi
        if ! process_alive "$app_pid"; then gone=$now; break; fi
        read -r -t 0.001 -u "$never" _ || true
    done
    [[ -n ${key_pid:-} ]] && { wait "$key_pid" || true; }
    [[ -n $key_done ]] || key_done=$(usec)
    key_ms=$(awk -v d=$((key_done - sent)) 'BEGIN { printf "%.1f", d / 1000 }')
    if [[ -z $gone ]]; then
        not_ok "$what during a run: the program ends within $close_bound_ms ms (still running after 5 s)"
        show_log
        return
    fi
    close_ms=$(awk -v d=$((gone - sent)) 'BEGIN { printf "%.1f", d / 1000 }')
    local timing="gone after $close_ms ms"
    [[ $ending == close ]] && timing="$timing; xdotool took $key_ms ms"
    if awk -v c="$close_ms" -v b="$close_bound_ms" 'BEGIN { exit !(c <= b) }'; then
        ok "$what during a run: the program ends within $close_bound_ms ms ($timing)"
    else
        not_ok "$what during a run: the program ends within $close_bound_ms ms ($timing)"
    fi
    local exit_code=0
    wait "$app_pid" || exit_code=$?
    if ((exit_code == 0)); then
        ok "$what during a run: exit code 0"
    else
        not_ok "$what during a run: exit code 0 (got $exit_code)"
        show_log
    fi
    if [[ $ending != close ]]; then
        if [[ ! -s $session_dir/program.out && ! -s $session_dir/program.err ]]; then
            ok "$what during a run: nothing printed"
        else
            not_ok "$what during a run: nothing printed"
            show_log
        fi
    fi

    # Nothing written, nothing left running.
    for dir in "${dirs[@]}"; do
        local left sockets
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
            ok "$what: nothing left in the $dir directory"
        else
            not_ok "$what: nothing left in the $dir directory; found: $(tr '\n' ';' <<<"$left" | sed 's/;$//; s/;/; /g')"
        fi
    done
    if [[ $bus == none ]]; then
        local stayed pid
        stayed=$(processes_of "$fresh/home")
        if [[ -z $stayed ]]; then
            ok "$what: no process of the program's is left running"
        else
            not_ok "$what: no process of the program's is left running; found: $(for pid in $stayed; do tr '\0' ' ' <"/proc/$pid/cmdline"; echo; done | paste -s -d ';')"
            for pid in $stayed; do session_track "$pid"; done   # they go with the session
        fi
    fi
}

for ending in close TERM INT HUP; do
    end_during_run "$ending" bus
done
end_during_run close none
finish
