// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario driver's text form of property values: True/False, positions as the
// shortest decimal that reads back as the stored value, colours as 0x and eight hex
// digits, pictures by the member that carries them.
#pragma once

#include <engine/properties.h>

#include <charconv>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

// The text with each NUL byte written as \0: a message is read as a C string, which
// would end at the first one and hide the rest of the word that holds it.
std::string without_nul(std::string_view text);

// A value the text form cannot express (not a control's fault, but the script's).
struct BadValue : std::runtime_error {
    explicit BadValue(std::string_view message)
        : std::runtime_error(without_nul(message))
    {
    }
};

// A whole decimal number of the integer type, or a BadValue naming `what` was expected.
template<typename Number> Number parse_whole(std::string_view text, const char* what)
{
    Number value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw BadValue(std::string("expected ") + what + ", not \"" + std::string(text) + "\"");
    return value;
}

// A finite decimal number such as 1560, -7.5 or 1e3, or a BadValue naming `what`.
float parse_float(std::string_view text, const char* what);

std::string format_float(float);
std::string format_value(const engine::PropertyValue&);

// Reads `text` as a value of the property; throws BadValue. `picture_of` finds the
// picture a member name stands for (nullptr when there is none).
engine::PropertyValue parse_value(engine::Property, std::string_view text,
    const std::function<engine::PictureHandle(std::string_view member)>& picture_of);

} // namespace app
