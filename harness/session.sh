# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Sourced by every test and benchmark that needs a real display. It starts a private Xvfb on a
# display the server picks itself, optionally a window manager, optionally a Wayland
# compositor in a window of that X server (weston, mutter, GNOME Shell or KWin, each on its X11
# backend, whose seat is fed by the X server, so input sent with xdotool reaches it), and stops
# only what it started when the script exits. xfwm4 and mutter (`mutter --x11`) are compositing
# window managers: they draw the screen themselves.
#
#   session_start [--wm openbox|fluxbox|icewm|xfwm4|mutter|none] [--wayland weston|mutter|gnome-shell|kwin]
#                 [--screen WxH] [--depth 24|16]
#       exports DISPLAY (the X server), HOME and XDG_* folders of the session's own, and for
#       the program QT_QPA_PLATFORM (xcb, or wayland with WAYLAND_DISPLAY). The compositor's
#       output is WxH; the X screen holds its window. mutter and GNOME Shell get a private
#       session bus (GNOME Shell a private system bus too). The X screen's depth is 24
#       unless --depth says otherwise.
#   session_compositor_window  the X window that shows the compositor's output
#   session_track PID      stop this process with the session (the program under test, say)
#   session_desktop_bus    a session bus as a desktop has one (its address in session_bus_address)
#   session_orca LOG OUT   Orca, apart from any other Orca on the machine (its pid in orca_pid)
#   session_dir            the session's scratch folder (removed at the end)
#   session_xserver_pid    the X server's process id
#   now_ms, process_alive PID, wait_until MS COMMAND...
#   xdo ARGS...            xdotool, given up after 10 s
#   find_window TITLE MS [PID]  the X window id of the visible top-level with that title
#   window_managed WINDOW  the window manager has framed and placed the window
#   client_origin WINDOW   "X Y": where the window's client area starts on the screen
#   layout_load PROGRAM    reads the window's layout table from lumaspruce_layout (PROGRAM)
#   layout_get KIND [NAME] one control's line of the window's layout table (see layout_load)
#   layout_lamps, layout_lamps_box, control_centre NAME, click_control WINDOW NAME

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

# file_says PATTERN FILE: FILE has a line that PATTERN matches. FILE is written by a process
# started in the background, whose shell may not have opened it yet: a file not there yet is
# waited for (status 1) rather than an error (grep's status 2, which ends wait_until).
file_says() { [[ -e $2 ]] && grep -q "$1" "$2"; }

# wait_until MS COMMAND...: runs COMMAND every 20 ms until it succeeds; fails after MS ms, or
# at once when COMMAND returns 2 (what it waits for can no longer happen).
wait_until() {
    local deadline=$(($(now_ms) + $1)) status
    shift
    while :; do
        status=0
        "$@" || status=$?
        ((status == 0)) && return 0
        ((status != 2 && $(now_ms) < deadline)) || return 1
        sleep 0.02
    done
}

session_track() { session_pids=("$1" "${session_pids[@]}"); }

# session_desktop_bus: a session bus as a desktop starts one (`dbus-daemon --session`, its
# standard configuration, on an abstract socket, so it writes no file), ended with the session;
# its address goes into session_bus_address, exported by those who want it.
session_desktop_bus() {
    local pid
    # shellcheck disable=SC2034 # read by the scripts that start the session
    read -r session_bus_address pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -s -d ' ')
    [[ -n ${pid:-} ]] || session_fail "no session bus"
    session_track "$pid"
}

