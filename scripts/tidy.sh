#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Runs clang-tidy (the checks in .clang-tidy) over the program's own sources.
# Usage: scripts/tidy.sh [build-dir]   (the build dir holds compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ -f $build/compile_commands.json ]] || { echo "no $build/compile_commands.json: configure first" >&2; exit 2; }
# The generated moc files must exist before the sources that include them are checked.
cmake --build "$build" --target unit1 >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# Only the sources this build compiles: a build without the X11 backend has no flags for its files.
find engine ui -name '*.cpp' | while read -r source; do
    grep -q "\"file\": \"$PWD/$source\"" "$build/compile_commands.json" && printf '%s\0' "$source"
done | xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet >"$log" 2>&1 || status=$?
grep -v -E '^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' "$log" || true
if [[ $status -eq 0 ]]; then
    echo "clang-tidy: no findings in engine/ and ui/"
fi
exit "$status"
