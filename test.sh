#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Builds everything and runs every test, then runs the unit and window tests again in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. Installs what is missing first (Debian 12).
set -euo pipefail
cd "$(dirname "$0")"
# Each stage's time, as it ends (.ci/run adds the Windows half and the whole).
stage_started=$SECONDS
stage_done() {
    local took=$((SECONDS - stage_started))
    printf '== %s: %d min %02d s\n' "$1" $((took / 60)) $((took % 60))
    stage_started=$SECONDS
}
scripts/deps.sh test
stage_done "packages (scripts/deps.sh test)"

build=build
if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMASPRUCE_WERROR=ON
fi
cmake --build "$build"
stage_done "build"
ctest --test-dir "$build" --output-on-failure --timeout 300 -j2
stage_done "tests"

sanitized=build-sanitize
if [[ ! -f $sanitized/build.ninja ]]; then
    cmake -S . -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMASPRUCE_WERROR=ON -DLUMASPRUCE_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$sanitized" --target engine_tests table_tests web_form_tests ui_tests xcb_tests high_dpi_tests lumaspruce lamp_probe lumaspruce_layout
stage_done "sanitizer build"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
ctest --test-dir "$sanitized" --output-on-failure --timeout 600 -j2 -L sanitize
stage_done "sanitizer tests"
