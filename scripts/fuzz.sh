#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Fuzzes the picture decoder with libFuzzer: scripts/fuzz.sh [runs] (default 1,000,000).
# The decoder's own reports of damaged streams are silenced (-close_fd_mask=2); libFuzzer's
# output is not. The seed corpus is the two built-in pictures, cut short and with flipped bits.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
build=build-fuzz

if [[ ! -f $build/build.ninja ]]; then
    CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMASPRUCE_FUZZ=ON \
        -DBUILD_TESTING=OFF -DLUMASPRUCE_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target jpeg_fuzzer

corpus=$build/jpeg-corpus
if [[ ! -d $corpus ]]; then
    mkdir -p "$corpus"
    for picture in assets/background.jpg assets/button.jpg; do
        name=$(basename "$picture" .jpg)
        size=$(stat -c %s "$picture")
        cp "$picture" "$corpus/$name"
        for cut in 2 200 700 $((size / 2)) $((size - 2)); do
            head -c "$cut" "$picture" >"$corpus/$name-cut-$cut"
        done
        for offset in 30 150 400 $((size / 3)); do
            cp "$picture" "$corpus/$name-flip-$offset"
            printf '\x5a' | dd of="$corpus/$name-flip-$offset" bs=1 seek="$offset" conv=notrunc status=none
        done
    done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$corpus"/* "$work"/
status=0
"$build/tests/fuzz/jpeg_fuzzer" -runs="$runs" -max_len=300000 -rss_limit_mb=1024 -timeout=10 \
    -close_fd_mask=2 -print_final_stats=1 "$work" >"$work.log" 2>&1 || status=$?
grep -E '^(stat::|Done|==[0-9]+==|SUMMARY|artifact)' "$work.log" || tail -20 "$work.log"
rm -f "$work.log"
exit "$status"
