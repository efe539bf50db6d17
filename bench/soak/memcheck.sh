#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Leak check of the window under valgrind's memcheck: memcheck_harness shows the window on Qt's
# offscreen platform, runs the automatic mode at 20 ms a tick for N ticks in Random mode and N
# in Hopefield mode, closes the window and returns from main, so every destructor has run when
# valgrind looks for lost memory.
#
#   bench/soak/memcheck.sh [ticks-per-mode]   (default 200)
#
# Prints the definite leaks whose stacks pass through our own sources (the project tree, the
# generated files of the build included) and those elsewhere, the totals that qt.supp
# suppressed, and valgrind's error summary. Exits non-zero when our code leaks, valgrind
# reports any unsuppressed error, or the harness fails.
# MEMCHECK_NO_SUPPRESSIONS=1 runs without qt.supp and asks valgrind for suppression entries;
# MEMCHECK_LOG=FILE keeps valgrind's log there.
# The harness comes from $BENCH_BIN_DIR (default: build/bench/soak).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
ticks=${1:-200}
[[ $ticks =~ ^[1-9][0-9]*$ ]] || { echo "usage: memcheck.sh [ticks-per-mode]" >&2; exit 2; }
bin_dir=${BENCH_BIN_DIR:-$root/build/bench/soak}
harness=$bin_dir/memcheck_harness
[[ -x $harness ]] || { echo "missing $harness: build it first (cmake --build build --target memcheck_harness)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is needed: apt-get install valgrind" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lumaspruce-memcheck.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
log=${MEMCHECK_LOG:-$work/valgrind.log}
if [[ ${MEMCHECK_NO_SUPPRESSIONS:-0} == 1 && -z ${MEMCHECK_LOG:-} ]]; then
    log=$(mktemp "${TMPDIR:-/tmp}/lumaspruce-memcheck-nosupp.XXXXXX.log")  # kept for its entries
fi

options=(--tool=memcheck --leak-check=full --errors-for-leak-kinds=definite --show-leak-kinds=definite
         --num-callers=50 --fullpath-after= -v --log-file="$log")
if [[ ${MEMCHECK_NO_SUPPRESSIONS:-0} == 1 ]]; then
    options+=(--gen-suppressions=all)
    echo "running without suppressions"
else
    options+=(--suppressions="$here/qt.supp")
fi

echo "memcheck of memcheck_harness on the offscreen platform, $ticks ticks per mode at 20 ms"
started=$(date +%s)
status=0
XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen valgrind "${options[@]}" "$harness" "$ticks" \
    >"$work/harness.out" 2>"$work/harness.err" || status=$?
echo "harness: $(cat "$work/harness.out") (exit code $status, $(( $(date +%s) - started )) s under valgrind)"
if [[ -s $work/harness.err ]]; then
    sed 's/^/  harness: /' "$work/harness.err"
fi

# Definite-leak records: "B bytes in N blocks are definitely lost" (B may read "T (D direct, I
# indirect)"), then the stack up to the next empty line. A record is ours when any frame names a
# file under the project root.
summary=$(awk -v root="$root/" '
    function flush() {
        if (!inRecord) return
        if (ours) { ourBytes += bytes; ourBlocks += blocks; ourRecords++ }
        else { otherBytes += bytes; otherBlocks += blocks; otherRecords++ }
        inRecord = 0
    }
    /are definitely lost in loss record/ {
        flush()
        line = $0
        sub(/^==[0-9]+== /, "", line)
        split(line, word, " ")
        bytes = word[1]; gsub(/,/, "", bytes)
        match(line, /bytes in [0-9,]+ blocks/)
        blocks = substr(line, RSTART + 9, RLENGTH - 16); gsub(/,/, "", blocks)
        inRecord = 1; ours = 0
        next
    }
    inRecord && /^==[0-9]+== *$/ { flush(); next }
    inRecord && index($0, root) { ours = 1 }
    END {
        flush()
        printf "%d %d %d %d %d %d\n", ourBytes, ourBlocks, ourRecords, otherBytes, otherBlocks, otherRecords
    }' "$log")
read -r our_bytes our_blocks our_records other_bytes other_blocks other_records <<<"$summary"

leak_line() { grep -E "^==[0-9]+== +$1:" "$log" | tail -n 1 | sed -E "s/^==[0-9]+== +$1: *//"; }
error_summary=$(grep -E '^==[0-9]+== ERROR SUMMARY' "$log" | tail -n 1 | sed -E 's/^==[0-9]+== //')
[[ -n $error_summary ]] || { echo "valgrind wrote no error summary; its log ends with:" >&2; tail -n 20 "$log" >&2; exit 1; }
errors=$(sed -E 's/^ERROR SUMMARY: ([0-9,]+) errors.*/\1/' <<<"$error_summary" | tr -d ,)

echo
echo "definite leaks in our code: $our_bytes bytes in $our_blocks blocks ($our_records loss records)"
echo "definite leaks elsewhere (Qt and system libraries, not suppressed): $other_bytes bytes in $other_blocks blocks ($other_records loss records)"
echo "leak summary: definitely lost $(leak_line 'definitely lost'); indirectly lost $(leak_line 'indirectly lost');" \
     "possibly lost $(leak_line 'possibly lost'); still reachable $(leak_line 'still reachable')"
echo "suppressed by qt.supp: leaks $(leak_line suppressed); $(sed -E 's/.*\(suppressed: (.*)\)$/errors \1 contexts/' <<<"$error_summary")"
used=$(grep -E '^--[0-9]+-- used_suppression:' "$log" | sed -E 's/^--[0-9]+-- used_suppression: *//' || true)
if [[ -n $used ]]; then
    mapfile -t used_lines <<<"$used"
    printf '  used suppression: %s\n' "${used_lines[@]}"
else
    echo "  no suppression was used"
fi
echo "$error_summary"

if ((our_records > 0)); then
    echo
    echo "stacks of our leaks:"
    awk -v root="$root/" '
        /are definitely lost in loss record/ { n = 0; keep = 0; delete lines }
        /are definitely lost in loss record/, /^==[0-9]+== *$/ { lines[++n] = $0; if (index($0, root)) keep = 1 }
        /^==[0-9]+== *$/ && keep { for (i = 1; i <= n; i++) print lines[i]; keep = 0 }' "$log"
fi
[[ $log == "$work"/* ]] || echo "valgrind's log: $log"

((status == 0 && our_records == 0 && errors == 0))
