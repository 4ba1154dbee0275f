// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology sees of a form: its buttons and options by caption or
// name, its clickable pictures by what they show, a face-down card by its place;
// the focus as the keyboard has it, on a tab stop or on the card under the cursor;
// the board as a grid of cells, and the choices of one thing as named groups.
// Every control a person can reach can be pressed and focused from there too, and
// what changes in play is told as it happens.
#pragma once

#include <string>

namespace engine {

class FormView;

// Makes `view` reachable by assistive technology for as long as it lives: the
// window's accessible interface is this one, and its focus and every change in
// play are told from the moment it shows. Once for each view; the game does it
// for its window, and a view nobody makes accessible is only Qt's plain widget.
void make_accessible(FormView& view);

// Says `words` through the window of `view` once the event in hand has run, after
// what play has to say: what the front end itself tells a person (sound off or on).
// Nothing for a view that is not accessible or not shown.
void announce(FormView& view, const std::string& words);

// Whether words wait to be said through the window of `view`: the event in hand
// has not run to its end, or words wait for the last to stand long enough to be
// read.
bool words_waiting(FormView& view);

} // namespace engine
