#!/usr/bin/env bash
# Closing Lumaspruce during a run: on a private Xvfb with openbox, the program starts with empty
# home, XDG and temporary directories of its own and an empty working directory; the test sets
# the slider to 20 ms a tick (Home), clicks Random and Automatically, lets the run go for a
# second and closes the window with alt+F4 (openbox turns it into WM_DELETE_WINDOW). Then:
#   - the process has ended within 100 ms of the key being sent (polled every millisecond);
#   - its exit code is 0;
#   - nothing is left in any of those directories: no file, directory or link. Sockets in
#     XDG_RUNTIME_DIR, which Qt may create, are listed but allowed.
#
# Usage: close_test.sh PATH/TO/lumaspruce
# Prints "ok - ..." / "not ok - ..." lines and "N passed, M failed"; exits non-zero on a failure.
set -uo pipefail

program=${1:?usage: close_test.sh PATH/TO/lumaspruce}
[[ -f $program && -x $program ]] || { echo "close_test.sh: $program is not an executable program" >&2; exit 2; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")   # it starts in another directory
for tool in Xvfb openbox xdotool xwininfo xprop import; do
    command -v "$tool" >/dev/null || { echo "close_test.sh: $tool is missing" >&2; exit 2; }
done
readonly close_bound_ms=100

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../../bench/window/xsession.sh
source "$here/../../bench/window/xsession.sh"
start_xsession

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok - $1"; }
not_ok() { failed=$((failed + 1)); echo "not ok - $1"; }
finish() {
    echo "$passed passed, $failed failed"
    exit $((failed > 0 ? 1 : 0))
}
xdo() { timeout 10 xdotool "$@"; }

# The program's own directories, all empty.
fresh=$bench_tmp/fresh
dirs=(home config cache data runtime tmp cwd)
mkdir -p "$fresh"/{home,config,cache,data,tmp,cwd}
mkdir -m 0700 "$fresh/runtime"

(
    cd "$fresh/cwd" || exit 127
    exec env -u XAUTHORITY -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u WAYLAND_DISPLAY \
        HOME="$fresh/home" XDG_CONFIG_HOME="$fresh/config" XDG_CACHE_HOME="$fresh/cache" \
        XDG_DATA_HOME="$fresh/data" XDG_RUNTIME_DIR="$fresh/runtime" TMPDIR="$fresh/tmp" \
        QT_QPA_PLATFORM=xcb "$program"
) >"$bench_tmp/program.log" 2>&1 &
app_pid=$!
bench_pids=("$app_pid" "${bench_pids[@]}")
started=$(now_ms)

running() { process_alive "$app_pid"; }
show_log() { sed 's/^/# /' "$bench_tmp/program.log"; }

window=''
while [[ -z $window ]] && running && (($(now_ms) - started < 30000)); do
    window=$(xdotool search --onlyvisible --name '^Lumaspruce$' 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] || sleep 0.05
done
if [[ -z $window ]]; then
    not_ok "the program shows its window (none after $(($(now_ms) - started)) ms)"
    show_log
    finish
fi
until xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; do
    if (($(now_ms) - started > 30000)); then
        not_ok "openbox manages the program's window"
        finish
    fi
    sleep 0.02
done
info=$(xwininfo -id "$window")
origin_x=$(sed -n 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)$/\1/p' <<<"$info")
origin_y=$(sed -n 's/^ *Absolute upper-left Y: *\(-\?[0-9]*\)$/\1/p' <<<"$info")
click() { xdo mousemove "$((origin_x + $1))" "$((origin_y + $2))" click 1; }
signature() { import -window root -crop "$1x$2+$((origin_x + $3))+$((origin_y + $4))" +repage -format '%#' info:- 2>/dev/null; }
shape1_colour() { import -window root -depth 8 -format "%[hex:p{$((origin_x + 456)),$((origin_y + 104))}]" info:- 2>/dev/null; }
slider_area=(41 193 976 0)
lamp_area=(400 640 432 88)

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
click 160 122   # Random
click 176 32    # Automatically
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
mkfifo "$bench_tmp/never"
exec {never}<>"$bench_tmp/never"   # read -t on it sleeps a millisecond without starting a process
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
