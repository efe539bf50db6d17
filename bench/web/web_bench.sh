#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# The web page's figures beside their goals: page weight, time to the first network shown in
# headless chromium, sweeps and a generation in WebAssembly against the same loop natively,
# ticks a second at slider 1. Asserts nothing.
# Usage: bench/web/web_bench.sh [BUILD_DIR] [NAVIGATIONS]   (BUILD_DIR defaults to build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
navigations=${2:-9}
cmake --build "$build" --target lumaspruce_web web_sweep_timing web_sweep_timing_js >/dev/null
node_dir=$build/bench/web/node
"$root/web/harness/npm_ci.sh" "$root/web" "$node_dir" >/dev/null
LUMASPRUCE_NODE_MODULES=$node_dir/node_modules exec node "$root/bench/web/web_bench.mjs" \
    --site "$build/web/site" --native "$build/bench/web/web_sweep_timing" \
    --wasm "$build/bench/web/web_sweep_timing.js" --navigations "$navigations"
