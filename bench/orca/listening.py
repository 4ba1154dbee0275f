# SPDX-License-Identifier: GPL-3.0-or-later
"""What the players of bench/orca share: listening to capture-utterance's log until
the screen reader stops speaking, pressing keys, and the numbers a name says."""

import os
import subprocess
import time

from gi.repository import GLib

NUMBERS = {w: n for n, w in enumerate(["", "one", "two", "three", "four", "five", "six", "seven", "eight",
                                       "nine", "ten"]) if w}
NUMBERS.update({w: n for n, w in enumerate(["", "واحد", "اثنان", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة",
                                            "ثمانية", "تسعة", "عشرة"]) if w})


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def speaking(log):
    try:
        pid = int(open(log + ".speaking").read().strip() or 0)
    except (OSError, ValueError):
        return False
    return pid > 0 and os.path.exists(f"/proc/{pid}")


def starts(log):
    return sum(1 for line in open(log, encoding="utf-8") if line.startswith("start\t"))


def wait_quiet(log, settle=0.6, limit=30):
    """Until nothing has been said for `settle` seconds: a child listens to the end."""
    end = time.monotonic() + limit
    quiet_since, seen = None, starts(log)
    while time.monotonic() < end:
        pump(0.05)
        now = starts(log)
        if speaking(log) or now != seen:
            quiet_since, seen = None, now
            continue
        quiet_since = quiet_since or time.monotonic()
        if time.monotonic() - quiet_since >= settle:
            return


def key(name, marks=None):
    if marks:
        marks.write(f"{name}\t{time.time():.6f}\n")
        marks.flush()
    subprocess.run(["xdotool", "key", name], check=True)


def number_of(name):
    return NUMBERS.get((name or "").split(",")[0].strip())
