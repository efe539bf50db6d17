#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The program on a desktop's own Wayland compositor (mutter, GNOME Shell, KWin), nested in Xvfb,
# the program on Qt's Wayland platform, driven through the X server with real clicks and read
# off the X screen. The window is found as what changed on the screen when it opened, so the
# checks hold at any scale: the whole frame on the screen (below GNOME's top bar), a title bar
# with two buttons, minimise and close, each working when clicked where it is drawn, and a run
# that goes on through a minimise and a restore, shown at once when the window is back.
#
# Usage: wayland_desktop_test.sh PROGRAM LAMP_PROBE LAYOUT COMPOSITOR SCREEN [SCALE]
#   COMPOSITOR mutter, gnome-shell or kwin; SCREEN the output's WxH; SCALE the QT_SCALE_FACTOR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage='usage: wayland_desktop_test.sh lumaspruce lamp_probe lumaspruce_layout mutter|gnome-shell|kwin WxH [scale]'
program=${1:?$usage}
probe=${2:?$usage}
layout=${3:?$usage}
compositor=${4:?$usage}
screen=${5:?$usage}
scale=${6:-1}
# shellcheck source=../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"
# shellcheck source=../../harness/output_look.sh
source "$here/../../harness/output_look.sh"

session_start --wayland "$compositor" --screen "$screen"
layout_load "$layout"
width=${screen%x*} height=${screen#*x}
# GNOME Shell's top bar, which no window may lie under.
top_bar=0 look=png
[[ $compositor == gnome-shell ]] && top_bar=32

# The compositors draw the pointer into their output: it waits in the output's bottom right
# corner, where no window reaches and which frame_box leaves out, while the screen is read.
park() { xdo mousemove $((width - 2)) $((height - 2)); }
shot() {
    park
    import -silent -window root -crop "${width}x$height+0+0" +repage "png:$1" 2>/dev/null
}
wait_until 20000 empty_settled || session_fail "the desktop did not settle"

# box_settled: the frame is found, and where it was found the last time (the compositor may
# show a window growing or moving into place).
last_box=''
box_settled() {
    local box
    box=$(frame_box) || return 1
    [[ $box == "$last_box" ]] && return 0
    last_box=$box
    return 1
}

app_pid=''
QT_SCALE_FACTOR=$scale "$program" >"$session_dir/program.log" 2>&1 &
app_pid=$!
session_track "$app_pid"

# The first frame that shows the lamps already shows the network. (The probe reads lamps drawn
# at their design size: at scale 1 on an output the window fits.)
if [[ $scale == 1 ]] && ((width >= 1030 && height >= 850)); then
    seen=$("$probe" --first --timeout-ms 15000 --interval-ms 2 || true)
    check "the first frame shows the network, no white lamp (${seen:-nothing seen})" \
        eval '[[ -n $seen && ${seen##*lamps=} != *W* ]]'
fi

if ! wait_until 20000 box_settled; then
    not_ok "the window appeared"
    note <"$session_dir/program.log"
    finish
fi
read -r fx fy fw fh <<<"$last_box"
echo "# frame at $fx,$fy, $fw x $fh on a $width x $height output at scale $scale"
check "the whole frame lies on the output, below any top bar" \
    test "$fx" -ge 0 -a "$fy" -ge "$top_bar" -a $((fx + fw)) -le "$width" -a $((fy + fh)) -le "$height"
# One factor for the whole window: the frame is as wide as the client area at one factor, at
# most the scale asked for (smaller where fitted), and a title bar of the desktop's own size
# is all it has more in height.
read -r client_w client_h <<<"$(layout_get client)"
f=$(awk -v w="$fw" -v cw="$client_w" 'BEGIN { printf "%.4f", (w - 6) / cw }')
bar=$(awk -v f="$f" -v h="$fh" -v ch="$client_h" 'BEGIN { printf "%d", h - f * ch }')
echo "# the window's factor $f, its title bar and borders $bar pixels high"
check "the frame holds the client area at one factor, at most $scale, and a title bar ($fw x $fh)" \
    awk -v f="$f" -v s="$scale" -v bar="$bar" 'BEGIN { exit !(f <= s + 0.01 && bar >= 20 && bar <= 60) }'

# The title bar: to the right of the caption, the marks that differ from the bar's face are its
# buttons, one run of columns each; the frame's own edge is left out.
bar_buttons() {
    convert "$session_dir/now.png" -crop "150x22+$((fx + fw - 156))+$((fy + 4))" +repage txt:- 2>/dev/null |
        awk -F'[ ,:]+' '
        NR == 2 { face = $0; sub(/^[^ ]* /, "", face) }
        NR > 1 { colour = $0; sub(/^[^ ]* /, "", colour); if (colour != face) marked[$1] = 1 }
        END { for (x = 0; x < 150; x++) { if (marked[x] && !marked[x - 1]) start = x; if (marked[x] && !marked[x + 1]) printf "%d ", (start + x) / 2 } }'
}
frame_box >/dev/null
read -r -a buttons <<<"$(bar_buttons)"
check "the title bar shows two buttons, minimise and close (saw ${#buttons[@]})" test "${#buttons[@]}" -eq 2
((${#buttons[@]} == 2)) || finish
bar_y=$((fy + 15))
minimise_x=$((fx + fw - 156 + buttons[0]))
close_x=$((fx + fw - 156 + buttons[1]))

# lamps_changing: two looks at the first lamps along the garland, a moment apart, differ (a
# run draws a new network every 20 ms; all 16 stay as they were once in 65,536 networks).
# The pointer stays where the user left it, on the title bar: moved, it would make Qt repaint,
# which a frozen window needs to show anything.
read -r client_x client_y <<<"$(awk -v fx="$fx" -v fy="$fy" -v fw="$fw" -v fh="$fh" -v f="$f" \
    -v cw="$client_w" -v ch="$client_h" 'BEGIN { printf "%d %d", fx + (fw - f * cw) / 2, fy + fh - 3 - f * ch }')"
# at X Y: the screen's point for a point of the client area.
at() { awk -v cx="$client_x" -v cy="$client_y" -v f="$f" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", cx + f * x, cy + f * y }'; }
first_lamps=$(for n in $(seq 16); do layout_get lamp "$n"; done |
    awk 'NR == 1 || $1 < l { l = $1 } NR == 1 || $2 < t { t = $2 } NR == 1 || $1 + $3 > r { r = $1 + $3 }
        NR == 1 || $2 + $4 > b { b = $2 + $4 } END { print l, t, r, b }')
read -r l t r b <<<"$first_lamps"
read -r lx ly <<<"$(at "$l" "$t")"
read -r rx ry <<<"$(at "$r" "$b")"
lamps_crop="$((rx - lx))x$((ry - ly))+$lx+$ly"
lamps_look() { import -silent -window root -crop "$lamps_crop" +repage "png:$1"; }
lamps_changing() {
    lamps_look "$session_dir/a.png" && sleep 0.2 && lamps_look "$session_dir/b.png" || return 1
    [[ $(compare -metric AE "$session_dir/a.png" "$session_dir/b.png" null: 2>&1 || true) != 0 ]]
}
# lamps_shown: the lamps' part of the screen shows lamps, pure red or green as nothing on a
# desktop is. (Not a comparison with the empty desktop: mutter draws its background's vignette
# anew now and then.)
lamps_shown() {
    lamps_look "$session_dir/a.png" || return 1
    (($(convert "$session_dir/a.png" txt:- 2>/dev/null | grep -c -E '#(FF0000|00FF00)') >= 20))
}
window_gone() { ! lamps_shown; }
# A run at the fastest speed: Automatically, then the slider's Home key (slider at 1, 20 ms).
read -r ax ay <<<"$(control_centre Automatically)"
read -r ax ay <<<"$(at "$ax" "$ay")"
xdo mousemove "$ax" "$ay" click 1
sleep 0.2
xdo key Home
check "a click on Automatically starts a run the window shows" wait_until 5000 lamps_changing

# Minimise with the title bar's button during the run: the window leaves the screen.
press_button() { xdo mousemove "$1" "$bar_y" && sleep 0.2 && xdo click 1; }
press_button "$minimise_x"
if wait_until 10000 window_gone; then
    ok "the title bar's minimise button minimises the window"
else
    not_ok "the title bar's minimise button minimises the window"
fi
sleep 1

# Restore through the compositor's window switcher (for KWin, its scripting interface, as a
# task bar would): the window is back at once, showing the run going on.
restore() {
    case $compositor in
    kwin)
        printf '%s\n' 'for (const w of workspace.clientList()) { if (w.minimized) { w.minimized = false; workspace.activeClient = w; } }' \
            >"$session_dir/restore.js"
        local kwin=(gdbus call --session --dest org.kde.KWin --object-path /Scripting --method)
        "${kwin[@]}" org.kde.kwin.Scripting.loadScript "$session_dir/restore.js" restore >/dev/null &&
            "${kwin[@]}" org.kde.kwin.Scripting.start >/dev/null || echo "# KWin did not take the script"
        ;;
    *) xdo key alt+Tab ;;
    esac
}
restore
back=$(now_ms)
if wait_until 5000 lamps_shown; then
    ok "the window comes back"
    check "after the restore the run goes on, shown at once ($(($(now_ms) - back)) ms)" wait_until 3000 lamps_changing
    sleep 1
    check "and a second later it still goes on" lamps_changing
else
    not_ok "the window comes back"
fi

# The window's own title bar (KWin draws its own) shows the active look on the focused window
# only, at once on every change: a second window (at a smaller scale; compositors place it
# away from the first one's buttons) takes the focus, a click on the first one's bar takes it
# back, Alt+Tab goes to the second one again.
if [[ $compositor != kwin ]]; then
    bar_face() {
        park
        import -silent -window root -crop "1x1+$((fx + fw - 100))+$((fy + 8))" txt:- 2>/dev/null |
            sed -n '2s/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
    }
    face_is() { [[ $(bar_face) == "$1" ]]; }
    face_is_not() { [[ $(bar_face) != "$1" ]]; }
    brightness() { echo $((16#${1:0:2} + 16#${1:2:2} + 16#${1:4:2})); }
    frame_box >/dev/null
    active=$(bar_face)
    QT_SCALE_FACTOR=0.75 "$program" >"$session_dir/second.log" 2>&1 &
    second=$!
    session_track "$second"
    check "another window taking the focus turns the bar inactive" wait_until 5000 face_is_not "$active"
    inactive=$(bar_face)
    check "the bar is darker while active ($active) than inactive ($inactive)" \
        test "$(brightness "$active")" -lt "$(brightness "$inactive")"
    xdo mousemove $((fx + fw - 100)) $((fy + 15)) click 1
    check "a click on the bar makes it active again at once" wait_until 1000 face_is "$active"
    xdo key alt+Tab
    check "switching to the other window makes it inactive again at once" wait_until 1000 face_is "$inactive"
    kill "$second" 2>/dev/null || true
    wait "$second" 2>/dev/null || true
fi

# The close button ends the program with status 0.
frame_box >/dev/null
press_button "$close_x"
if wait_until 10000 eval '! process_alive "$app_pid"'; then
    status=0
    wait "$app_pid" || status=$?
    check "the title bar's close button ends the program with status 0 (got $status)" test "$status" -eq 0
else
    not_ok "the title bar's close button ends the program"
    # Which of the ways it can fail: the window still there (the click lost, or the compositor
    # did not pass the close on), or gone while the program goes on.
    if lamps_shown; then
        echo "# the window is still on the screen"
    else
        echo "# the window has left the screen, the program still runs"
    fi
fi
finish
