# SPDX-License-Identifier: GPL-3.0-or-later
"""The figures of one round from capture-utterance's log and play-round.py's marks.

figures.py UTTERANCES MARKS LANGUAGE: prints the seconds from each Space to the
start of the first utterance after it (the turned card's face: median and slowest),
the utterances of the round, how many of them say the window's title (in either
language), and the time
spent speaking (each utterance for its length, or until the next one cut it).
"""

import statistics
import sys

TITLES = {"ar": "مورفان", "en": "Murvane"}
# Orca says the key it hears first (its key echo): the face comes after it.
KEY_ECHOES = {"space", "فراغ", "F6"}


def main():
    log, marks_file, language = sys.argv[1:4]
    utterances = []  # [start, seconds, text]
    for line in open(log, encoding="utf-8"):
        parts = line.rstrip("\n").split("\t")
        if parts[0] == "start":
            utterances.append([float(parts[1]), float(parts[2]), parts[5] if len(parts) > 5 else ""])
    marks = [line.rstrip("\n").split("\t") for line in open(marks_file)]
    begin = next(float(t) for k, t in marks if k == "round")
    end = next(float(t) for k, t in marks if k == "end")
    spaces = [float(t) for k, t in marks if k == "space"]
    inside = [u for u in utterances if begin <= u[0] <= end]
    delays = []
    for space in spaces:
        after = [u[0] for u in utterances if u[0] >= space and u[2].strip(" .") not in KEY_ECHOES]
        if after:
            delays.append(after[0] - space)
    spoken = 0.0
    for i, (start, seconds, _) in enumerate(inside):
        cut = inside[i + 1][0] - start if i + 1 < len(inside) else seconds
        spoken += min(seconds, cut)
    # The title in either language: a page may give its own, in Arabic, under English.
    title = sum(1 for u in inside if any(t in u[2] for t in TITLES.values()))
    print(f"space to face (after Orca's echo of the key): median {statistics.median(delays):.2f} s, slowest {max(delays):.2f} s ({len(delays)} turns)")
    print(f"utterances in the round: {len(inside)}; saying the title: {title}")
    print(f"speech time of the round: {spoken:.0f} s ({spoken / 60:.1f} min); round took {end - begin:.0f} s")


if __name__ == "__main__":
    main()
