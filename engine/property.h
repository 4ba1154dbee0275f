// SPDX-License-Identifier: GPL-3.0-or-later
// The properties of controls and of the window, as handlers, the driver and the
// window's listeners name them.
#pragma once

namespace engine {

enum class Property {
    Left,
    Top,
    Width,
    Height,
    Visible,
    Value,
    Caption,
    BackColor,
    ForeColor,
    Interval,
    Picture,
    // The window's own, with Caption and Picture (its background).
    ClientWidth,
    ClientHeight,
    Icon,
};

} // namespace engine
