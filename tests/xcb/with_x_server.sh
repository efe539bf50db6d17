#!/usr/bin/env bash
# Runs a command on a private Xvfb display, with the openbox window manager when asked.
# Usage: with_x_server.sh [--wm] command [args...]
set -euo pipefail

wm=0
if [[ ${1:-} == --wm ]]; then
    wm=1
    shift
fi

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

ready() {
    for _ in $(seq 400); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Xvfb picks a free display itself and writes its number once it accepts connections, so two
# runs at once never share a display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
ready test -s "$scratch/display" || { echo "Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"

if ((wm)); then
    HOME=$scratch openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    pids+=($!)
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    ready wm_ready || { echo "openbox did not start" >&2; cat "$scratch/openbox.log" >&2; exit 1; }
fi

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$scratch
"$@"
