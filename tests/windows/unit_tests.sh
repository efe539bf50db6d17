#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Runs the Windows build's unit and window tests (CTest, each test program under wine64) in a
# fresh Wine prefix on a private Xvfb display with openbox. The window tests show real windows
# there (Qt's windows platform under Wine), so they run one at a time: two at once take the
# focus from each other and paint over each other.
# Usage: tests/windows/unit_tests.sh BUILD_DIR [CTEST ARGS...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:?usage: unit_tests.sh BUILD_DIR [CTEST ARGS...]}
build=$(cd "$build" && pwd)
shift

# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
# shellcheck source=SCRIPTDIR/../../harness/wine.sh
source "$here/../../harness/wine.sh"

session_start --wm openbox
wine_start
# A Windows program that waits through the whole run (cmd reading a pipe nobody writes to) keeps
# the prefix's services and its wineserver running, started here with output of their own.
# Otherwise every test program starts them afresh, seconds each, and they hold its output open
# after it has ended, so that CTest waits for them. The session stops it.
mkfifo "$session_dir/hold"
exec 3<>"$session_dir/hold"
"$wine_binary" cmd /k <&3 >/dev/null 2>&1 &
session_track $!
ctest --test-dir "$build" --output-on-failure --timeout 300 "$@"
