// SPDX-License-Identifier: GPL-3.0-or-later
// Builds GameWindow's controls from the window definition.
#pragma once

#include <engine/form.h>
#include <window/definition.h>

#include <span>
#include <string>

namespace window {

// Creates every control of the definition in `form`, topmost first, with its design
// values and pictures, and wires the events to handler names. Raises no handler.
void build(engine::Form& form);

// Stops the program, naming the control, unless `form` has exactly the members the
// table lists, each of the class the table gives.
void check_against_table(const engine::Form& form, std::span<const ControlRow> table);

} // namespace window
