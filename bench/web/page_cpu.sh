#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# The CPU the page costs the machine during a run at slider 1 ("Random"): all the browser's
# processes, in chromium and firefox-esr, beside the floor page (floor/: the same photograph and
# lamps drawn the cheapest way we know) measured in turns with it in the same browser. Software
# raster, as on a machine without a GPU. Asserts nothing.
# Usage: bench/web/page_cpu.sh [BUILD_DIR] [--headless] [--seconds N] [--rounds N] [--viewport WxH]
#                               [--browsers chromium,firefox] [--compare SITE_DIR]
#   BUILD_DIR defaults to build; 10 s, 3 rounds, a 1015x753 viewport (the window at scale 1). The
#   browsers show their windows on a private Xvfb with openbox, as a user's browser would;
#   --headless runs them headless, as the tests do.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
if [[ $# -gt 0 && $1 != --* ]]; then
    build=$1
    shift
fi
build=$(cd "$build" && pwd)
headless=false
args=()
for arg in "$@"; do
    if [[ $arg == --headless ]]; then headless=true; else args+=("$arg"); fi
done
cmake --build "$build" --target lumaspruce_web lumaspruce_layout >/dev/null
node_dir=$build/bench/web/node
"$root/web/harness/npm_ci.sh" "$root/web" "$node_dir" >/dev/null
args+=(--site "$build/web/site" --floor "$root/bench/web/floor" --layout "$build/tools/lumaspruce_layout")
if ! $headless; then
    # shellcheck source=SCRIPTDIR/../../harness/session.sh
    source "$root/harness/session.sh"
    session_start --wm openbox --screen 2048x1280
    args+=(--headful)
fi
LUMASPRUCE_NODE_MODULES=$node_dir/node_modules node "$root/bench/web/page_cpu.mjs" "${args[@]}"
