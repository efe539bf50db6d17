#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# npm_ci.sh WEB_DIR DEST: installs the page tests' npm packages, exactly as web/package-lock.json
# locks them, into DEST/node_modules; does nothing when they are already there from this lock.
set -euo pipefail
web=$1 dest=$2
mkdir -p "$dest"
if [[ -d $dest/node_modules ]] && cmp -s "$web/package-lock.json" "$dest/node_modules/.lumaspruce-lock"; then
    exit 0
fi
cp "$web/package.json" "$web/package-lock.json" "$dest/"
cd "$dest"
npm ci --no-audit --no-fund --ignore-scripts
cp package-lock.json node_modules/.lumaspruce-lock
