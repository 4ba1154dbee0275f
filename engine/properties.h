// Properties by name, in the text form the scenario driver prints and reads:
// True/False, positions as the shortest decimal that reads back as the stored
// value, colours as 0x and eight hex digits, pictures by their carrying member.
#pragma once

#include "control.h"

#include <functional>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class Property { Left, Top, Width, Height, Visible, Value, Caption, BackColor, ForeColor, Interval, Picture };

std::optional<Property> property_named(std::string_view name);
bool has_property(const Control&, Property);

// A value the text form cannot express (not a control's fault, but the script's).
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A whole decimal number of the type, or a BadValue naming `what` was expected.
template<typename Number>
Number parse_number(std::string_view text, const char* what)
{
    Number value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw BadValue(std::string("expected ") + what + ", not \"" + std::string(text) + "\"");
    return value;
}

std::string format_bool(bool);
std::string format_float(float);
std::string format_color(Color);

std::string read_property(const Control&, Property);

// A value read from its text form, checked before anything is written.
using PropertyValue = std::variant<bool, float, int, Color, std::string, PictureHandle>;

// Reads `text` as a value of the property; throws BadValue. `picture_of` finds the
// picture a member name stands for (nullptr when there is none).
PropertyValue parse_value(Property, std::string_view text,
    const std::function<PictureHandle(std::string_view member)>& picture_of);

// Writes the property as a handler would: a caption write raises Change, a pressed
// button raises Click.
void write_property(Control&, Property, const PropertyValue&);

} // namespace engine
