#include "properties.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, Property>, 11> names { {
    { "Left", Property::Left },
    { "Top", Property::Top },
    { "Width", Property::Width },
    { "Height", Property::Height },
    { "Visible", Property::Visible },
    { "Value", Property::Value },
    { "Caption", Property::Caption },
    { "BackColor", Property::BackColor },
    { "ForeColor", Property::ForeColor },
    { "Interval", Property::Interval },
    { "Picture", Property::Picture },
} };

bool parse_bool(std::string_view text)
{
    if (text == "True") return true;
    if (text == "False") return false;
    throw BadValue("expected True or False, not \"" + std::string(text) + "\"");
}

Color parse_color(std::string_view text)
{
    if (text.size() != 10 || !text.starts_with("0x")) throw BadValue("expected a colour such as 0x00004080");
    text.remove_prefix(2);
    Color value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || value > 0x00FFFFFF)
        throw BadValue("expected a colour such as 0x00004080");
    return value;
}

const CaptionedControl& captioned(const Control& control) { return static_cast<const CaptionedControl&>(control); }
CaptionedControl& captioned(Control& control) { return static_cast<CaptionedControl&>(control); }

} // namespace

std::optional<Property> property_named(std::string_view name)
{
    for (auto& [text, property] : names)
        if (text == name) return property;
    return std::nullopt;
}

bool has_property(const Control& control, Property property)
{
    ControlClass kind = control.control_class();
    bool timer = kind == ControlClass::Timer;
    bool captioned = kind == ControlClass::Label || kind == ControlClass::CommandButton
        || kind == ControlClass::OptionButton;
    switch (property) {
    case Property::Left:
    case Property::Top:
    case Property::Width:
    case Property::Height: return !timer;
    case Property::Visible: return true; // a timer is never visible, and says so
    case Property::Value: return kind == ControlClass::CommandButton || kind == ControlClass::OptionButton;
    case Property::Caption:
    case Property::BackColor:
    case Property::ForeColor: return captioned;
    case Property::Interval: return timer;
    case Property::Picture: return kind == ControlClass::Image;
    }
    return false;
}

std::string format_bool(bool value) { return value ? "True" : "False"; }

std::string format_float(float value)
{
    char text[64];
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    return std::string(text, end);
}

std::string format_color(Color color)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", color);
    return text;
}

std::string read_property(const Control& control, Property property)
{
    switch (property) {
    case Property::Left: return format_float(control.left());
    case Property::Top: return format_float(control.top());
    case Property::Width: return format_float(control.width());
    case Property::Height: return format_float(control.height());
    case Property::Visible: return format_bool(control.visible());
    case Property::Value:
        if (auto* option = dynamic_cast<const OptionButton*>(&control)) return format_bool(option->value());
        return format_bool(static_cast<const CommandButton&>(control).value());
    case Property::Caption: return captioned(control).caption();
    case Property::BackColor: return format_color(captioned(control).back_color());
    case Property::ForeColor: return format_color(captioned(control).fore_color());
    case Property::Interval: return std::to_string(static_cast<const Timer&>(control).interval());
    case Property::Picture: {
        auto picture = static_cast<const Image&>(control).picture();
        return picture ? picture->carrier : "(none)";
    }
    }
    return {};
}

PropertyValue parse_value(Property property, std::string_view text,
    const std::function<PictureHandle(std::string_view)>& picture_of)
{
    switch (property) {
    case Property::Left:
    case Property::Top:
    case Property::Width:
    case Property::Height: return parse_number<float>(text, "a number");
    case Property::Visible:
    case Property::Value: return parse_bool(text);
    case Property::Caption: return std::string(text);
    case Property::BackColor:
    case Property::ForeColor: return parse_color(text);
    case Property::Interval: return parse_number<int>(text, "a whole number");
    case Property::Picture:
        if (auto picture = picture_of(text)) return picture;
        throw BadValue("no picture is carried by \"" + std::string(text) + "\"");
    }
    throw BadValue("unknown property");
}

void write_property(Control& control, Property property, const PropertyValue& value)
{
    auto number = [&] { return std::get<float>(value); };
    auto flag = [&] { return std::get<bool>(value); };
    auto text = [&] { return std::get<std::string>(value); };
    switch (property) {
    case Property::Left: return control.set_left(number());
    case Property::Top: return control.set_top(number());
    case Property::Width: return control.set_width(number());
    case Property::Height: return control.set_height(number());
    case Property::Visible: return control.set_visible(flag());
    case Property::Value:
        if (auto* option = dynamic_cast<OptionButton*>(&control)) return option->set_value(flag());
        return static_cast<CommandButton&>(control).set_value(flag());
    case Property::Caption: return captioned(control).set_caption(text());
    case Property::BackColor: return captioned(control).set_back_color(std::get<Color>(value));
    case Property::ForeColor: return captioned(control).set_fore_color(std::get<Color>(value));
    case Property::Interval: return static_cast<Timer&>(control).set_interval(std::get<int>(value));
    case Property::Picture: return static_cast<Image&>(control).set_picture(std::get<PictureHandle>(value));
    }
}

} // namespace engine
