# shellcheck shell=bash
# Sourced by the window benchmarks: starts a private Xvfb on a free display with openbox as
# its window manager, and stops both (and anything registered in bench_pids) on exit.
#
# After start_xsession: DISPLAY is exported and XVFB_PID is the X server's process id.
# Also gives now_ms (a monotonic-enough clock in ms) and process_alive PID.

bench_pids=()

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# process_alive PID: the process has not exited (an exited child stays a zombie until waited for).
process_alive() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}
bench_tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumaspruce-bench.XXXXXX")

stop_xsession() {
    local pid
    for pid in "${bench_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${bench_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    bench_pids=()
    rm -rf "$bench_tmp"
}
trap stop_xsession EXIT
trap 'exit 130' INT TERM

start_xsession() {
    local display_file="$bench_tmp/display"
    # Xvfb picks a free display itself and writes its number once it accepts connections.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>"$bench_tmp/xvfb.log" &
    XVFB_PID=$!
    bench_pids=("$XVFB_PID" "${bench_pids[@]}")
    for _ in $(seq 100); do
        [[ -s $display_file ]] && break
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$bench_tmp/xvfb.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    [[ -s $display_file ]] || { echo "Xvfb did not report its display" >&2; exit 1; }
    DISPLAY=":$(head -n1 "$display_file")"
    export DISPLAY

    openbox --sm-disable >"$bench_tmp/openbox.log" 2>&1 &
    bench_pids=("$!" "${bench_pids[@]}")
    # openbox is ready once it has announced itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "openbox did not start:" >&2; cat "$bench_tmp/openbox.log" >&2; exit 1; }

    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}
