#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Builds the program and opens its window. Installs what is missing first (Debian 12).
# `./run.sh web` builds the web page instead (build-web/site) and serves it on this machine.
set -euo pipefail
cd "$(dirname "$0")"

if [[ ${1:-} == web ]]; then
    scripts/deps.sh web
    if [[ ! -f build-web/build.ninja ]]; then
        cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
    cmake --build build-web --target lumaspruce_web
    # Any static server serves the folder; this one listens on this machine only, on a free port.
    exec python3 - "$PWD/build-web/site" <<'PY'
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
    print(f"Lumaspruce is at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PY
fi

scripts/deps.sh build
build=build-release
if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLUMASPRUCE_BENCH=OFF
fi
cmake --build "$build" --target lumaspruce
exec "$build/ui/lumaspruce"
