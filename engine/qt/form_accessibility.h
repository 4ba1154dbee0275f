// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology sees of a form: its buttons and options by caption or
// name, its clickable pictures by what they show, a face-down card by its place;
// the focus as the keyboard has it, on a tab stop or on the card under the cursor.
// Every control a person can reach can be pressed and focused from there too, and
// what changes in play is told as it happens.
#pragma once

#include <engine/form.h>

class QWidget;

namespace engine {

// Gives every FormView an accessible interface; safe to call more than once.
void install_form_accessibility();

// Tells assistive technology that the focus moved to `control` inside `view`.
void announce_focus(QWidget* view, Control* control);
// Notes that `property` of `control` changed; once the event that changed it has
// run, what a screen reader shows of the window is compared with what it showed
// and every difference is told, with what the window's narration says of it.
void note_change(QWidget* view, Control& control, Property property);

} // namespace engine