# session_orca LOG OUTPUT: starts Orca, the screen reader, with its debug log in LOG and what it
# prints in OUTPUT, and sets orca_pid to its process. Orca will not start beside another Orca of
# the same user, and `orca --replace` kills every other one, the user's own screen reader or
# another test's included. So Orca runs in a process namespace of its own, where it sees no other
# and which ends with the test. Where the system allows no namespace, it runs as it is, and then
# fails to start beside another Orca rather than ending it.
orca_launched() {
    pgrep -P "$1" >/dev/null && return 0
    process_alive "$1" || return 2
    return 1
}
session_orca() {
    local launcher
    if unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; then
        unshare --pid --fork --mount-proc --kill-child orca --debug-file="$1" >"$2" 2>&1 &
        launcher=$!
        session_track "$launcher"
        wait_until 10000 orca_launched "$launcher" || session_fail "Orca did not start" "$2"
        orca_pid=$(pgrep -P "$launcher")
    else
        orca --debug-file="$1" >"$2" 2>&1 &
        orca_pid=$!
    fi
    session_track "$orca_pid"
}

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
    # A service that a session bus started on demand (xfwm4's xfconfd) may still be writing its
    # settings into the session's folder as it ends: the folder goes once it has.
    wait_until 5000 rm -rf "$session_dir" 2>/dev/null || rm -rf "$session_dir"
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
xdpyinfo_answers() { xdpyinfo >/dev/null 2>&1; }
# wm_running PID: the window manager has announced itself; fails at once if it has exited.
wm_running() {
    wm_announced && return 0
    process_alive "$1" || return 2
    return 1
}
wayland_socket() { [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]]; }
weston_ready() { wayland_socket && grep -q 'launching.*weston-desktop-shell' "$session_dir/compositor.log"; }

# compositor_running PID READY...: READY succeeds; fails at once once the compositor has exited.
compositor_running() {
    local pid=$1
    shift
    "$@" && return 0
    process_alive "$pid" || return 2
    return 1
}

# The X window the compositor shows its output in: the X server's one top-level of that size.
session_compositor_window() {
    xwininfo -root -children 2>/dev/null |
        awk -v size="$compositor_size" '$0 ~ " " size "\\+" { print $1; exit }' | grep .
}

