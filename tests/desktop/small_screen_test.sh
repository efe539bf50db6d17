#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The window on a small screen, under openbox: where it would not fit the work area (the screen
# less its panels) it is drawn smaller as a whole, so that its frame lies inside the work area,
# every lamp is on the screen and the picture buttons still answer a real click; where it fits,
# it keeps its size.
#
# Usage: small_screen_test.sh lumaspruce strut_panel lumaspruce_layout WxH [PANEL_HEIGHT [DPI]]
set -euo pipefail
usage='usage: small_screen_test.sh lumaspruce strut_panel lumaspruce_layout WxH [panel-height [dpi]]'
program=${1:?$usage} panel_program=${2:?$usage} layout_program=${3:?$usage} screen=${4:?$usage}
panel=${5:-0} dpi=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

layout_load "$layout_program"
read -r design_width design_height <<<"$(layout_get client)"
session_start --wm openbox --screen "$screen"
echo "# screen $screen, panel ${panel} px, Xft.dpi ${dpi:-(unset)}"

if ((panel > 0)); then
    "$panel_program" "$panel" >"$session_dir/panel.out" 2>&1 &
    session_track $!
    wait_until 10000 grep -q ready "$session_dir/panel.out" || session_fail "the panel did not start"
fi
if [[ -n $dpi ]]; then
    # What xrdb would set: Qt reads the screen's resolution from the X resources.
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi" || session_fail "cannot set Xft.dpi"
fi

# The work area the window manager announces: "LEFT TOP WIDTH HEIGHT".
work_area() { xprop -root _NET_WORKAREA | awk -F' = ' '{ split($2, v, ", "); print v[1], v[2], v[3], v[4] }'; }
expected_height=${screen#*x}
expected_height=$((expected_height - panel))
area_has_panel() { [[ $(work_area) == *" $expected_height" ]]; }
wait_until 10000 area_has_panel || session_fail "the work area does not leave out the panel: $(work_area)" "$session_dir/panel.out"
read -r area_left area_top area_width area_height <<<"$(work_area)"

"$program" >"$session_dir/program.log" 2>&1 &
pid=$!
session_track "$pid"
window=$(find_window Lumaspruce 20000 "$pid") || session_fail "no window" "$session_dir/program.log"
wait_until 10000 window_managed "$window" || session_fail "the window manager did not frame the window"

read -r frame_left frame_right frame_top frame_bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS |
    awk -F' = ' '{ gsub(",", "", $2); print $2 }')"
read -r origin_x origin_y <<<"$(client_origin "$window")"
read -r width height <<<"$(xwininfo -id "$window" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')"
scale=$(awk -v w="$width" -v d="$design_width" 'BEGIN { printf "%.4f", w / d }')
echo "# window ${width}x${height} at $origin_x,$origin_y (scale $scale), frame $frame_left $frame_right $frame_top $frame_bottom; work area $area_left $area_top ${area_width}x${area_height}"

frame_inside_work_area() {
    ((origin_x - frame_left >= area_left && origin_y - frame_top >= area_top &&
        origin_x + width + frame_right <= area_left + area_width &&
        origin_y + height + frame_bottom <= area_top + area_height))
}
check "the whole frame lies inside the work area" frame_inside_work_area

# The window is scaled as a whole: both sides by the same factor.
one_factor() {
    awk -v w="$width" -v h="$height" -v dw="$design_width" -v dh="$design_height" \
        'BEGIN { d = h - w * dh / dw; exit !(d > -1.5 && d < 1.5) }'
}
check "width and height are scaled by one factor ($scale)" one_factor

fits_unscaled() {
    ((design_width + 8 <= area_width && design_height + 44 + 1 <= area_height))
}
if fits_unscaled && [[ -z $dpi ]]; then
    check "where the window fits it keeps its size" test "$width" -eq "$design_width" -a "$height" -eq "$design_height"
else
    check "where it would not fit it is drawn smaller" test "$width" -lt "$design_width"
fi

# at X: a design coordinate of the client area, on the screen.
at_x() { awk -v o="$origin_x" -v s="$scale" -v v="$1" 'BEGIN { printf "%d", o + v * s }'; }
at_y() { awk -v o="$origin_y" -v s="$scale" -v v="$1" 'BEGIN { printf "%d", o + v * s }'; }

read -r screen_width screen_height <<<"${screen/x/ }"
lamps_on_screen() {
    local left top w h bad=0
    while read -r left top w h; do
        (($(at_x "$left") >= 0 && $(at_y "$top") >= 0 && $(at_x $((left + w))) <= screen_width &&
            $(at_y $((top + h))) <= screen_height)) || bad=$((bad + 1))
    done < <(layout_lamps)
    ((bad == 0)) || echo "# $bad lamp(s) off the screen"
    ((bad == 0))
}
check "every lamp's box is on the screen" lamps_on_screen

# The colours at the lamps' centres, as the scaled window shows them: one word of G, R and ?.
lamp_format=''
while read -r left top w h; do
    lamp_format+="%[hex:p{$(at_x "$(awk -v l="$left" -v w="$w" 'BEGIN { print l + w / 2 }')"),$(at_y "$(awk -v t="$top" -v h="$h" 'BEGIN { print t + h / 2 }')")}] "
done < <(layout_lamps)
lamp_states() {
    local colour states=''
    for colour in $(import -window root -depth 8 -format "$lamp_format" info:- 2>/dev/null); do
        case $colour in 00FF00) states+=G ;; FF0000) states+=R ;; *) states+='?' ;; esac
    done
    echo "$states"
}
all_lit() { local s; s=$(lamp_states); [[ ${#s} -eq 100 && $s != *'?'* ]]; }
check "the first network shows in every lamp at this scale" wait_until 10000 all_lit
before=$(lamp_states)
echo "# lamps before: $before"

read -r left top w h <<<"$(layout_get button Generate)"
xdo mousemove "$(at_x $((left + w / 2)))" "$(at_y $((top + h / 2)))" click 1
changed() { local s; s=$(lamp_states); [[ $s != "$before" && $s != *'?'* ]]; }
check "a click on Generate draws a new network" wait_until 5000 changed
echo "# lamps after:  $(lamp_states)"
finish
