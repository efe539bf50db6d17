#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
"""Reads the running program's accessibility tree on the AT-SPI bus, as a screen reader does,
and presses Next through its action. Prints TAP lines and a closing 'N passed, M failed'."""
import re
import sys
import time

import pyatspi
from gi.repository import GLib

passed = failed = 0


def check(description, condition, detail=""):
    global passed, failed
    if condition:
        passed += 1
        print(f"ok - {description}")
    else:
        failed += 1
        print(f"not ok - {description}" + (f" ({detail})" if detail else ""))


def finish():
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


def find_application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == name:
                return app
        time.sleep(0.1)
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


app = find_application("lumaspruce", 30)
check("the program is on the accessibility bus", app is not None)
if app is None:
    finish()

window = None
deadline = time.monotonic() + 30
while window is None and time.monotonic() < deadline:
    window = next((w for w in app if w is not None and w.name == "Lumaspruce"), None)
    time.sleep(0.1) if window is None else None
check("its window is named Lumaspruce", window is not None)
if window is None:
    finish()

nodes = list(walk(window))
by_name = {}
for node in nodes:
    by_name.setdefault(node.name, node)


def role_of(name):
    node = by_name.get(name)
    return node.getRoleName() if node is not None else None


for button, key in (("Generate", "Alt+G"), ("Next", "Alt+N"), ("Automatically", "Alt+A"), ("Stop", "Alt+S")):
    node = by_name.get(button)
    actions = node.queryAction() if node is not None else None
    names = [actions.getName(i) for i in range(actions.nActions)] if actions else []
    check(f"button {button}: a push button with a Press action",
          role_of(button) == "push button" and "Press" in names, f"role {role_of(button)}, actions {names}")
    bindings = [actions.getKeyBinding(i) for i in range(actions.nActions)] if actions else []
    check(f"button {button}: its Press action names the key {key}", bindings[:1] == [key], f"key bindings {bindings}")

check("the slider is named Speed of ILLUMINATION", role_of("Speed of ILLUMINATION") == "slider",
      f"role {role_of('Speed of ILLUMINATION')}")
mode = by_name.get("Mode")
check("the mode group is named Mode", mode is not None, "no node named Mode")
check("the mode group is a grouping (panel), not a frame", role_of("Mode") == "panel", f"role {role_of('Mode')}")
items = [child.name for child in mode if child is not None and child.getRoleName() == "radio button"] if mode else []
check("the mode group holds the items Hopefield and Random", items == ["Hopefield", "Random"], f"items {items}")

lamp_pattern = re.compile(r"^Lamp (\d+): (red|green)$")


def lamps():
    found = {}
    for node in walk(window):
        match = lamp_pattern.match(node.name or "")
        if match:
            found[int(match.group(1))] = match.group(2)
    return found


before = lamps()
check("100 lamps, each named with its number and colour", sorted(before) == list(range(1, 101)),
      f"{len(before)} lamps")
lamp = next((node for node in nodes if lamp_pattern.match(node.name or "")), None)
extents = lamp.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) if lamp else None
check("a lamp has its place on the screen", extents is not None and extents.width == 17 and extents.height == 17,
      f"extents {extents}")

summary_pattern = re.compile(r"^(?:Run stopped\. )?(\d+) of 100 lamps green$")
summary = next((node for node in nodes if node.getRoleName() == "status bar"), None)
check("a status bar sums the lamps up", summary is not None and summary_pattern.match(summary.name or ""),
      f"status bar {summary.name if summary else None}")
greens = sum(1 for colour in before.values() if colour == "green")
check("the summary counts the green lamps", summary is not None and summary.name == f"{greens} of 100 lamps green",
      f"{summary.name if summary else None}, {greens} green")


def listen(seconds, action):
    """The name changes sent while `action` runs and for `seconds` after, as (time, name)."""
    events = []

    def record(event):
        events.append((time.monotonic(), event.source.name))
    pyatspi.Registry.registerEventListener(record, "object:property-change:accessible-name")
    GLib.timeout_add(0, lambda: action() and False)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(record, "object:property-change:accessible-name")
    return events


# Next through its action, a command: the lamps' names follow the swept network, and each
# changed lamp announces its new name.
changed = listen(1.5, lambda: by_name["Next"].queryAction().doAction(0))
after = lamps()
differ = [k for k in before if after.get(k) != before[k]]
check("pressing Next changes lamps' names", len(differ) > 0, "no lamp changed")
announced = {int(lamp_pattern.match(n).group(1)) for _, n in changed if n and lamp_pattern.match(n)}
check("each changed lamp announced its new name", announced == set(differ),
      f"changed {sorted(differ)}, announced {sorted(announced)}")

# A run: the lamps change 5 to 50 times a second, and tell nothing themselves; the summary
# changes at most about once a second, and once more at Stop.
slider = by_name["Speed of ILLUMINATION"].queryValue()
slider.currentValue = 1
# One listener for the run and its Stop: a summary sent between two listeners would be heard by
# neither. After Stop it listens until a summary comes, or for 15 s where none is due (Stop sends
# none when nothing changed since the last): on a loaded machine the events come late, and the
# test waits for what it expects rather than for a while.
events = []
stopped_at = []


def record(event):
    events.append((time.monotonic(), event.source.name))


def heard_summaries():
    return [n for _, n in events if n and summary_pattern.match(n)]


def settled():
    after_stop = [t for t, n in events if t >= stopped_at[0] and n and summary_pattern.match(n)]
    if after_stop or time.monotonic() - stopped_at[0] > 15:
        pyatspi.Registry.stop()
        return False
    return True


def stop():
    stopped_at.append(time.monotonic())
    by_name["Stop"].queryAction().doAction(0)
    GLib.timeout_add(100, settled)
    return False


def run():
    by_name["Automatically"].queryAction().doAction(0)
    GLib.timeout_add(4000, stop)
    return False


pyatspi.Registry.registerEventListener(record, "object:property-change:accessible-name")
GLib.timeout_add(0, run)
pyatspi.Registry.start()
pyatspi.Registry.deregisterEventListener(record, "object:property-change:accessible-name")
lamp_events = [n for _, n in events if n and lamp_pattern.match(n)]
check("no lamp announces itself during a run", not lamp_events, f"{len(lamp_events)} lamp events")
# Four seconds of run: a summary about once a second, and one at Stop; a summary for every tick
# would be some two hundred.
summaries = heard_summaries()
greens = sum(1 for colour in lamps().values() if colour == "green")
expected = [f"Run stopped. {greens} of 100 lamps green"]
check("the run's summary changed, at most once a second", 2 <= len(summaries) <= 6,
      f"{len(summaries)} summaries in a run of 4 s and its Stop")
timed = [f"{n} at {t - stopped_at[0]:+.2f} s" for t, n in events if n and summary_pattern.match(n)]
check("Stop sends the summary of the lamps as they stay, saying the run stopped", summaries[-1:] == expected,
      f"summaries heard {timed[-3:]} of Stop, the lamps {expected}, the status bar {summary.name}")
finish()
