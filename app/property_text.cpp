// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/property_text.h>

#include <engine/convert.h>
#include <engine/errors.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace app {

namespace {

    bool parse_bool(std::string_view text)
    {
        if (text == "True") return true;
        if (text == "False") return false;
        throw BadValue("expected True or False, not \"" + std::string(text) + "\"");
    }

    engine::Color parse_color(std::string_view text)
    {
        if (text.size() != 10 || !text.starts_with("0x"))
            throw BadValue("expected a colour such as 0x00004080");
        text.remove_prefix(2);
        engine::Color value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        if (error != std::errc() || end != text.data() + text.size() || value > 0x00FFFFFF)
            throw BadValue("expected a colour such as 0x00004080");
        return value;
    }

} // namespace

std::string without_nul(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

float parse_float(std::string_view text, const char* what)
{
    // A decimal number (optional minus, digits, point, exponent) read as the engine
    // reads numbers, whatever the locale; or one of the words inf, infinity and nan,
    // so that a script can place a control anywhere at all.
    auto bad
        = [&] { return BadValue(std::string("expected ") + what + ", not \"" + std::string(text) + "\""); };
    bool negative = text.starts_with('-');
    std::string_view unsigned_part = negative ? text.substr(1) : text;
    if (unsigned_part == "inf" || unsigned_part == "infinity")
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    if (unsigned_part == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (unsigned_part.empty() || unsigned_part.front() == '+' || unsigned_part.front() == '-'
        || text.find_first_of(" \t") != std::string_view::npos)
        throw bad();
    try {
        float value = float(engine::text_to_double(text));
        if (std::isinf(value)) throw bad();
        return value;
    } catch (const engine::RuntimeError&) {
        throw bad();
    }
}

std::string format_float(float value)
{
    // Fixed notation with the fewest significant digits that read back as the same
    // float. Written with printf and strtof so that every C++ library builds it the
    // same way (some have no floating-point to_chars).
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    engine::ClassicNumbers classic; // printf and strtof with '.' in every locale
    char scientific[32];
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    // "-d.ddde+XX": the sign, the significant digits and the decimal exponent.
    std::string_view text(scientific);
    bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits == "0") exponent = 0;

    // The point stands after digit number exponent + 1.
    std::string out = negative ? "-" : "";
    int point = exponent + 1;
    if (point <= 0) {
        out += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (static_cast<size_t>(point) == digits.size()) {
        out += digits;
    } else if (static_cast<size_t>(point) > digits.size()) {
        // A whole number too large for its digits alone is written exactly, as every
        // float from 2^24 up is a whole number: 33558328, never 33558330.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        out += whole;
    } else {
        out += digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    }
    return out;
}

std::string format_value(const engine::PropertyValue& value)
{
    struct Formatter {
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(float number) const { return format_float(number); }
        std::string operator()(int number) const { return std::to_string(number); }
        std::string operator()(engine::Color color) const
        {
            char text[16];
            std::snprintf(text, sizeof text, "0x%08X", color);
            return text;
        }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(const engine::PictureHandle& picture) const
        {
            return picture ? picture->carrier : "(none)";
        }
    };
    return std::visit(Formatter {}, value);
}

engine::PropertyValue parse_value(engine::Property property, std::string_view text,
    const std::function<engine::PictureHandle(std::string_view)>& picture_of)
{
    using engine::Property;
    switch (property) {
    case Property::Left:
    case Property::Top:
    case Property::Width:
    case Property::Height:
        return parse_float(text, "a number");
    case Property::Visible:
    case Property::Value:
        return parse_bool(text);
    case Property::Caption:
        return std::string(text);
    case Property::BackColor:
    case Property::ForeColor:
        return parse_color(text);
    case Property::Interval:
        return parse_whole<int>(text, "a whole number");
    case Property::ClientWidth:
    case Property::ClientHeight: {
        // The window's size: a number the window can take, checked here so that a
        // size out of reach is the script's error, not the game's.
        float size = parse_float(text, "a size in twips");
        if (!(size >= 0 && size <= engine::Form::largest_client_size))
            throw BadValue("expected a size from 0 to "
                + std::to_string(int(engine::Form::largest_client_size)) + " twips, not \""
                + std::string(text) + "\"");
        return size;
    }
    case Property::Picture:
    case Property::Icon:
        if (auto picture = picture_of(text)) return picture;
        throw BadValue("no picture is carried by \"" + std::string(text) + "\"");
    }
    throw BadValue("unknown property");
}

} // namespace app
