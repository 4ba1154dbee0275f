// What assistive technology sees of a form: its buttons and options by caption or
// name, its clickable pictures by what they show, a face-down card by its place;
// the focus as the keyboard has it, on a tab stop or on the card under the cursor.
#pragma once

#include <engine/form.h>

class QWidget;

namespace engine {

// Gives every FormView an accessible interface; safe to call more than once.
void install_form_accessibility();

// Tells assistive technology that the focus moved to `control` inside `view`.
void announce_focus(QWidget* view, Control* control);
// Tells it that what `control` says changed (a card under the cursor turned over).
void announce_name(QWidget* view, Control* control);

} // namespace engine