# compositor_drawn: the compositor's window shows a frame (anything but black in its middle).
compositor_drawn() {
    local window width=${compositor_size%x*} height=${compositor_size#*x}
    window=$(session_compositor_window) || return 1
    import -silent -window "$window" -crop "1x1+$((width / 2))+$((height / 2))" txt:- 2>/dev/null |
        grep -v '^#' | grep -q -v '#000000'
}

# A bus of the session's own: `session_bus session` or `session_bus system` (a private bus with
# the system bus's name, on which anyone may own and call anything). Exports its address.
session_bus() {
    local kind=$1 config=$session_dir/$1-bus.conf
    cat >"$config" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$kind</type>
  <listen>unix:path=$session_dir/$kind-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --nofork --nopidfile --config-file="$config" >"$session_dir/$kind-bus.log" 2>&1 &
    session_track $!
    wait_until 10000 test -S "$session_dir/$kind-bus" || session_fail "the $kind bus did not start" "$session_dir/$kind-bus.log"
    if [[ $kind == system ]]; then
        export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$session_dir/system-bus
    else
        export DBUS_SESSION_BUS_ADDRESS=unix:path=$session_dir/session-bus
    fi
}

compositor_size=''

# gnome_shell_overview_closed: asks GNOME Shell to close its overview; succeeds once it is closed.
gnome_shell_overview_closed() {
    local shell=(gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method)
    "${shell[@]}" org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null | grep -q false && return 0
    "${shell[@]}" org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null 2>&1 || true
    return 1
}

# session_wayland NAME WIDTH HEIGHT: starts the compositor in a window of the X server.
session_wayland() {
    local name=$1 width=$2 height=$3 log=$session_dir/compositor.log pid
    export WAYLAND_DISPLAY=lumaspruce-$$
    compositor_size=${width}x$height
    case $name in
    weston)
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
        # weston 10 maps X pointer positions through its output's transformation, which it first
        # computes at its first repaint: the pointer entering its window before that leaves its
        # pointer lost for good, and no click reaches a client. The X screen is one row taller
        # than weston's output, and the pointer waits on that row until weston has drawn.
        xdo mousemove 0 "$height"
        weston --backend=x11-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --width="$width" \
            --height="$height" --config="$session_dir/weston.ini" >"$log" 2>&1 &
        pid=$!
        session_track "$pid"
        wait_until 20000 compositor_running "$pid" weston_ready || session_fail "weston did not start" "$log"
        ;;
    mutter | gnome-shell)
        # Both need a session bus; GNOME Shell also asks the system bus (accounts, logind,
        # locale), and does without what it does not find there. No animations, so that what
        # a client commits is on the screen at once.
        # Their settings from a file of the session's own (GLib's keyfile backend), so that no
        # settings service is started on the bus, nor anything else.
        session_bus session
        [[ $name == mutter ]] || session_bus system
        export GSETTINGS_BACKEND=keyfile
        gsettings set org.gnome.desktop.interface enable-animations false
        MUTTER_DEBUG_DUMMY_MODE_SPECS=${width}x$height "$name" --nested --wayland --no-x11 \
            --wayland-display "$WAYLAND_DISPLAY" >"$log" 2>&1 &
        pid=$!
        session_track "$pid"
        wait_until 30000 compositor_running "$pid" wayland_socket || session_fail "$name did not start" "$log"
        if [[ $name == gnome-shell ]]; then
            # The shell opens its overview as it starts; clients open behind it until it closes.
            wait_until 60000 compositor_running "$pid" grep -q 'GNOME Shell started' "$log" ||
                session_fail "GNOME Shell did not start" "$log"
            wait_until 10000 gnome_shell_overview_closed || session_fail "GNOME Shell kept its overview open" "$log"
        fi
        ;;
    kwin)
        # Debian's kwin_wayland carries a file capability (CAP_SYS_NICE) that a sandbox without
        # it refuses to execute: a copy without it runs, with the ordinary scheduling.
        # Its scripting interface, on the session bus, is what a task bar would use.
        cp /usr/bin/kwin_wayland "$session_dir/kwin_wayland"
        session_bus session
        # No animations, as for GNOME.
        printf '[KDE]\nAnimationDurationFactor=0\n' >"$XDG_CONFIG_HOME/kdeglobals"
        "$session_dir/kwin_wayland" --x11-display "$DISPLAY" --socket "$WAYLAND_DISPLAY" --width "$width" \
            --height "$height" --no-lockscreen --no-global-shortcuts --no-kactivities >"$log" 2>&1 &
        pid=$!
        session_track "$pid"
        wait_until 30000 compositor_running "$pid" wayland_socket || session_fail "kwin did not start" "$log"
        ;;
    *) session_fail "unknown Wayland compositor $name" ;;
    esac
    if [[ $name == weston ]]; then
        wait_until 30000 compositor_running "$pid" compositor_drawn || session_fail "weston showed nothing" "$log"
    else
        wait_until 30000 compositor_running "$pid" eval "session_compositor_window >/dev/null" || session_fail "$name showed no window" "$log"
    fi
    # Now the pointer may enter, low in the output, away from where clients open.
    xdo mousemove $((width / 2)) $((height - 20))
    export QT_QPA_PLATFORM=wayland
}

