# SPDX-License-Identifier: GPL-3.0-or-later
"""The game through AT-SPI, as a screen reader sees and drives it.

Started by atspi_test.sh inside Xvfb with a private session bus. Starts the game
given as argv[1] under an Arabic locale and checks that every name is Arabic alone
with no mark a voice reads aloud; then under an English locale checks the tree
(roles, names, states) at start, after a card is turned and after a pair leaves;
presses an option, Replay, cards and the sound button through the Action interface; checks the events
a click, a pair and a finished round raise, what the notification says and in which
order, and that children added and removed come with their places; the board as a
grid whose cells say their row and column, the choices as named radio groups. Exits 0 when
every check passes, 1 naming the first that fails.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

REPLAY = "replay"
TITLE = "Murvane by Mr Orvessin"
OPTION_1 = "diamonds and hearts"
OPTION_2 = "diamonds and balls"
PAIR_FOUND = "a pair found"
STAR_WON = "a star won, one star"
ONE_STAR = "one star"
NUMBERS = ["", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
           "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
           "nineteen", "twenty"]
# Marks a voice reads aloud: slash, colon, dashes, brackets, the Arabic comma and semicolon.
READ_ALOUD = re.compile("[/:\\-\u2013\u2014()\\[\\]\u060c\u061b]")
ARABIC = re.compile("[\u0600-\u06ff]")
LATIN_OR_DIGIT = re.compile("[A-Za-z0-9]")
# The sound button is a check box to a screen reader (Orca says a check box's
# state, not a push button's), checked while sound is on.
SOUND = "sound"
SOUND_ROLE = "check box"
SOUND_ACTION = "Toggle"
# The groups on the window, named in the language of the locale: Qt's grouping is a
# panel over AT-SPI, its table a table whose cards are table cells.
GROUPS = [("push button", REPLAY), ("panel", "card sets"), ("push button", "exit"), ("panel", "colours"),
          ("table", "the cards"), ("panel", "card backs"), (SOUND_ROLE, SOUND), ("status bar", "")]
COLUMNS = 5
# The sound button's choice is kept in a folder of the test's own, not the user's.
CONFIG = tempfile.mkdtemp(prefix="murvane-atspi-")


def face_down(place):
    return f"card {NUMBERS[place]}, face down"


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)


events = []
changes = []  # children-changed events: (parent, add or remove, index, child)


def record(event):
    source = event.source
    try:
        role, name = source.getRoleName(), source.name
    except Exception:  # the source may be gone by now
        role, name = None, None
    events.append((event.type, role, name, event.detail1))
    if event.type.startswith("object:children-changed") and role in ("frame", "table", "panel"):
        changes.append((source, event.type.split(":")[2], event.detail1, event.any_data))


def pump(seconds):
    """Lets events arrive for `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def pump_until(condition, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        if condition():
            return
    raise Failed(f"waited {seconds} s for {what}")


def taken(kind, name=None, detail=None):
    """The recorded events of a type (and source name, detail). A notification matches
    a name it ends with, as it may say first what the focused card now shows."""

    def named_so(e):
        return name is None or e[2] == name or (e[1] == "notification" and (e[2] or "").endswith(name))

    return [e for e in events if e[0] == kind and named_so(e) and (detail is None or e[3] == detail)]


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Murvane":
            return app
    return None


def children(dialog):
    return [dialog.getChildAtIndex(i) for i in range(dialog.childCount)]


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def nodes(dialog):
    """The window's children, a group's, the board's or the status bar's in their place."""
    found = []
    for child in children(dialog):
        if child.getRoleName() in ("panel", "table", "status bar"):
            found += children(child)
        else:
            found.append(child)
    return found


def named(dialog, name):
    for child in nodes(dialog):
        if child.name == name:
            return child
    raise Failed(f"no child named {name!r}")


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names, f"{node.name!r} offers Press (it offers {names})")
    check(action.doAction(names.index("Press")), f"pressing {node.name!r} succeeds")


def toggle_sound(dialog, on):
    """Turns sound off or on through the sound button's action, as a screen reader does."""
    button = named(dialog, SOUND)
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(SOUND_ACTION in names, f"the sound button offers {SOUND_ACTION} (it offers {names})")
    check(action.doAction(names.index(SOUND_ACTION)), "pressing the sound button succeeds")
    pump_until(lambda: ("checked" in states(named(dialog, SOUND))) == on, 3, f"the sound button {'checked' if on else 'cleared'}")
    check(taken("object:state-changed:checked", SOUND, int(on)), "its change is told")


def board(dialog):
    tables = [c for c in children(dialog) if c.getRoleName() == "table"]
    check(len(tables) == 1, "the window holds one table, the board")
    return tables[0]


def cards(dialog):
    return [c for c in children(board(dialog)) if c.getRoleName() == "table cell"]


def face_number(name):
    """1 to 10 for a face up ("three, red diamonds"), else None."""
    first = name.split(",")[0]
    return NUMBERS.index(first) if first in NUMBERS[1:11] else None


def said():
    """What the notification showed, in order."""
    return [e[2] for e in events if e[0] == "object:state-changed:showing" and e[1] == "notification" and e[3] == 1]


def check_children_changes(parent, before, after, what):
    """Replays the children-changed events of `parent` on its children as they were
    before: each names the place where its child leaves or joins, and the replay ends
    on the tree."""
    tree = list(before)
    for source, kind, index, child in changes:
        if source != parent:
            continue
        if kind == "remove":
            check(0 <= index < len(tree) and tree[index] == child, f"{what}: a child removed at {index} was there")
            del tree[index]
        else:
            check(0 <= index <= len(tree), f"{what}: a child added at {index} within the tree")
            tree.insert(index, child)
    check(tree == list(after), f"{what}: the changes told lead to the tree")


def check_one_language(app, arabic):
    """Every name and description in one language, with no mark read aloud."""
    other = LATIN_OR_DIGIT if arabic else ARABIC
    frame = app.getChildAtIndex(0)
    texts = [frame.name] + [c.name for c in children(frame)]
    texts += [t for c in nodes(frame) for t in (c.name, c.description)]
    for text in texts:
        check(not READ_ALOUD.search(text or ""), f"no mark read aloud in {text!r}")
        check(not other.search(text or ""), f"{text!r} is in one language")
    return frame


def check_start(dialog):
    check(dialog.getRoleName() == "frame", "the window is a main window, a frame")
    check("focused" not in states(dialog), "the focus is on a control, not the window")
    check(dialog.name == TITLE, f"the window's title is read as words (got {dialog.name!r})")
    top = [(c.getRoleName(), c.name) for c in children(dialog)]
    check(top == GROUPS, f"the window holds the buttons, the named groups and the board (got {top})")
    for group, size in zip(children(dialog), (0, 10, 0, 6, 20, 10, 0, 0)):
        if size:
            roles = {c.getRoleName() for c in children(group)}
            check(group.childCount == size and roles == ({"table cell"} if size == 20 else {"radio button"}),
                  f"{group.name!r} holds {size} (got {group.childCount} {roles})")
            check(all(c.parent == group and c.getIndexInParent() == i for i, c in enumerate(children(group))),
                  f"{group.name!r} is the parent of its members")
    nodes_ = nodes(dialog)
    roles = [n.getRoleName() for n in nodes_]
    check(roles.count("push button") == 2, "Replay and Exit are push buttons")
    check(roles.count("radio button") == 26, "ten options, six swatches and ten backs")
    check(roles.count("table cell") == 20, "twenty cards; the back template is not in the tree")
    check("checked" in states(nodes_[-2]), "the sound button reads checked: sound is on")
    check(nodes_[-1].getRoleName() == "notification" and nodes_[-1].parent.getRoleName() == "status bar",
          "the notification is in a status bar, so that Orca says only its words")
    check("showing" not in states(nodes_[-1]), "the notification is hidden while it has nothing to say")
    check(nodes_[0].name == REPLAY and "focused" in states(nodes_[0]), "Replay comes first and has the focus")
    check("checked" in states(named(dialog, OPTION_1)), "the first set is chosen")
    names = [c.name for c in cards(dialog)]
    check(names == [face_down(p) for p in range(1, 21)], f"cards face down in reading order (got {names[:3]}..)")
    back = named(dialog, "card back white horse")
    check(back.getRoleName() == "radio button" and "checked" in states(back), "the back chosen is checked")
    for node in nodes_[:-1]:
        check({"showing", "visible", "enabled"} <= states(node), f"{node.name!r} is shown")
    check_grid(dialog)


def cell_at(table, row, column):
    """The card at a row and column, or None where none is: Qt answers an empty
    place with an error."""
    try:
        return table.getAccessibleAt(row, column)
    except Exception:
        return None


def check_grid(dialog):
    """The board's table says each card's row and column, from the top right, and
    finds the card at each; a place whose card has left is empty."""
    table = board(dialog).queryTable()
    check((table.nRows, table.nColumns) == (4, COLUMNS), f"four rows of five (got {table.nRows} {table.nColumns})")
    places = set()
    for index, card in enumerate(cards(dialog)):
        place = NUMBERS.index(card.name.split(",")[0].removeprefix("card ")) if "face down" in card.name else None
        row, column = table.getRowAtIndex(index), table.getColumnAtIndex(index)
        if place is not None:
            check((row, column) == divmod(place - 1, COLUMNS), f"{card.name!r} at row {row} column {column}")
        check(cell_at(table, row, column) == card, f"the table finds {card.name!r} at its row and column")
        check(table.getIndexAt(row, column) == index, f"and its index, {index}")
        places.add((row, column))
    first, second = cell_at(table, 0, 0), cell_at(table, 0, 1)
    if first is not None and second is not None:
        x1 = first.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
        x2 = second.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
        check(x1 > x2, "the first row runs from the right")
    return places


def play_round(dialog):
    """Turns cards until every pair has left; checks the events of a turn, a pair and the end."""
    seen = {}  # face number -> the place and card last seen showing it
    pairs = 0
    first_turn = True

    tree = []
    grid = board(dialog)

    def turn(card):
        before = card.name
        events.clear()
        changes.clear()
        tree[:] = children(grid)
        press(card)
        pump_until(lambda: taken("object:property-change:accessible-name"), 3, f"a name change for {before!r}")
        face = card.name
        check(face_number(face) is not None, f"a turned card says its face (got {face!r})")
        # The face is said, with the pair it finds, once the words before have stood
        # long enough to be read.
        pump_until(lambda: any(face in words for words in said()), 3, f"{face!r} said")
        return any(PAIR_FOUND in words.split(", ") for words in said())

    def pair_leaves(first, second):
        leaving = {first.name, second.name}
        check(face_number(first.name) == face_number(second.name), f"a pair shows one number: {leaving}")
        if pairs == 10:
            return
        pump_until(lambda: len(taken("object:state-changed:showing", None, 0)) >= 2, 3, "the pair leaving")
        check({e[2] for e in taken("object:state-changed:showing", None, 0)} >= leaving, "the pair is hidden")
        pump_until(lambda: len(changes) >= 2, 3, "the pair leaving the tree")
        check([c[1] for c in changes] == ["remove", "remove"] and {c[0] for c in changes} == {grid},
              f"the pair leaves the board, and nothing else ({[c[:3] for c in changes]})")
        check_children_changes(grid, tree, children(grid), "a pair leaving")
        left = 10 - pairs
        # Said last, alone or after the pair found when the tick came before that had
        # stood long enough to be read.
        pump_until(lambda: (said() or [""])[-1].split(", ")[-1] == f"{NUMBERS[left]} pair{'s' if left > 1 else ''} left",
                   3, f"{left} pairs left said")
        check(len(cards(dialog)) == 20 - 2 * pairs, "cards that left are not in the tree")
        check(not leaving & {c.name for c in cards(dialog)}, "the pair is gone from the tree")
        places = check_grid(dialog)
        check(len(places) == 20 - 2 * pairs, "every card left keeps a cell of its own")
        table = grid.queryTable()
        empty = [(r, c) for r in range(4) for c in range(COLUMNS) if (r, c) not in places]
        check(all(cell_at(table, r, c) is None for r, c in empty), "the places left empty hold nothing")

    previous = None
    while pairs < 10:
        progressed = False
        for card in cards(dialog):
            place = card.name  # face down: it says its place
            paired = turn(card)
            number = face_number(card.name)
            if first_turn and not paired:
                check(taken("object:property-change:accessible-name", card.name), "turning a card raises its name change")
                first_turn = False
            if paired:
                pairs += 1
                pair_leaves(previous, card)
                progressed = True
                break
            partner_place, partner = seen.get(number, (None, None))
            if partner is not None and partner_place != place:
                check(turn(partner), "turning a card's partner next finds the pair")
                pairs += 1
                pair_leaves(card, partner)
                progressed = True
                break
            seen[number] = (place, card)
            previous = card
        check(progressed, "every turn of a full board finds a pair in the end")
    # The last pair's tick deals again and gives a star.
    pump_until(lambda: taken("object:state-changed:showing", STAR_WON, 1), 3, "the star won said")
    # After the pair found, when the tick came before that had stood long enough to be read.
    check(said()[-1].endswith("all pairs found, new deal, a star won, one star"), f"the round's end said in order ({said()[-1]!r})")
    check_children_changes(grid, tree, children(grid), "a deal")
    check(taken("object:property-change:accessible-description", OPTION_1), "the option's stars changed")
    check(named(dialog, OPTION_1).description == ONE_STAR, "the first set has one star")
    check(len(cards(dialog)) == 20 and taken("object:children-changed:add"), "the board is dealt again")
    notification = nodes(dialog)[-1]
    pump_until(lambda: "showing" not in states(notification), 5, "the notification hidden once said")
    check(notification.name == "", "the notification keeps nothing once said")


def start_game(game, locale):
    """The game under `locale`, and its application once it is on the bus."""
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    env["LANG"] = locale
    env["XDG_CONFIG_HOME"] = CONFIG
    process = subprocess.Popen([game], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    app = None

    def started():
        nonlocal app
        app = find_app()
        return app is not None and app.childCount > 0

    try:
        pump_until(started, 15, f"the game on the accessibility bus under {locale}")
    except Failed:
        stop(process)
        raise
    return process, app


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def check_arabic(game):
    """Under an Arabic locale every name is Arabic, a turned card too."""
    process, app = start_game(game, "ar_EG.UTF-8")
    try:
        frame = check_one_language(app, arabic=True)
        check(frame.name == "مورفان للأستاذ أورفيسين", f"the title in Arabic (got {frame.name!r})")
        card = cards(frame)[0]
        check(card.name == "البطاقة واحد, مقلوبة", f"a face-down card in Arabic (got {card.name!r})")
        press(card)
        pump_until(lambda: not cards(frame)[0].name.startswith("البطاقة"), 3, "a card turned")
        check_one_language(app, arabic=True)
    finally:
        stop(process)
        pump_until(lambda: find_app() is None, 5, "the Arabic game gone")


def main():
    game = sys.argv[1]
    for kind in ("object:state-changed", "object:property-change", "object:children-changed", "focus:"):
        pyatspi.Registry.registerEventListener(record, kind)
    try:
        check_arabic(game)
        process, app = start_game(game, "en_US.UTF-8")
    except Failed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    try:
        check_one_language(app, arabic=False)
        dialog = app.getChildAtIndex(0)
        # The focus at start is told, not only the window.
        pump_until(lambda: taken("focus:", REPLAY), 15, "the focus on Replay told")
        check_start(dialog)

        # The sound button turns sound off and on again.
        events.clear()
        toggle_sound(dialog, False)
        toggle_sound(dialog, True)

        # A click on an option through its action: checked moves, the board is dealt.
        events.clear()
        press(named(dialog, OPTION_2))
        pump_until(lambda: taken("object:state-changed:checked", OPTION_2, 1), 3, "the option checked")
        check(taken("object:state-changed:checked", OPTION_1, 0), "the other option is cleared")
        check(taken("focus:", OPTION_2), "the pressed option has the focus")
        check("checked" in states(named(dialog, OPTION_2)), "the option reads checked")
        press(named(dialog, OPTION_1))
        pump_until(lambda: "checked" in states(named(dialog, OPTION_1)), 3, "the first set chosen again")

        # Replay turns a turned card face down again.
        press(cards(dialog)[0])
        pump_until(lambda: face_number(cards(dialog)[0].name) is not None, 3, "a card turned")
        press(named(dialog, REPLAY))
        pump_until(lambda: all(face_number(c.name) is None for c in cards(dialog)), 3, "Replay turns every card down")

        # Focus asked for: a card takes the card cursor.
        card = cards(dialog)[4]
        events.clear()
        check(card.queryComponent().grabFocus(), "a card takes the focus when asked")
        pump_until(lambda: taken("focus:", card.name), 3, "the card focused")
        check("focused" in states(card), "the card reads focused")

        play_round(dialog)
        check(process.poll() is None, "the game still runs")
        print("atspi test: all checks passed")
        return 0
    except Failed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        stop(process)
        shutil.rmtree(CONFIG, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
