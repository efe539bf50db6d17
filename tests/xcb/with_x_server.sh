#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Runs a command in a private X session, under the named window manager or none.
# Usage: with_x_server.sh [--wm openbox|fluxbox|icewm] [--depth 24|16] command [args...]
set -euo pipefail
# shellcheck source=../../harness/session.sh
source "$(dirname "$0")/../../harness/session.sh"

wm=none depth=24
while [[ ${1:-} == --wm || ${1:-} == --depth ]]; do
    [[ $1 == --wm ]] && wm=$2 || depth=$2
    shift 2
done
session_start --wm "$wm" --depth "$depth"
status=0
"$@" || status=$?
exit "$status"
