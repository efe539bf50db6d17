# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Sourced by every test and benchmark that needs a real display. It starts a private Xvfb on a
# display the server picks itself, optionally a window manager, optionally a Wayland
# compositor (weston on its X11 backend, whose seat is fed by the X server, so input sent with
# xdotool reaches it), and stops only what it started when the script exits.
#
#   session_start [--wm openbox|fluxbox|icewm|none] [--wayland] [--screen WxH]
#       exports DISPLAY (the X server), HOME and XDG_* folders of the session's own, and for
#       the program QT_QPA_PLATFORM (xcb, or wayland with WAYLAND_DISPLAY).
#   session_track PID      stop this process with the session (the program under test, say)
#   session_dir            the session's scratch folder (removed at the end)
#   now_ms, process_alive PID, wait_until MS COMMAND...
#   find_window TITLE MS   the X window id of the visible top-level with that title
#   client_origin WINDOW   "X Y": where the window's client area starts on the screen
#   layout_get KIND NAME   one control's line of the window's layout table (see layout_load)

session_pids=()
session_dir=$(mktemp -d "${TMPDIR:-/tmp}/lumaspruce-session.XXXXXX")

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# process_alive PID: the process has not exited (an exited child stays a zombie until waited for).
process_alive() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}

# wait_until MS COMMAND...: runs COMMAND every 20 ms until it succeeds; fails after MS ms.
wait_until() {
    local deadline=$(($(now_ms) + $1))
    shift
    until "$@"; do
        (($(now_ms) < deadline)) || return 1
        sleep 0.02
    done
}

session_track() { session_pids=("$1" "${session_pids[@]}"); }

session_stop() {
    local pid
    for pid in "${session_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${session_pids[@]}"; do
        for _ in $(seq 100); do process_alive "$pid" || break; sleep 0.02; done
        kill -KILL "$pid" 2>/dev/null || true
        { wait "$pid"; } 2>/dev/null || true
    done
    session_pids=()
    rm -rf "$session_dir"
}
trap session_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

session_fail() {
    echo "session: $1" >&2
    [[ -f ${2:-} ]] && sed 's/^/    /' "$2" >&2
    exit 2
}

wm_announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wayland_ready() { [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && grep -q 'launching.*weston-desktop-shell' "$session_dir/weston.log"; }

session_start() {
    local wm=none wayland=false screen=1280x1024
    while (($#)); do
        case $1 in
        --wm) wm=$2; shift 2 ;;
        --wayland) wayland=true; shift ;;
        --screen) screen=$2; shift 2 ;;
        *) session_fail "unknown option $1" ;;
        esac
    done

    # The session's programs keep their settings and caches here, not in the user's home.
    export HOME=$session_dir/home XDG_CONFIG_HOME=$session_dir/config XDG_CACHE_HOME=$session_dir/cache
    export XDG_DATA_HOME=$session_dir/data XDG_RUNTIME_DIR=$session_dir/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE

    # Xvfb picks a free display itself and writes its number once it accepts connections.
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$session_dir/display" 2>"$session_dir/xvfb.log" &
    session_track $!
    wait_until 20000 test -s "$session_dir/display" || session_fail "Xvfb did not start" "$session_dir/xvfb.log"
    export DISPLAY=":$(head -n1 "$session_dir/display")"

    case $wm in
    none) ;;
    openbox) openbox --sm-disable >"$session_dir/wm.log" 2>&1 & session_track $! ;;
    fluxbox) fluxbox >"$session_dir/wm.log" 2>&1 & session_track $! ;;
    icewm) icewm >"$session_dir/wm.log" 2>&1 & session_track $! ;;
    *) session_fail "unknown window manager $wm" ;;
    esac
    if [[ $wm != none ]]; then
        wait_until 20000 wm_announced || session_fail "$wm did not take over the screen" "$session_dir/wm.log"
    fi

    if $wayland; then
        local width=${screen%x*} height=${screen#*x}
        # No animations: the first frame a client commits is the first one on the screen.
        cat >"$session_dir/weston.ini" <<INI
[core]
idle-time=0
[shell]
animation=none
close-animation=none
startup-animation=none
focus-animation=none
panel-position=none
background-color=0xff808080
INI
        export WAYLAND_DISPLAY=lumaspruce-$$
        weston --backend=x11-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --width="$width" \
            --height="$height" --config="$session_dir/weston.ini" >"$session_dir/weston.log" 2>&1 &
        session_track $!
        wait_until 20000 wayland_ready || session_fail "weston did not start" "$session_dir/weston.log"
        export QT_QPA_PLATFORM=wayland
    else
        export QT_QPA_PLATFORM=xcb
    fi
}

# find_window TITLE MS: the visible top-level window with exactly this title. (Qt also creates
# an unmapped 1x1 leader window with the same name.)
find_window() {
    local window='' deadline=$(($(now_ms) + $2))
    while [[ -z $window ]] && (($(now_ms) < deadline)); do
        window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [[ -n $window ]] || sleep 0.02
    done
    [[ -n $window ]] && echo "$window"
}

# client_origin WINDOW: the absolute position of the client area's top-left pixel. (xwininfo,
# not `xdotool getwindowgeometry`, which counts the frame offset twice for reparented windows.)
client_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { if (x != "" && y != "") print x, y; else exit 1 }'
}
