// SPDX-License-Identifier: GPL-3.0-or-later
// Positions and colours in the units of the window definition.
#pragma once

#include <cstdint>

namespace engine {

// Twips: 1/1440 inch, 15 to a pixel at 96 dots per inch.
constexpr float twips_per_pixel = 15.0f;

struct Rect {
    float left = 0, top = 0, width = 0, height = 0;

    bool contains(float x, float y) const
    {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

// A 24-bit colour stored as 0x00BBGGRR.
using Color = uint32_t;

constexpr int red_of(Color c) { return c & 0xFF; }
constexpr int green_of(Color c) { return (c >> 8) & 0xFF; }
constexpr int blue_of(Color c) { return (c >> 16) & 0xFF; }

} // namespace engine
