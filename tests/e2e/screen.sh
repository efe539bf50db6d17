# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Sourced by e2e_test.sh: reads the program's lamps and controls back from screenshots of the
# root window (ImageMagick's import). Needs harness/session.sh with the layout loaded.
#
#   screen_init WINDOW     where the window's client area is and where its lamps are
#   capture_lamps          the 100 lamp centres of a fresh screenshot as RRGGBB words
#   lamp_states, all_lit, describe_unlit COLOURS
#   region_signature LEFT TOP WIDTH HEIGHT   a hash of a client rectangle, to see it repaint
#   wait_for_lamp_change, stays_put, wait_for_region_change

origin_x='' origin_y='' lamp_count=0

# One ImageMagick format string that prints the lamp centres of a screenshot as RRGGBB words.
lamp_format=''

# screen_init WINDOW: reads the client area's position and builds the lamp format; fails when the
# window's position cannot be read.
screen_init() {
    local origin left top width height
    origin=$(client_origin "$1") || return 1
    read -r origin_x origin_y <<<"$origin"
    lamp_format='' lamp_count=0
    while read -r left top width height; do
        lamp_format+="%[hex:p{$((origin_x + left + (width - 1) / 2)),$((origin_y + top + (height - 1) / 2))}] "
        lamp_count=$((lamp_count + 1))
    done < <(layout_lamps)
}

# Prints the lamp colours of one fresh screenshot: 100 RRGGBB words on one line (nothing when the
# screen could not be read, which the lamp checks then report).
capture_lamps() {
    import -window root -depth 8 -format "$lamp_format\n" info:- 2>/dev/null || true
}

# lamp_states COLOURS: the lamps as one word of G (pure green), R (pure red) and ? (anything else).
lamp_states() {
    local colour states=''
    for colour in $1; do
        case $colour in
        00FF00) states+=G ;;
        FF0000) states+=R ;;
        *) states+='?' ;;
        esac
    done
    echo "$states"
}

# all_lit COLOURS: every one of the 100 lamps is pure red or pure green.
all_lit() {
    local states
    states=$(lamp_states "$1")
    [[ ${#states} -eq $lamp_count && $states != *'?'* ]]
}

# Describes what is wrong with a lamp vector, for the report.
describe_unlit() {
    local i=0 colour shown=0 text=''
    for colour in $1; do
        i=$((i + 1))
        if [[ $colour != 00FF00 && $colour != FF0000 ]]; then
            ((shown < 5)) && text+=" Shape$i=#$colour"
            shown=$((shown + 1))
        fi
    done
    echo "${shown} lamp(s) neither pure red nor pure green:$text"
}

# region_signature LEFT TOP WIDTH HEIGHT: a signature of a client rectangle (a box as layout_get
# prints it), to see whether a control repainted.
region_signature() {
    import -window root -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" +repage -format '%#\n' info:- 2>/dev/null ||
        true
}

# wait_for_lamp_change OLD_STATES TIMEOUT_MS: captures until the lamp states differ from OLD_STATES;
# leaves the last capture in $lamps and succeeds when they changed in time.
wait_for_lamp_change() {
    local deadline=$(($(now_ms) + $2))
    while true; do
        lamps=$(capture_lamps)
        [[ $(lamp_states "$lamps") != "$1" ]] && return 0
        (($(now_ms) >= deadline)) && return 1
        sleep 0.05
    done
}

# stays_put: two captures 300 ms apart show the same lamps. A busy machine may deliver the click that
# stops the lamps a little late, so up to three pairs are taken; a running network at the fastest
# speed changes within 300 ms every time. Leaves the last capture in $lamps.
stays_put() {
    local first
    for _ in 1 2 3; do
        first=$(lamp_states "$(capture_lamps)")
        sleep 0.3
        lamps=$(capture_lamps)
        [[ $(lamp_states "$lamps") == "$first" ]] && return 0
    done
    return 1
}

# wait_for_region_change SIGNATURE TIMEOUT_MS LEFT TOP WIDTH HEIGHT
wait_for_region_change() {
    local old=$1 deadline=$(($(now_ms) + $2))
    shift 2
    while true; do
        [[ $(region_signature "$@") != "$old" ]] && return 0
        (($(now_ms) >= deadline)) && return 1
        sleep 0.05
    done
}
