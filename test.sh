#!/usr/bin/env bash
# Builds everything and runs every test. Installs what is missing first (Debian 12).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test

build=build
if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMASPRUCE_WERROR=ON
fi
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --timeout 300 -j2
