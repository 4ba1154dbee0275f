// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/properties.h>

#include <engine/errors.h>
#include <engine/verify.h>

#include <array>
#include <utility>

namespace engine {

namespace {

    // The one table of names, read both ways by property_named and property_name. Its fourteen
    // rows match the fourteen values of Property, so a new property needs a row here; without one,
    // no text finds it and its name reads "?".
    constexpr std::array<std::pair<std::string_view, Property>, 14> names { {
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
        { "ClientWidth", Property::ClientWidth },
        { "ClientHeight", Property::ClientHeight },
        { "Icon", Property::Icon },
    } };

    // Called first by every control read and write, so a property the class lacks never reaches a
    // cast below. The Access message is the control's member name, then " has no property " and
    // the property's name.
    void require(const Control& control, Property property)
    {
        if (!has_property(control, property))
            throw RuntimeError(ErrorKind::Access,
                control.member_name() + " has no property " + std::string(property_name(property)));
    }

    // The window's counterpart; its message starts with form.name(), and only the five properties
    // has_property(Form) accepts get through.
    void require(const Form& form, Property property)
    {
        if (!has_property(form, property))
            throw RuntimeError(
                ErrorKind::Access, form.name() + " has no property " + std::string(property_name(property)));
    }

    // A client size the window can take, or an Overflow error naming the property.
    float checked_client_size(const Form& form, Property property, float twips)
    {
        // The test is negated rather than written as twips < 0 || twips > largest_client_size, so
        // that NaN is refused as well. The message shows the bound cut to an int.
        if (!(twips >= 0 && twips <= Form::largest_client_size)) // NaN fails both
            throw RuntimeError(ErrorKind::Overflow,
                form.name() + "." + std::string(property_name(property)) + " takes 0 to "
                    + std::to_string(int(Form::largest_client_size)) + " twips");
        // The value comes back unchanged. Since the throw happens before write_property assigns, a
        // refused size leaves client_width or client_height as they were.
        return twips;
    }

    // The class that carries the property's accessors. It is only used after require(), so a
    // failed cast means has_property lists a property for a class that does not derive from T.
    template<typename T> const T& as(const Control& control)
    {
        auto* typed = dynamic_cast<const T*>(&control);
        VERIFY(typed); // has_property vouched for the class
        return *typed;
    }

    // The non-const form reuses the const one, so the cast and its check live in one place. The
    // const_cast only removes the const that std::as_const added to a control the caller passed as
    // non-const.
    template<typename T> T& as(Control& control) { return const_cast<T&>(as<T>(std::as_const(control))); }

} // namespace

// An exact, case-sensitive match over the table: "Caption" finds Property::Caption, while
// "caption" gives none.
std::optional<Property> property_named(std::string_view name)
{
    for (auto& [text, property] : names)
        if (text == name) return property;
    return std::nullopt;
}

// "?" only for a value with no row in names.
std::string_view property_name(Property property)
{
    for (auto& [text, named] : names)
        if (named == property) return text;
    return "?";
}

// The answer depends on the control's class alone. A Timer has Interval and nothing else. Label,
// CommandButton and OptionButton have Caption, BackColor and ForeColor. Value belongs to the two
// buttons, Picture to Image. No control has the window's three.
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
    case Property::Height:
    case Property::Visible:
        return !timer; // a timer has no box and is never shown
    case Property::Value:
        return kind == ControlClass::CommandButton || kind == ControlClass::OptionButton;
    case Property::Caption:
    case Property::BackColor:
    case Property::ForeColor:
        return captioned;
    case Property::Interval:
        return timer;
    case Property::Picture:
        return kind == ControlClass::Image;
    case Property::ClientWidth:
    case Property::ClientHeight:
    case Property::Icon:
        return false; // the window's own
    }
    // Every case above returns, so this line is reached only by a value outside Property's named
    // ones.
    return false;
}

// The Form is left unnamed because every window has the same five properties.
bool has_property(const Form&, Property property)
{
    switch (property) {
    case Property::Caption:
    case Property::ClientWidth:
    case Property::ClientHeight:
    case Property::Picture:
    case Property::Icon:
        return true;
    default:
        return false;
    }
}

