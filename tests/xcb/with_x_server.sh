#!/usr/bin/env bash
# Runs a command on a private Xvfb display, with the openbox window manager when asked.
# Usage: with_x_server.sh [--wm] command [args...]
set -euo pipefail

wm=0
if [[ ${1:-} == --wm ]]; then
    wm=1
    shift
fi

display=
for n in $(seq 91 140); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
        display=$n
        break
    fi
done
[[ -n $display ]] || { echo "no free X display number" >&2; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
ready() {
    for _ in $(seq 400); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
ready xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }

if ((wm)); then
    HOME=$scratch openbox >"$scratch/openbox.log" 2>&1 &
    pids+=($!)
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    ready wm_ready || { echo "openbox did not start" >&2; cat "$scratch/openbox.log" >&2; exit 1; }
fi

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$scratch
"$@"
