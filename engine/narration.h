// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of a window beyond each control's own name: the
// window's title as words, a line beside a control (what it has won), and the
// moments of play worth saying aloud. The window's definition supplies the words;
// whoever shows the window reads them. Nothing here changes what the window does.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

class Control;

struct Narration {
    // The title read as words; empty reads the caption as it stands.
    std::string window_name;
    // A control's name as words; empty leaves it to its own (its accessible name,
    // caption or what its picture shows).
    std::function<std::string(const Control&)> name;
    // Whether a control is one choice among several that only show what they choose
    // (a card back, a colour swatch), and if so whether it is the one chosen now: a
    // screen reader shows it as an option, checked or not. None for other controls.
    std::function<std::optional<bool>(const Control&)> chosen;
    // The name of the group a control is shown in with its like (the options that
    // choose one thing, the cards of the board); empty for a control on its own. The
    // board's cards make a grid, the others a group of their own.
    std::function<std::string(const Control&)> group;
    // Words beside a control's name; empty for none.
    std::function<std::string(const Control&)> description;
    // What to say of play once an event has run: the words the window has for what
    // happened since it was last asked, given up as they are taken; empty for nothing.
    std::function<std::string()> announcement;
    // Said when an arrow meets the board's edge and the card cursor cannot move.
    std::string board_edge;
};

} // namespace engine