PropertyValue read_property(const Control& control, Property property)
{
    // If require() throws, the switch never runs; Value on a Label, for example, never gets to
    // as<CommandButton>.
    require(control, property);
    switch (property) {
    case Property::Left:
        return control.left();
    case Property::Top:
        return control.top();
    case Property::Width:
        return control.width();
    case Property::Height:
        return control.height();
    case Property::Visible:
        return control.visible();
    case Property::Value:
        // OptionButton is tried first. Anything else that passed require() for Value is a
        // CommandButton.
        if (auto* option = dynamic_cast<const OptionButton*>(&control)) return option->value();
        return as<CommandButton>(control).value();
    case Property::Caption:
        return as<CaptionedControl>(control).caption();
    case Property::BackColor:
        return as<CaptionedControl>(control).back_color();
    case Property::ForeColor:
        return as<CaptionedControl>(control).fore_color();
    case Property::Interval:
        return as<Timer>(control).interval();
    case Property::Picture:
        return as<Image>(control).picture();
    case Property::ClientWidth:
    case Property::ClientHeight:
    case Property::Icon:
        break; // require() refused them
    }
    // The window's three break out of the switch above, but require() has already thrown for them.
    VERIFY(false);
}

void write_property(Control& control, Property property, const PropertyValue& value)
{
    require(control, property);
    // The lambdas defer std::get to the case that needs it. A value of the wrong alternative, such
    // as a float for Visible, throws std::bad_variant_access and leaves the control as it was.
    auto number = [&] { return std::get<float>(value); };
    auto flag = [&] { return std::get<bool>(value); };
    switch (property) {
    case Property::Left:
        return control.set_left(number());
    case Property::Top:
        return control.set_top(number());
    case Property::Width:
        return control.set_width(number());
    case Property::Height:
        return control.set_height(number());
    case Property::Visible:
        return control.set_visible(flag());
    case Property::Value:
        // The same dispatch as in read_property: the option first, otherwise the command button.
        if (auto* option = dynamic_cast<OptionButton*>(&control)) return option->set_value(flag());
        return as<CommandButton>(control).set_value(flag());
    case Property::Caption:
        return as<CaptionedControl>(control).set_caption(std::get<std::string>(value));
    case Property::BackColor:
        return as<CaptionedControl>(control).set_back_color(std::get<Color>(value));
    case Property::ForeColor:
        return as<CaptionedControl>(control).set_fore_color(std::get<Color>(value));
    case Property::Interval:
        return as<Timer>(control).set_interval(std::get<int>(value));
    case Property::Picture:
        return as<Image>(control).set_picture(std::get<PictureHandle>(value));
    case Property::ClientWidth:
    case Property::ClientHeight:
    case Property::Icon:
        break; // require() refused them
    }
}

// The window's fields are returned directly; Picture reads the background.
PropertyValue read_property(const Form& form, Property property)
{
    require(form, property);
    switch (property) {
    case Property::Caption:
        return form.caption;
    case Property::ClientWidth:
        return form.client_width;
    case Property::ClientHeight:
        return form.client_height;
    case Property::Picture:
        return form.background;
    case Property::Icon:
        return form.icon;
    default:
        break; // require() refused the rest
    }
    VERIFY(false);
}

void write_property(Form& form, Property property, const PropertyValue& value)
{
    require(form, property);
    switch (property) {
    case Property::Caption:
        form.caption = std::get<std::string>(value);
        break;
    case Property::ClientWidth:
        // The size is checked before it is assigned, so an Overflow leaves the old width.
        form.client_width = checked_client_size(form, property, std::get<float>(value));
        break;
    case Property::ClientHeight:
        form.client_height = checked_client_size(form, property, std::get<float>(value));
        break;
    case Property::Picture:
        form.background = std::get<PictureHandle>(value);
        break;
    case Property::Icon:
        form.icon = std::get<PictureHandle>(value);
        break;
    default:
        VERIFY(false); // require() refused the rest
    }
    // Reached after each successful write, even one that stores the value already there. A throw
    // from get or checked_client_size skips it, so listeners hear only of writes that took place.
    form.window_changed();
}

} // namespace engine
