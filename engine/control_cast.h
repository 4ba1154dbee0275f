// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching a control as the class the window definition says it has. A control of
// another class is a fault in the definition, never a run-time error of the game:
// it stops the program with the control's name.
#pragma once

#include <engine/control.h>
#include <engine/verify.h>

#include <string>
#include <string_view>

namespace engine {

constexpr std::string_view class_name(ControlClass control_class)
{
    switch (control_class) {
    case ControlClass::Image:
        return "Image";
    case ControlClass::Label:
        return "Label";
    case ControlClass::CommandButton:
        return "CommandButton";
    case ControlClass::OptionButton:
        return "OptionButton";
    case ControlClass::Timer:
        return "Timer";
    }
    return "control";
}

// The class each concrete control type stands for.
template<typename T> constexpr ControlClass class_of();
template<> constexpr ControlClass class_of<Image>() { return ControlClass::Image; }
template<> constexpr ControlClass class_of<Label>() { return ControlClass::Label; }
template<> constexpr ControlClass class_of<CommandButton>() { return ControlClass::CommandButton; }
template<> constexpr ControlClass class_of<OptionButton>() { return ControlClass::OptionButton; }
template<> constexpr ControlClass class_of<Timer>() { return ControlClass::Timer; }

template<typename T> T& control_cast(Control& control)
{
    auto* typed = dynamic_cast<T*>(&control);
    VERIFY_WITH(typed,
        control.member_name() + " is " + std::string(class_name(control.control_class())) + ", not "
            + std::string(class_name(class_of<T>())));
    return *typed;
}

} // namespace engine
