#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# The CPU the page costs the machine during a run at slider 1 ("Random"): all the browser's
# processes, in chromium and firefox-esr, beside the floor page (floor/: the same photograph and
# lamps drawn the cheapest way we know) measured in turns with it in the same browser. Software
# raster, as on a machine without a GPU. Asserts nothing.
# Usage: bench/web/page_cpu.sh [BUILD_DIR] [SECONDS] [ROUNDS] [--headless]
#   BUILD_DIR defaults to build, SECONDS to 10, ROUNDS to 3. The browsers show their windows on a
#   private Xvfb, as a user's browser would; --headless runs them headless, as the tests do.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10} rounds=${3:-3} mode=${4:-}
cmake --build "$build" --target lumaspruce_web lumaspruce_layout >/dev/null
node_dir=$build/bench/web/node
"$root/web/harness/npm_ci.sh" "$root/web" "$node_dir" >/dev/null
args=(--site "$build/web/site" --floor "$root/bench/web/floor" --layout "$build/tools/lumaspruce_layout"
      --seconds "$seconds" --rounds "$rounds")
if [[ $mode != --headless ]]; then
    # shellcheck source=../../harness/session.sh
    source "$root/harness/session.sh"
    session_start --wm openbox --screen 1280x1024
    args+=(--headful)
fi
LUMASPRUCE_NODE_MODULES=$node_dir/node_modules node "$root/bench/web/page_cpu.mjs" "${args[@]}"
