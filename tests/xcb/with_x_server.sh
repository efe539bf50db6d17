#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Runs a command in a private X session, under the named window manager or none.
# Usage: with_x_server.sh [--wm openbox|fluxbox|icewm] command [args...]
set -euo pipefail
# shellcheck source=../../harness/session.sh
source "$(dirname "$0")/../../harness/session.sh"

wm=none
if [[ ${1:-} == --wm ]]; then
    wm=$2
    shift 2
fi
session_start --wm "$wm"
status=0
"$@" || status=$?
exit "$status"
