// Builds GameWindow's controls from the window definition.
#pragma once

#include <engine/form.h>

#include <string>

namespace window {

// Creates every control of the definition in `form`, topmost first, with its design
// values and pictures, and wires the events to handler names. Raises no handler.
void build(engine::Form& form);

// Where the embedded file of a picture lives.
std::string picture_resource(const std::string& file);

} // namespace window