session_start() {
    local wm=none wayland='' screen=1280x1024 depth=24
    while (($#)); do
        case $1 in
        --wm) wm=$2; shift 2 ;;
        --depth) depth=$2; shift 2 ;;
        --wayland) wayland=$2; shift 2 ;;
        --screen) screen=$2; shift 2 ;;
        *) session_fail "unknown option $1" ;;
        esac
    done

    # The session's programs keep their settings and caches here, not in the user's home.
    export HOME=$session_dir/home XDG_CONFIG_HOME=$session_dir/config XDG_CACHE_HOME=$session_dir/cache
    export XDG_DATA_HOME=$session_dir/data XDG_RUNTIME_DIR=$session_dir/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    # shellcheck disable=SC2174  # the session folder exists; only the runtime folder is new
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE
    # Without a bus address, libdbus forks to look for one. Under AddressSanitizer a fork from
    # a program whose other threads are allocating can leave the child spinning on a lock of the
    # sanitizer's allocator, the program waiting for it; sanitizer runs name a bus that is not
    # there instead, which fails at once.
    [[ -z ${ASAN_OPTIONS-} ]] || export DBUS_SESSION_BUS_ADDRESS="unix:path=$session_dir/no-bus"

    # Xvfb picks a free display itself and writes its number once it accepts connections. It
    # keeps running as it is when its last client goes (-noreset): by default it would reset
    # itself then, and a window manager connecting while the server resets after the check
    # below fails to open the display.
    # The file exists before the server starts: the background shell opens it only once it
    # runs, and grep finding no file at all (status 2) would end the wait below at once.
    : >"$session_dir/display"
    # A compositor's window gets a row below it (see session_wayland).
    local xscreen=$screen
    [[ -z $wayland ]] || xscreen=${screen%x*}x$((${screen#*x} + 1))
    Xvfb -displayfd 3 -noreset -screen 0 "${xscreen}x$depth" -nolisten tcp 3>"$session_dir/display" \
        2>"$session_dir/xvfb.log" &
    session_xserver_pid=$!
    session_track "$session_xserver_pid"
    # The number is complete once its line is; then the server must answer a client.
    wait_until 20000 file_says '^[0-9][0-9]*$' "$session_dir/display" ||
        session_fail "Xvfb did not start" "$session_dir/xvfb.log"
    DISPLAY=":$(head -n1 "$session_dir/display")"
    export DISPLAY
    wait_until 20000 xdpyinfo_answers || session_fail "Xvfb on $DISPLAY does not answer" "$session_dir/xvfb.log"

    [[ $wm == @(none|openbox|fluxbox|icewm|xfwm4|mutter) ]] || session_fail "unknown window manager $wm"
    # A window manager that gives up at once (seen now and then on a loaded machine) gets a
    # second start. One that still runs is only slow to start: a second one would find it
    # holding the screen and give up itself, so it is waited for instead.
    local attempt wm_pid
    for attempt in 1 2; do
        [[ $wm == none ]] && break
        case $wm in
        openbox) openbox --sm-disable >"$session_dir/wm.log" 2>&1 & ;;
        fluxbox) fluxbox >"$session_dir/wm.log" 2>&1 & ;;
        icewm) icewm >"$session_dir/wm.log" 2>&1 & ;;
        # Without a bus address libdbus would start a session bus for them and leave it
        # running. xfwm4 reads its settings from xfconf, which the bus starts on demand: it
        # gets a private bus of the session's. mutter takes its defaults, compositing
        # included, where the bus is not there.
        xfwm4)
            local bus
            bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -s -d ' ') ||
                session_fail "no session bus for xfwm4"
            session_track "${bus#* }"
            DBUS_SESSION_BUS_ADDRESS=${bus% *} xfwm4 --compositor=on --sm-client-disable >"$session_dir/wm.log" 2>&1 &
            ;;
        mutter)
            # Its settings from a file of the session's: no animations, so that the first frame
            # a window shows is the first one on the screen.
            mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
            printf '[org/gnome/desktop/interface]\nenable-animations=false\n' >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
            DBUS_SESSION_BUS_ADDRESS=unix:path=$session_dir/no-bus GSETTINGS_BACKEND=keyfile mutter --x11 --sm-disable \
                >"$session_dir/wm.log" 2>&1 &
            ;;
        esac
        wm_pid=$!
        session_track "$wm_pid"
        wait_until 60000 wm_running "$wm_pid" && break
        if ((attempt == 2)) || process_alive "$wm_pid"; then
            session_fail "$wm did not take over the screen" "$session_dir/wm.log"
        fi
    done

    if [[ -n $wayland ]]; then
        session_wayland "$wayland" "${screen%x*}" "${screen#*x}"
    else
        export QT_QPA_PLATFORM=xcb
    fi
}

# xdo ARGS...: xdotool that gives up after 10 s, so that a lost X server cannot hang a script.
xdo() { timeout 10 xdotool "$@"; }

