#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Writes every object event the AT-SPI bus carries, one line each, until SIGTERM:
#   SECONDS<TAB>TYPE<TAB>TEXT
# SECONDS on the wall clock (as Orca stamps its log); TEXT the event's text where it carries one
# (a new name, inserted text), which needs no call back to the application. Prints "listening"
# on the standard output once registered.
#
# Usage: atspi_events.py OUTPUT_FILE
import signal
import sys
import time

import pyatspi
from gi.repository import GLib

out = open(sys.argv[1], "w", buffering=1)


def record(event):
    text = event.any_data if isinstance(event.any_data, str) else ""
    out.write(f"{time.time():.6f}\t{event.type}\t{text.replace(chr(9), ' ').replace(chr(10), ' ')}\n")


pyatspi.Registry.registerEventListener(record, "object")
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: pyatspi.Registry.stop() or False)
GLib.timeout_add(0, lambda: print("listening", flush=True) and False)
# Without the GIL-releasing idle callback, which sleeps 10 ms whenever the loop is idle.
pyatspi.Registry.start(gil=False)
out.close()
