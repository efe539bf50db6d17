#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The window on a small screen, under a window manager (openbox unless --wm names another):
# where it would not fit the work area (the screen less its panels) it is drawn smaller as a
# whole, so that its frame lies inside the work area, every lamp is on the screen and the
# picture buttons still answer a real click; where it fits, it keeps its size. --scale runs
# the program with QT_SCALE_FACTOR. With --change-to WxH the screen's size then changes to
# WxH while the program runs (xrandr --fb, as a projector or a new mode does), and the window
# is checked again there, then once more on the first size.
#
# Usage: small_screen_test.sh [--wm WM] [--scale FACTOR] [--change-to WxH]
#            lumaspruce strut_panel lumaspruce_layout WxH [PANEL_HEIGHT [DPI]]
set -euo pipefail
usage='usage: small_screen_test.sh [--wm WM] [--scale F] [--change-to WxH] lumaspruce strut_panel lumaspruce_layout WxH [panel-height [dpi]]'
wm=openbox scale_factor='' change_to=''
while [[ ${1:-} == --* ]]; do
    case $1 in
    --wm) wm=${2:?$usage} ;;
    --scale) scale_factor=${2:?$usage} ;;
    --change-to) change_to=${2:?$usage} ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
    shift 2
done
program=${1:?$usage} panel_program=${2:?$usage} layout_program=${3:?$usage} screen=${4:?$usage}
panel=${5:-0} dpi=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

layout_load "$layout_program"
read -r design_width design_height <<<"$(layout_get client)"
session_start --wm "$wm" --screen "$screen"
echo "# $wm, screen $screen, panel ${panel} px, Xft.dpi ${dpi:-(unset)}, QT_SCALE_FACTOR ${scale_factor:-(unset)}"
[[ -z $scale_factor ]] || export QT_SCALE_FACTOR=$scale_factor

if ((panel > 0)); then
    "$panel_program" "$panel" >"$session_dir/panel.out" 2>&1 &
    session_track $!
    wait_until 10000 file_says ready "$session_dir/panel.out" || session_fail "the panel did not start"
fi
if [[ -n $dpi ]]; then
    # What xrdb would set: Qt reads the screen's resolution from the X resources.
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi" || session_fail "cannot set Xft.dpi"
fi

# The work area the window manager announces: "LEFT TOP WIDTH HEIGHT".
work_area() { xprop -root _NET_WORKAREA | awk -F' = ' '{ split($2, v, ", "); print v[1], v[2], v[3], v[4] }'; }
# area_is WxH: the work area is the screen of that size less the panel.
area_is() { [[ $(work_area) == *" ${1%x*} $((${1#*x} - panel))" ]]; }
wait_until 10000 area_is "$screen" || session_fail "the work area does not leave out the panel: $(work_area)" "$session_dir/panel.out"

"$program" >"$session_dir/program.log" 2>&1 &
pid=$!
session_track "$pid"

# The scale the desktop asks for, before any fit: QT_SCALE_FACTOR times Xft.dpi / 96.
desktop_scale=$(awk -v f="${scale_factor:-1}" -v d="${dpi:-96}" 'BEGIN { print f * d / 96 }')

