# SPDX-License-Identifier: GPL-3.0-or-later
"""A round of the page played by keyboard alone, as a blind child with a perfect memory would.

play-page.py APP UTTERANCES MARKS BROWSER...: starts the browser command on the page,
finds its window on the accessibility bus under the name APP ("Firefox", "Chromium"),
waits for the game's grid of cards and for the screen reader to say where the keyboard
is, then plays by keys alone: F6 into the board, arrows to move the card cursor, Space to turn
the card under it, listening to the end after every key (the UTTERANCES log of
capture-utterance tells). It turns the nearest card it has not heard yet, and a card's
partner as soon as it knows both. Where the cursor is, it learns from the focused cell
(the page's focus follows the cursor): what the child hears as the focus moves. MARKS
gets the round's start and end and each key.
"""

import subprocess
import sys
import time

import pyatspi

from listening import key, number_of, pump, wait_quiet

COLUMNS = 5


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (app.name or "").lower() == name.lower():
            return app
    return None


def find(node, role, depth=0):
    """The first node of `role` under `node`, depth first."""
    if node is None or depth > 40:
        return None
    try:
        if node.getRoleName() == role:
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), role, depth + 1)
            if found is not None:
                return found
    except Exception:  # a node gone as the page changes
        return None
    return None


def attributes(node):
    try:
        return dict(a.split(":", 1) for a in node.getAttributes() if ":" in a)
    except Exception:  # a node gone as the page changes
        return {}


PLACES = {}  # the id of a card's node -> its place


def learn_places(grid):
    """Each card's place, from the full board as dealt: the cells come in the reading
    order of their places (Chromium gives no row or column index to read)."""
    cells = [row.getChildAtIndex(c) for row in (grid.getChildAtIndex(r) for r in range(grid.childCount))
             for c in range(row.childCount)]
    PLACES.update({attributes(cell).get("id"): place for place, cell in enumerate(cells, 1)})


def cards(grid):
    """Place -> cell, for the cards on the board now."""
    result = {}
    for r in range(grid.childCount):
        row = grid.getChildAtIndex(r)
        for c in range(row.childCount if row is not None else 0):
            cell = row.getChildAtIndex(c)
            place = PLACES.get(attributes(cell).get("id"))
            if place is not None:
                result[place] = cell
    return result


def focused_place(grid):
    for place, cell in cards(grid).items():
        try:
            if cell.getState().contains(pyatspi.STATE_FOCUSED):
                return place
        except Exception:
            pass
    return None


def utterances(log):
    """(start, text) of every utterance logged."""
    result = []
    for line in open(log, encoding="utf-8"):
        parts = line.rstrip("\n").split("\t")
        if parts[0] == "start" and len(parts) > 5:
            result.append((float(parts[1]), parts[5]))
    return result


def where(place):
    """Row and column of a place, counted from the top right."""
    return (place - 1) // COLUMNS, (place - 1) % COLUMNS


def arrow_towards(here, there, rows_first):
    (r, c), (tr, tc) = where(here), where(there)
    vertical = "Down" if tr > r else "Up" if tr < r else None
    horizontal = "Left" if tc > c else "Right" if tc < c else None  # columns go right to left
    order = [vertical, horizontal] if rows_first else [horizontal, vertical]
    return next(a for a in order if a)


def main():
    app_name, log, marks_file = sys.argv[1:4]
    browser = subprocess.Popen(sys.argv[4:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        grid = None
        end = time.monotonic() + 90
        # Looked for seldom, and only inside the page: every look makes the browser build
        # and send its accessible nodes while the screen reader reads the page too.
        document = None
        while grid is None and time.monotonic() < end:
            pump(2)
            app = find_app(app_name)
            if document is None and app is not None:
                document = find(app, "document web")
            grid = find(document, "table") if document is not None else None
            if grid is not None:
                learn_places(grid)
                if len(cards(grid)) < 20:
                    grid = None
        if grid is None:
            sys.exit(f"play-page: no grid of twenty cards in {app_name} after 90 s")
        # The window manager may be slow to hand the new window the keyboard.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", app_name, "windowactivate", "--sync"],
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        # The game is on the page: the child hears where the keyboard is (Replay) and goes
        # to the board, not waiting for the rest of the page read aloud. Orca 43 reads a page
        # through as it loads, and lost its speech-dispatcher connection for good during
        # that reading in most runs of the page (nothing said again until restarted).
        end = time.monotonic() + 60
        while time.monotonic() < end and not any(
                "replay" in text or "اعادة اللعبة" in text for _, text in utterances(log)):
            pump(0.2)
        with open(marks_file, "w") as marks:
            marks.write(f"round\t{time.time():.6f}\n")
            here = None
            for _ in range(3):  # a key the child hears nothing after is pressed again
                key("F6", marks)
                wait_quiet(log)
                for _ in range(10):  # the page's focus may follow a moment later
                    here = focused_place(grid)
                    if here is not None:
                        break
                    pump(0.5)
                if here is not None:
                    break
            if here is None:
                sys.exit("play-page: F6 did not bring the focus to a card")
            left = set(cards(grid))
            heard = {}  # place -> number
            known = {}  # number -> place heard showing it, partner not yet heard
            pairs = 0
            moves = 0
            last = None

            def go(there):
                nonlocal here, moves
                rows_first = True
                for _ in range(20):
                    if here == there:
                        return True
                    before = here
                    key(arrow_towards(here, there, rows_first), marks)
                    moves += 1
                    wait_quiet(log)
                    here = focused_place(grid) or here
                    if here == before or sum(map(abs, map(int.__sub__, where(here), where(there)))) >= \
                            sum(map(abs, map(int.__sub__, where(before), where(there)))):
                        rows_first = not rows_first
                return here == there

            def turn(place):
                if not go(place):
                    sys.exit(f"play-page: the cursor did not reach card {place}")
                pressed = time.time()
                key("space", marks)
                wait_quiet(log)
                # The number as the child heard it: a pair may leave before its cell is read.
                number = None
                for _ in range(3):  # the screen reader may stall for a while: the child waits
                    said = [text for start, text in utterances(log) if start >= pressed]
                    number = next((number_of(text) for text in said if number_of(text) is not None), None)
                    if number is not None:
                        break
                    wait_quiet(log, settle=10)
                if number is None and not said:
                    sys.exit("play-page: the screen reader fell silent (its speech-dispatcher connection lost?)")
                if number is None:
                    sys.exit(f"play-page: card {place} turned, heard {said!r}: no number")
                heard[place] = number
                return number

            while pairs < 10:
                unheard = [p for p in left if p not in heard]
                r, c = where(here)
                place = min(unheard, key=lambda p: (abs(where(p)[0] - r) + abs(where(p)[1] - c), p))
                number = turn(place)
                partner = known.pop(number, None)
                if partner is None:
                    known[number] = place
                    last = place
                    continue
                if partner != last:  # two cards turned one after the other may pair by luck
                    turn(partner)
                last = None
                left -= {place, partner}
                pairs += 1
                pump(1.2)  # the pair leaves at the next tick
                wait_quiet(log)
                here = focused_place(grid) or here
            wait_quiet(log, settle=1.5)
            marks.write(f"end\t{time.time():.6f}\n")
            print(f"arrows pressed: {moves}")
    finally:
        browser.terminate()
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()


if __name__ == "__main__":
    main()
