#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Runs the Windows build's unit tests (CTest, each test program under wine64) in a fresh Wine
# prefix on a private Xvfb display with openbox.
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
ctest --test-dir "$build" --output-on-failure --timeout 300 -j2 "$@"
