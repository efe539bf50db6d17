# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Sourced after harness/session.sh by the tests that find the window on a Wayland compositor's
# output by what differs from the empty desktop. The test sets `width` and `height` (the
# output's), `top_bar` (the rows at the top that a desktop's bar takes, 0 without one) and
# `look` (the pictures' format: png or ppm), and defines `shot FILE`, which reads the output.
#
#   empty_settled   the empty desktop is read into $session_dir/empty.$look once two looks agree
#   frame_box       "LEFT TOP WIDTH HEIGHT" of the window with its title bar, in the last look,
#                   $session_dir/now.$look; fails while nothing of a window's size differs

# The empty desktop, once two looks agree (a compositor may still fade its background in).
empty_settled() {
    shot "$session_dir/now.$look" || return 1
    if [[ -f $session_dir/empty.$look ]] &&
        [[ $(compare -metric AE "$session_dir/empty.$look" "$session_dir/now.$look" null: 2>&1 || true) == 0 ]]; then
        return 0
    fi
    mv "$session_dir/now.$look" "$session_dir/empty.$look"
    sleep 0.2
    return 1
}

# What differs from the empty desktop, a compositor's faint shadows below the threshold, the top
# bar (whose clock and menus change by themselves) and the bottom right corner, where the
# pointer waits, left out.
frame_box() {
    local geometry
    shot "$session_dir/now.$look" || return 1
    geometry=$(convert "$session_dir/empty.$look" "$session_dir/now.$look" -compose difference -composite \
        -colorspace gray -threshold 25% -fill black -draw "rectangle 0,0,$width,$((top_bar - 1))" \
        -draw "rectangle $((width - 48)),$((height - 48)),$width,$height" \
        -format '%@' info: 2>/dev/null) || return 1
    [[ $geometry =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    ((BASH_REMATCH[1] > 50 && BASH_REMATCH[2] > 50)) || return 1
    echo "${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}
