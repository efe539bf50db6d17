# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Sourced by the test scripts: one "ok - ..." / "not ok - ..." line per check and a closing
# "N passed, M failed" line; the script's exit status says whether any check failed.

tap_passed=0
tap_failed=0

ok() { tap_passed=$((tap_passed + 1)); echo "ok - $1"; }
not_ok() { tap_failed=$((tap_failed + 1)); echo "not ok - $1"; }
note() { sed 's/^/# /'; }

# check DESCRIPTION COMMAND...: one check, passed when COMMAND succeeds.
check() {
    local description=$1
    shift
    if "$@"; then ok "$description"; else not_ok "$description"; fi
}

finish() {
    echo "$tap_passed passed, $tap_failed failed"
    exit $((tap_failed > 0 ? 1 : 0))
}

# median N...: the middle value (the lower middle one for an even count).
median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}
