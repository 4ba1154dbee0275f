// SPDX-License-Identifier: GPL-3.0-or-later
// Properties by name, typed: what the scenario driver and other front ends read
// and write, of a control or of the window itself. A property the control or the
// window does not have is the engine's access error, for reading and writing alike.
#pragma once

#include <engine/control.h>
#include <engine/form.h>
#include <engine/property.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

std::optional<Property> property_named(std::string_view name);
std::string_view property_name(Property);
bool has_property(const Control&, Property);
// The window has Caption, ClientWidth, ClientHeight, Picture (its background) and Icon.
bool has_property(const Form&, Property);

// A property's value, of the type the property has: bool (Visible, Value), float
// (positions and the client size), int (Interval), Color, std::string (Caption) or
// a picture.
using PropertyValue = std::variant<bool, float, int, Color, std::string, PictureHandle>;

// The value as a handler would read it; a property the control lacks is an Access error.
PropertyValue read_property(const Control&, Property);

// Writes the property as a handler would: a caption write raises Change, a pressed
// button raises Click. A property the control lacks is an Access error; a value of
// the wrong type is a bug of the caller.
void write_property(Control&, Property, const PropertyValue&);

// The window's own properties, read and written alike. A write raises no event and
// tells whoever shows the window; a client size that is not a number from 0 to
// Form::largest_client_size is an Overflow error, and the size stays as it was.
PropertyValue read_property(const Form&, Property);
void write_property(Form&, Property, const PropertyValue&);

} // namespace engine