# check_window SCREEN: the window as the screen of that size shows it, and a real click.
check_window() {
    local size=$1 window frame_left frame_right frame_top frame_bottom
    read -r area_left area_top area_width area_height <<<"$(work_area)"
    window=$(find_window Lumaspruce 20000 "$pid") || session_fail "no window" "$session_dir/program.log"
    wait_until 10000 window_managed "$window" || session_fail "the window manager did not frame the window"
    read -r frame_left frame_right frame_top frame_bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS |
        awk -F' = ' '{ gsub(",", "", $2); print $2 }')"
    read -r origin_x origin_y <<<"$(client_origin "$window")"
    read -r width height <<<"$(xwininfo -id "$window" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')"
    scale=$(awk -v w="$width" -v d="$design_width" 'BEGIN { printf "%.4f", w / d }')
    echo "# $size: window ${width}x${height} at $origin_x,$origin_y (scale $scale), frame $frame_left $frame_right $frame_top $frame_bottom; work area $area_left $area_top ${area_width}x${area_height}"

    frame_inside_work_area() {
        ((origin_x - frame_left >= area_left && origin_y - frame_top >= area_top &&
            origin_x + width + frame_right <= area_left + area_width &&
            origin_y + height + frame_bottom <= area_top + area_height))
    }
    check "$size: the whole frame lies inside the work area" frame_inside_work_area

    # The window is scaled as a whole: both sides by the same factor.
    one_factor() {
        awk -v w="$width" -v h="$height" -v dw="$design_width" -v dh="$design_height" \
            'BEGIN { d = h - w * dh / dw; exit !(d > -1.5 && d < 1.5) }'
    }
    check "$size: width and height are scaled by one factor ($scale)" one_factor

    # At the desktop's scale, with room for a title bar of 40 pixels and borders of 4.
    fits_at_desktop_scale() {
        awk -v s="$desktop_scale" -v dw="$design_width" -v dh="$design_height" -v aw="$area_width" \
            -v ah="$area_height" 'BEGIN { exit !(dw * s + 8 <= aw && dh * s + 44 + 1 <= ah) }'
    }
    at_desktop_scale() {
        awk -v s="$desktop_scale" -v w="$width" -v dw="$design_width" 'BEGIN { d = w - dw * s; exit !(d > -1.5 && d < 1.5) }'
    }
    below_desktop_scale() { awk -v s="$desktop_scale" -v w="$width" -v dw="$design_width" 'BEGIN { exit !(w < dw * s - 1) }'; }
    if fits_at_desktop_scale; then
        check "$size: where the window fits it keeps its size at the desktop's scale ($desktop_scale)" at_desktop_scale
    else
        check "$size: where it would not fit it is drawn smaller than the desktop's scale ($desktop_scale)" below_desktop_scale
    fi

    read -r screen_width screen_height <<<"${size/x/ }"
    lamps_on_screen() {
        local left top w h bad=0
        while read -r left top w h; do
            (($(at_x "$left") >= 0 && $(at_y "$top") >= 0 && $(at_x $((left + w))) <= screen_width &&
                $(at_y $((top + h))) <= screen_height)) || bad=$((bad + 1))
        done < <(layout_lamps)
        ((bad == 0)) || echo "# $bad lamp(s) off the screen"
        ((bad == 0))
    }
    check "$size: every lamp's box is on the screen" lamps_on_screen

    # The colours at the lamps' centres, as the scaled window shows them: one word of G (green),
    # R (red), W (white, a lamp not drawn yet) and ? (anything else).
    # Under mutter the window's own pixels: mutter shows the lamps' changes, which the program
    # writes past Qt's painting, only at the program's next paint through Qt (seen with mutter
    # 43 on a loaded machine, 4 of 8 clicks; a focus change shows them).
    lamp_format='' lamp_source=root
    [[ $wm != mutter ]] || lamp_source=$window
    local lamp_x=$origin_x lamp_y=$origin_y
    [[ $lamp_source == root ]] || lamp_x=0 lamp_y=0
    while read -r left top w h; do
        lamp_format+="%[hex:p{$(at "$lamp_x" "$(awk -v l="$left" -v w="$w" 'BEGIN { print l + w / 2 }')"),$(at "$lamp_y" "$(awk -v t="$top" -v h="$h" 'BEGIN { print t + h / 2 }')")}] "
    done < <(layout_lamps)
    if wait_until 20000 all_lit; then
        ok "$size: the network shows in every lamp at this scale"
    else
        not_ok "$size: the network shows in every lamp at this scale"
        # Which of the ways it can fail: lamps white (the window never activated, so its first
        # activation has not drawn the network), the window still kept out of sight, or not
        # there at all.
        echo "# lamps: $(lamp_states); $(window_state "$window")"
    fi
    if [[ -n ${shown:-} ]]; then
        check "$size: the window shows the network it showed before the change" test "$(lamp_states)" = "$shown"
    fi
    before=$(lamp_states)
    echo "# lamps before: $before"
    read -r left top w h <<<"$(layout_get button Generate)"
    xdo mousemove "$(at_x $((left + w / 2)))" "$(at_y $((top + h / 2)))" click 1
    check "$size: a click on Generate draws a new network" wait_until 20000 changed
    shown=$(lamp_states)
    echo "# lamps after:  $shown"
}

# window_state WINDOW: whether the window manager has activated the window, and whether it
# still has the opacity the program gives it until its first frame is on it.
window_state() {
    local window active opacity
    window=$(printf '0x%x' "$1")
    active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
    opacity=$(xprop -id "$1" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.* = //p')
    if [[ $active == "$window" ]]; then active="$window (activated)"; else active="${active:-none} (not $window)"; fi
    echo "active window $active; its opacity ${opacity:-unset (shown)}"
}

# at ORIGIN V: a design coordinate of the client area where the client area starts at ORIGIN.
at() { awk -v o="$1" -v s="$scale" -v v="$2" 'BEGIN { printf "%d", o + v * s }'; }
# at_x X, at_y Y: a design coordinate of the client area, on the screen.
at_x() { at "$origin_x" "$1"; }
at_y() { at "$origin_y" "$1"; }
lamp_states() {
    local colour states=''
    for colour in $(import -window "$lamp_source" -depth 8 -format "$lamp_format" info:- 2>/dev/null); do
        case $colour in 00FF00) states+=G ;; FF0000) states+=R ;; FFFFFF) states+=W ;; *) states+='?' ;; esac
    done
    echo "$states"
}
# lit LAMPS: every lamp shows a neuron's state.
lit() { [[ ${#1} -eq 100 && $1 =~ ^[GR]+$ ]]; }
all_lit() { local s; s=$(lamp_states); lit "$s"; }
changed() { local s; s=$(lamp_states); [[ $s != "$before" ]] && lit "$s"; }

check_window "$screen"
if [[ -n $change_to ]]; then
    for size in "$change_to" "$screen"; do
        # The screen's new size, as xrandr --fb gives it (Xvfb then keeps no mode for its output).
        xrandr --fb "$size" >/dev/null 2>&1 || true
        wait_until 20000 area_is "$size" || session_fail "the work area did not follow the screen to $size: $(work_area)"
        # The window is fitted again: its size becomes the one that fits the new work area.
        refitted() {
            local window width
            window=$(find_window Lumaspruce 1000 "$pid") || return 1
            window_managed "$window" || return 1
            width=$(xwininfo -id "$window" | awk '/^  Width:/ { print $2 }')
            [[ $width != "$last_width" ]]
        }
        last_width=$width
        check "the window is fitted again when the screen becomes $size" wait_until 20000 refitted
        check_window "$size"
    done
fi
finish
