#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The commands' keys on a real X server (Xvfb, openbox), typed with xdotool:
# - in every keyboard layout (setxkbmap): Alt with the letter where the layout has Latin letters
#   (us, de, fr, and us,ru in either group), Alt with the key in the place of the US keyboard's
#   G, N, A and S where it has none (ru, gr, il);
# - once a press: a command's key held down for seconds, with the X server repeating it, runs
#   the command once.
#
# Usage: keys_test.sh PROGRAM PATH/TO/lumaspruce_layout PATH/TO/lamp_probe
# Prints one "ok - ..." / "not ok - ..." line per check and a final "N passed, M failed" line.
# shellcheck disable=SC2317  # functions called through check() look unreachable to it
set -Eeuo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage="usage: keys_test.sh PROGRAM PATH/TO/lumaspruce_layout PATH/TO/lamp_probe"
program=${1:?$usage}
layout=${2:?$usage}
probe=${3:?$usage}
for tool in Xvfb openbox xdotool setxkbmap xset xwininfo import; do
    if ! command -v "$tool" >/dev/null; then
        echo "keys_test.sh: $tool is missing (scripts/deps.sh test installs it)" >&2
        exit 2
    fi
done

# shellcheck source=SCRIPTDIR/../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
# shellcheck source=SCRIPTDIR/screen.sh
source "$here/screen.sh"

session_start --wm openbox
layout_load "$layout"
"$program" >"$session_dir/program.log" 2>&1 &
app_pid=$!
session_track "$app_pid"
if ! window=$(find_window Lumaspruce 30000 "$app_pid") || ! wait_until 30000 window_managed "$window" ||
    ! screen_init "$window"; then
    not_ok "the program shows its window under openbox"
    note <"$session_dir/program.log"
    finish
fi
xdo windowactivate --sync "$window"
all_lit_now() { all_lit "$(capture_lamps)"; }
wait_until 10000 all_lit_now || true

# What each command does, seen on the lamps; the mode group shows "Random" and the slider is at
# 10 (a step every 200 ms) from the start.
changes_lamps() { # KEYSYM...: typing the keys changes the lamps
    local before
    before=$(lamp_states "$(capture_lamps)")
    xdo key --window "$window" "$@"
    wait_for_lamp_change "$before" 3000
}
commands_work() { # G N A S: the four keysyms in the places or with the letters of the layout
    changes_lamps "alt+$1" || { echo "# Generate did not draw a new network"; return 1; }
    changes_lamps "alt+$2" || { echo "# Next did not sweep the network"; return 1; }
    changes_lamps "alt+$3" || { echo "# Automatically did not start a run"; return 1; }
    xdo key --window "$window" "alt+$4"
    stays_put || { echo "# Stop did not end the run"; return 1; }
}

# --- 1. Keys in every layout ---------------------------------------------------------------------

# Each row: the layout, its group to type in (0 first, 1 second), and the keysyms that the keys in
# the places of G, N, A and S give there. By letter, xdotool types the letter wherever the layout
# has it (fr's A is in the US keyboard's Q place); by place, the layout's own letters there.
layouts=(
    "us 0 g n a s"
    "de 0 g n a s"
    "fr 0 g n a s"
    "us,ru 0 g n a s"
    "us,ru 1 Cyrillic_pe Cyrillic_te Cyrillic_ef Cyrillic_yeru"
    "ru 0 Cyrillic_pe Cyrillic_te Cyrillic_ef Cyrillic_yeru"
    "gr 0 Greek_gamma Greek_nu Greek_alpha Greek_sigma"
    "il 0 hebrew_ayin hebrew_mem hebrew_shin hebrew_dalet"
)
for row in "${layouts[@]}"; do
    read -r name group g n a s <<<"$row"
    # Caps Lock switches the group, as on a desktop; the program learns of the new keymap from
    # the X server.
    setxkbmap -layout "$name" -option '' -option grp:caps_toggle
    ((group == 0)) || xdo key Caps_Lock
    sleep 0.2
    check "layout $name (group $((group + 1))): Alt+G, Alt+N, Alt+A and Alt+S run Generate, Next, Automatically and Stop" \
        commands_work "$g" "$n" "$a" "$s"
done
setxkbmap -layout us -option ''

# --- 2. One command per press ---------------------------------------------------------------------

# The X server repeats a held key after a delay (660 ms on Xvfb), some 25 times a second.
settings=$(xset q)
repeating=$(sed -n 's/^ *auto repeat: *\([a-z]*\).*/\1/p' <<<"$settings")
delay=$(sed -n 's/^ *auto repeat delay: *\([0-9]*\).*/\1/p' <<<"$settings")
rate=$(sed -n 's/.*repeat rate: *\([0-9]*\).*/\1/p' <<<"$settings")
check "the X server repeats a held key (auto repeat $repeating, after ${delay:-?} ms, $rate a second)" \
    test "$repeating" = on -a "${delay:-9999}" -lt 800

# lamp_probe counts the frames whose lamps differ from the one before; each new network is one.
count_frames() { # MS: prints the frames the window showed in MS ms
    "$probe" --timeout-ms 5000 --count-ms "$1" 2>&1 | sed -n 's/.*frames=\([0-9]*\).*/\1/p'
}
hold() { # KEYS S_BEFORE MS_COUNTED: holds KEYS down and counts the frames after S_BEFORE s of
    # it into $held; $changed says whether the lamps changed at all
    local before
    before=$(lamp_states "$(capture_lamps)")
    xdo keydown --window "$window" "$1"
    sleep "$2"
    held=$(count_frames "$3")
    held=${held:-none}
    xdo keyup --window "$window" "$1"
    changed=false
    [[ $(lamp_states "$(capture_lamps)") != "$before" ]] && changed=true
    return 0
}

# Generate held for three seconds: one new network when the key goes down, then none while it
# repeats (some 25 a second would each draw one).
hold alt+g 0.8 2000
check "Alt+G held down: one network, drawn as the key went down" test "$changed" = true
check "Alt+G held down for 2.8 s: no further networks while the key repeats (counted $held in the last 2 s)" \
    test "$held" = 0

# Automatically held at slider 10: the run's own pace, a step every 200 ms, at most 10 new
# networks in 2 s however the machine is loaded (ticks do not pile up); each repeat would
# add a step, some 50 more.
hold alt+a 0.8 2000
xdo key --window "$window" alt+s
check "Alt+A held down for 2.8 s at slider 10: the run's steps only, at most 11 in the last 2 s (counted $held)" \
    test "$held" != none -a "${held/none/99}" -le 11

check "the program still runs" process_alive "$app_pid"
finish
