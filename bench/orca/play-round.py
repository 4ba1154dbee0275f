# SPDX-License-Identifier: GPL-3.0-or-later
"""A round of Murvane played by keyboard as a blind child with a perfect memory would.

play-round.py GAME LOCALE UTTERANCES MARKS: starts GAME under LOCALE, waits for the
screen reader to finish speaking after every action (the UTTERANCES log of
capture-utterance tells), goes into the board with F6, turns the first card it has not
heard yet with Space, and turns a card's partner as soon as it knows both. The card
cursor is moved by asking for the focus, as a screen reader's review keys do, which
Orca says as a focus change. MARKS gets the round's start and end and each Space.
"""

import os
import subprocess
import sys
import time

import pyatspi

from listening import key, number_of, pump, starts, wait_quiet


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Murvane":
            return app
    return None


def name_now(node):
    """The name as the game gives it now: Qt 6.4's name changes carry no name, so the
    client's cached copy may be stale."""
    node.clear_cache()
    return node.name


def main():
    game, locale, log, marks_file = sys.argv[1:5]
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    env["LANG"] = locale
    process = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = None
        for _ in range(300):
            pump(0.05)
            app = find_app()
            if app is not None and app.childCount > 0:
                break
        frame = app.getChildAtIndex(0)
        # The window manager may be slow to hand the new window the keyboard.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "murvane", "windowactivate", "--sync"],
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        wait_quiet(log, settle=1.5)
        with open(marks_file, "w") as marks:
            marks.write(f"round\t{time.time():.6f}\n")
            key("F6", marks)
            wait_quiet(log)
            # The board's cards as the tree gives them, the cells of its table in the
            # order of their places, held by object: a card keeps its object as it turns.
            kids = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
            board = next(c for c in kids if c.getRoleName() == "table")
            cells = [board.getChildAtIndex(i) for i in range(board.childCount)]
            cards = [c for c in cells if c.getRoleName() == "table cell" and number_of(c.name) is None]
            known = {}  # number -> card heard showing it
            left = list(cards)
            pairs = 0

            def turn(card, read=True):
                card.queryComponent().grabFocus()
                wait_quiet(log)
                for _ in range(3):
                    heard = starts(log)
                    key("space", marks)
                    wait_quiet(log)
                    if starts(log) == heard:
                        wait_quiet(log, settle=3)
                    if starts(log) == heard:
                        raise RuntimeError("the screen reader fell silent: a Space said nothing")
                    if not read:
                        # A pair's second card: the last pair's ends the round, and the
                        # board is dealt again before its name can be read.
                        return None
                    number = number_of(name_now(card))
                    # A Space the window never got (the keyboard not yet moved
                    # with the focus) is pressed again, as a child would.
                    if number is not None:
                        return number
                raise RuntimeError(f"{card.name!r} does not turn")

            last = None  # the card turned last: a partner turned next shows the pair at once
            while pairs < 10:
                card = next(c for c in left if c not in known.values())
                place = card.name
                number = turn(card)
                partner = known.pop(number, None)
                print(f"turned {place!r}: {number}, partner {partner.name if partner else None!r}, last {last is partner}, pairs {pairs}",
                      file=sys.stderr)
                if partner is None:
                    known[number] = card
                    last = card
                    continue
                if partner is not last:
                    turn(partner, read=False)
                last = None
                left.remove(card)
                left.remove(partner)
                pairs += 1
                pump(1.2)  # the pair leaves at the next tick
                wait_quiet(log)
            wait_quiet(log, settle=1.5)
            marks.write(f"end\t{time.time():.6f}\n")
    finally:
        process.terminate()
        process.wait(5)


if __name__ == "__main__":
    main()
