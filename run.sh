#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Builds the program and opens its window. Installs what is missing first (Debian 12).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh build

build=build-release
if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLUMASPRUCE_BENCH=OFF
fi
cmake --build "$build" --target lumaspruce
exec "$build/ui/lumaspruce"
