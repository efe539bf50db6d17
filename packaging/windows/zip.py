#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
"""Packs the staged folder into a zip whose bytes depend only on the files: names in sorted
order under one top folder, each entry with the same time and permissions and no extra fields.
The time is SOURCE_DATE_EPOCH's, or else the last commit's, or else the fallback given.

zip.py STAGE ZIP TOP SOURCE_DIR FALLBACK_EPOCH
"""
import os
import subprocess
import sys
import time
import zipfile


def epoch(source_dir, fallback):
    value = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not value.isdigit():
        try:
            value = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                                   capture_output=True, text=True, check=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            value = ""
    # A zip's times start in 1980.
    return max(int(value) if value.isdigit() else int(fallback), 315532800)


def main():
    stage, output, top, source_dir, fallback = sys.argv[1:6]
    date_time = time.gmtime(epoch(source_dir, fallback))[:6]
    names = []
    for folder, _, files in os.walk(stage):
        names += [os.path.relpath(os.path.join(folder, name), stage) for name in files]
    with zipfile.ZipFile(output + ".part", "w") as archive:
        for name in sorted(n.replace(os.sep, "/") for n in names):
            entry = zipfile.ZipInfo(f"{top}/{name}", date_time)
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(stage, name), "rb") as data:
                archive.writestr(entry, data.read(), compresslevel=9)
    os.replace(output + ".part", output)


if __name__ == "__main__":
    main()