# find_window TITLE MS [PID]: the visible top-level window with exactly this title. (Qt also
# creates an unmapped 1x1 leader window with the same name.) With PID, gives up as soon as that
# process has exited.
find_window() {
    local window='' deadline=$(($(now_ms) + $2))
    while [[ -z $window ]] && (($(now_ms) < deadline)) && { [[ -z ${3:-} ]] || process_alive "$3"; }; do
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

# window_managed WINDOW: the window manager has taken the window in (framed and placed it); it
# sets the frame extents last. Wait for it with wait_until before reading the window's origin.
window_managed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# The window's layout table, one line a thing, as lumaspruce_layout prints it (see
# tools/print_layout.cpp). Scripts take the places of lamps and controls from here rather than
# typing coordinates, so they follow the window when its tables change.
layout_lines=()

# layout_load PROGRAM: runs lumaspruce_layout and keeps its table; ends the script (status 2)
# when the table is not there or does not hold 100 lamps.
layout_load() {
    local table lamps
    table=$("$1") || session_fail "$1 did not print the layout table"
    mapfile -t layout_lines <<<"$table"
    lamps=$(grep -c '^lamp ' <<<"$table" || true)
    [[ $lamps == 100 ]] || session_fail "$1 printed $lamps lamps, not 100"
}

# layout_get KIND [NAME]: the numbers of one line of the table: "LEFT TOP WIDTH HEIGHT" of
# `lamp N`, of `button NAME` (Image2 or its caption, Generate), of `item CAPTION`, of `slider`
# and of `group`; "WIDTH HEIGHT" of `client`; "LEFT TOP TEXT" of `caption NAME`. Fails when the
# table has no such line.
layout_get() {
    local kind=$1 name=${2:-} names line
    local -a word
    case $kind in
    button) names=2 ;;
    lamp | caption | item) names=1 ;;
    *) names=0 ;;
    esac
    for line in "${layout_lines[@]}"; do
        [[ $line == "$kind "* ]] || continue
        read -r -a word <<<"$line"
        if ((names == 0)) || [[ ${word[1]} == "$name" ]] || { ((names == 2)) && [[ ${word[2]} == "$name" ]]; }; then
            echo "${word[*]:$((1 + names))}"
            return 0
        fi
    done
    return 1
}

# layout_lamps: every lamp's box "LEFT TOP WIDTH HEIGHT", one a line, Shape1 first.
layout_lamps() {
    local line
    for line in "${layout_lines[@]}"; do
        if [[ $line == 'lamp '* ]]; then
            line=${line#lamp }
            echo "${line#* }"
        fi
    done
}

# layout_lamps_box: "LEFT TOP WIDTH HEIGHT" of the smallest rectangle that holds every lamp.
layout_lamps_box() {
    layout_lamps | awk 'NR == 1 || $1 < l { l = $1 } NR == 1 || $2 < t { t = $2 }
        NR == 1 || $1 + $3 > r { r = $1 + $3 } NR == 1 || $2 + $4 > b { b = $2 + $4 }
        END { if (NR) print l, t, r - l, b - t; else exit 1 }'
}

# control_centre NAME: "X Y", the middle pixel of a control in client coordinates: a button by
# name or caption (Image2 or Generate), a mode item by caption (Hopefield), the slider (slider
# or TrackBar1), a lamp (Shape20). Fails for a name the table does not hold.
control_centre() {
    local box left top width height
    case $1 in
    slider | TrackBar1) box=$(layout_get slider) ;;
    Shape[1-9]*) box=$(layout_get lamp "${1#Shape}") ;;
    *) box=$(layout_get button "$1") || box=$(layout_get item "$1") ;;
    esac || return 1
    read -r left top width height <<<"$box"
    echo "$((left + (width - 1) / 2)) $((top + (height - 1) / 2))"
}

# click_control WINDOW NAME: a real left click (XTEST) in the middle of the control (as
# control_centre names it), wherever the window is on the screen now.
click_control() {
    local origin centre
    origin=$(client_origin "$1") && centre=$(control_centre "$2") || return 1
    xdo mousemove $((${origin% *} + ${centre% *})) $((${origin#* } + ${centre#* })) click 1
}
