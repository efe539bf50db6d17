#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The program as assistive technology sees it: a private D-Bus session with the AT-SPI bus
# (at-spi2-core), the program on a real X server, and a pyatspi client reading its tree.
#
# Usage: accessibility_test.sh PATH/TO/lumaspruce
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: accessibility_test.sh PATH/TO/lumaspruce}
# shellcheck source=../../harness/session.sh
source "$here/../../harness/session.sh"

session_start --wm openbox
# dbus-run-session ends the bus, and what D-Bus started on it (the AT-SPI bus and registry),
# when the inner run ends.
dbus-run-session -- bash -s "$program" "$here" "$session_dir" <<'INNER'
set -uo pipefail
program=$1 here=$2 log=$3/program.log
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" </dev/null >"$log" 2>&1 &
app=$!
/usr/bin/python3 -B "$here/atspi_check.py" </dev/null
status=$?
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
exit $status
INNER
