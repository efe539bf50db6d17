#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The window carries the program's own icon on X11 (_NET_WM_ICON), which window managers show in
# the title bar and the task bar: 16, 32 and 48 pixels, each the pixels of packaging/icons.
#
# Usage: window_icon_test.sh PATH/TO/lumaspruce PATH/TO/packaging/icons
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: window_icon_test.sh PATH/TO/lumaspruce PATH/TO/icons}
icons=${2:?usage: window_icon_test.sh PATH/TO/lumaspruce PATH/TO/icons}
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

session_start --wm icewm
"$program" </dev/null >"$session_dir/program.log" 2>&1 &
app=$!
session_track "$app"
window=$(find_window Lumaspruce 20000 "$app") || session_fail "no window" "$session_dir/program.log"

# The program sets its icon just after showing the window.
has_icon() { xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; }
wait_until 10000 has_icon || echo "# no _NET_WM_ICON after 10 s"
# The property as numbers: width, height, then width x height ARGB pixels, for each size.
xprop -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON >"$session_dir/icon.txt"
for size in 16 32 48; do
    convert "$icons/lumaspruce-$size.png" -depth 8 rgba:"$session_dir/icon-$size.rgba"
done
[[ -z ${ICON_KEEP:-} ]] || cp "$session_dir"/icon* "$ICON_KEEP"/
python3 -B - "$session_dir" <<'PY'
import sys
folder = sys.argv[1]
text = open(f"{folder}/icon.txt").read()
numbers = [int(n) for n in text.split("=", 1)[1].replace(",", " ").split()] if "=" in text else []
icons = {}
while len(numbers) >= 2:
    w, h = numbers[0], numbers[1]
    icons[(w, h)] = numbers[2:2 + w * h]
    numbers = numbers[2 + w * h:]
failed = 0
for size in (16, 32, 48):
    data = open(f"{folder}/icon-{size}.rgba", "rb").read()
    expected = []
    for i in range(0, len(data), 4):
        r, g, b, a = data[i:i + 4]
        expected.append((a, r, g, b))
    got = icons.get((size, size))

    def close(e, p):
        # Fully transparent pixels may carry any colour; half transparent ones pass through
        # premultiplied pixels on the way, which rounds a channel by one.
        channels = ((p >> 24) & 255, (p >> 16) & 255, (p >> 8) & 255, p & 255)
        return e[0] == channels[0] == 0 or all(abs(x - y) <= 1 for x, y in zip(e, channels))
    same = got is not None and len(got) == len(expected) and all(close(e, p) for e, p in zip(expected, got))
    print(("ok" if same else "not ok") + f" - the {size} x {size} icon is the program's own")
    failed += not same
print(f"{3 - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
PY
