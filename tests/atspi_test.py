# SPDX-License-Identifier: GPL-3.0-or-later
"""The game through AT-SPI, as a screen reader sees and drives it.

Started by atspi_test.sh inside Xvfb with a private session bus. Starts the game
given as argv[1], then checks the tree (roles, names, states) at start, after a card
is turned and after a pair leaves; presses an option, Replay, cards and the sound
button through the Action interface; and checks the events a click, a pair and a finished round raise.
Exits 0 when every check passes, 1 naming the first that fails.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

REPLAY = "اعادة اللعبة"
TITLE = "Murvane، الأستاذ Orvessin / Murvane, by Mr Orvessin"
OPTION_1 = "متطابقان في العدد (1)"
OPTION_2 = "متطابقان في العدد (2)"
PAIR_FOUND = "وجدت زوجًا / a pair found"
STAR_WON = "ربحت نجمة / a star won — نجمة واحدة / 1 star"
SOUND = "Sound / الصوت"
# The sound button is a check box to a screen reader (Orca says a check box's
# state, not a push button's), checked while sound is on.
SOUND_ROLE = "check box"
SOUND_ACTION = "Toggle"
ONE_STAR = "نجمة واحدة / 1 star"
ARABIC_DIGITS = str.maketrans("0123456789", "٠١٢٣٤٥٦٧٨٩")


def face_down(place):
    return f"البطاقة {str(place).translate(ARABIC_DIGITS)}، مقلوبة / card {place}, face down"


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)


events = []


def record(event):
    source = event.source
    try:
        role, name = source.getRoleName(), source.name
    except Exception:  # the source may be gone by now
        role, name = None, None
    events.append((event.type, role, name, event.detail1))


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


def named(dialog, name):
    for child in children(dialog):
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


def cards(dialog):
    return [c for c in children(dialog) if c.getRoleName() == "image" and c.name and "/ back:" not in c.name]


def face_number(name):
    """1 to 10 for a face of the first pair set ("العدد ٣: ... / 3 red diamonds"), else None."""
    english = name.split(" / ")[-1].split(" ")[0]
    return int(english) if english.isdigit() else None


def check_start(dialog):
    check(dialog.getRoleName() == "dialog", "the window is a dialog")
    check(dialog.name == TITLE, f"the window's title is read as words (got {dialog.name!r})")
    nodes = children(dialog)
    roles = [n.getRoleName() for n in nodes]
    check(roles.count("push button") == 8, "Replay, Exit and six swatches are push buttons")
    check(roles.count("radio button") == 10, "ten options")
    check(roles.count("image") == 30, "twenty cards and ten backs; the back template is not in the tree")
    check(roles[-1] == "notification", "the notification comes last")
    check(nodes[-2].name == SOUND and roles[-2] == SOUND_ROLE, f"the sound button comes before it (got {roles[-2]} {nodes[-2].name!r})")
    check("checked" in states(nodes[-2]), "the sound button reads checked: sound is on")
    check("showing" not in states(nodes[-1]), "the notification is hidden while it has nothing to say")
    check(nodes[0].name == REPLAY and "focused" in states(nodes[0]), "Replay comes first and has the focus")
    check("checked" in states(named(dialog, OPTION_1)), "the first set is chosen")
    names = [c.name for c in cards(dialog)]
    check(names == [face_down(p) for p in range(1, 21)], f"cards face down in reading order (got {names[:3]}..)")
    check(named(dialog, "ظهر: حصان أبيض / back: white horse").getRoleName() == "image", "card backs say their subject")
    for node in nodes[:-1]:
        check({"showing", "visible", "enabled"} <= states(node), f"{node.name!r} is shown")


def play_round(dialog):
    """Turns cards until every pair has left; checks the events of a turn, a pair and the end."""
    seen = {}  # face number -> the place and card last seen showing it
    pairs = 0
    first_turn = True

    def turn(card):
        before = card.name
        events.clear()
        press(card)
        pump_until(lambda: taken("object:property-change:accessible-name"), 3, f"a name change for {before!r}")
        pump(0.1)  # a pair is said just after the names
        check(face_number(card.name) is not None, f"a turned card says its face (got {card.name!r})")
        return bool(taken("object:state-changed:showing", PAIR_FOUND, 1))

    def pair_leaves(first, second):
        leaving = {first.name, second.name}
        check(face_number(first.name) == face_number(second.name), f"a pair shows one number: {leaving}")
        if pairs == 10:
            return
        pump_until(lambda: len(taken("object:state-changed:showing", None, 0)) >= 2, 3, "the pair leaving")
        check({e[2] for e in taken("object:state-changed:showing", None, 0)} >= leaving, "the pair is hidden")
        check(taken("object:children-changed:remove"), "the pair leaves the tree")
        check(len(cards(dialog)) == 20 - 2 * pairs, "cards that left are not in the tree")
        check(not leaving & {c.name for c in cards(dialog)}, "the pair is gone from the tree")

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
    check(taken("object:property-change:accessible-description", OPTION_1), "the option's stars changed")
    check(named(dialog, OPTION_1).description == ONE_STAR, "the first set has one star")
    check(len(cards(dialog)) == 20 and taken("object:children-changed:add"), "the board is dealt again")


def main():
    game = sys.argv[1]
    for kind in ("object:state-changed", "object:property-change", "object:children-changed", "focus:"):
        pyatspi.Registry.registerEventListener(record, kind)
    # The sound button's choice is kept in a folder of the test's own.
    config = tempfile.mkdtemp(prefix="murvane-atspi-")
    process = subprocess.Popen([game], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env={**os.environ, "XDG_CONFIG_HOME": config})
    try:
        app = None

        def started():
            nonlocal app
            app = find_app()
            return app is not None and app.childCount > 0

        pump_until(started, 15, "the game on the accessibility bus")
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
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(config, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
