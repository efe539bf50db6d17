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
# One wineserver and one start of the prefix's services for every test program: started by a
# test program, the services would hold its output open and CTest would wait for them.
wine_hold
ctest --test-dir "$build" --output-on-failure --timeout 300 "$@"
