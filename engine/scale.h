// SPDX-License-Identifier: GPL-3.0-or-later
// How large a window of fixed layout is shown in the room a screen gives it: the
// layout never changes, the whole window scales.
#pragma once

#include <algorithm>

namespace engine {

struct Size {
    float width = 0, height = 0;
};

enum class Growth {
    UpToDesign, // a window on the desktop: shrinks to fit a small screen, never grows
    Fill, // full screen: as large as fits, larger than designed on a large screen
};

// The scale at which `design` fits wholly inside `room`. A room with no area (a
// screen that reports none) leaves the design size.
inline float fitting_scale(Size design, Size room, Growth growth)
{
    if (design.width <= 0 || design.height <= 0 || room.width <= 0 || room.height <= 0) return 1.0f;
    float scale = std::min(room.width / design.width, room.height / design.height);
    return growth == Growth::UpToDesign ? std::min(scale, 1.0f) : scale;
}

} // namespace engine
