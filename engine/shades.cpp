// SPDX-License-Identifier: GPL-3.0-or-later
// The lighter and darker shades of a button's bevel. The desktop's toolkit takes
// them in HSV with 16-bit channels, single-precision arithmetic and rounding to
// the nearest; the same steps here give the page and the desktop the very same
// colours.
#include <engine/frame.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

    constexpr int full = 0xFFFF;
    constexpr int no_hue = -1;

    struct Hsv {
        int hue = no_hue; // hundredths of a degree, or none for a grey
        int saturation = 0, value = 0; // 0..65535
    };

    int rounded(float value) { return static_cast<int>(std::lround(value)); }
    int widen(uint8_t channel) { return channel * 0x101; }
    // Rounds a 16-bit channel back to 8 bits and undoes widen exactly: 0xFFFF gives 255, 0x8080
    // gives 128.
    uint8_t narrow(int channel) { return static_cast<uint8_t>((channel - (channel >> 8) + 0x80) >> 8); }

    Hsv to_hsv(Rgba c)
    {
        float r = widen(c.red) / float(full), g = widen(c.green) / float(full),
              b = widen(c.blue) / float(full);
        float max = std::max({ r, g, b }), min = std::min({ r, g, b }), delta = max - min;
        Hsv hsv;
        hsv.value = rounded(max * full);
        // A grey keeps no hue and zero saturation; to_rgb then takes only its value.
        if (delta == 0) return hsv;
        hsv.saturation = rounded(delta / max * full);
        // Hue is counted in sixths of the circle from the largest channel, then scaled to degrees
        // and wrapped into 0..360.
        float hue = max == r ? (g - b) / delta : max == g ? 2.0f + (b - r) / delta : 4.0f + (r - g) / delta;
        hue *= 60.0f;
        if (hue < 0.0f) hue += 360.0f;
        hsv.hue = rounded(hue * 100.0f);
        return hsv;
    }

    Rgba to_rgb(Hsv hsv, uint8_t alpha)
    {
        if (hsv.saturation == 0 || hsv.hue == no_hue) {
            uint8_t grey = narrow(hsv.value);
            return { grey, grey, grey, alpha };
        }
        // Rounding can make a hue just under 360 degrees into 36000, which is read as 0, so the
        // sector stays within 0..5.
        float h = hsv.hue == 36000 ? 0.0f : hsv.hue / 6000.0f;
        float s = hsv.saturation / float(full), v = hsv.value / float(full);
        int sector = int(h);
        float f = h - float(sector);
        float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
        float r = 0, g = 0, b = 0;
        switch (sector) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        // Sector 5, magenta to red.
        default:
            r = v, g = p, b = q;
            break;
        }
        return { narrow(rounded(r * full)), narrow(rounded(g * full)), narrow(rounded(b * full)), alpha };
    }

} // namespace

Rgba lighter(Rgba colour, int factor)
{
    // A factor of zero or less leaves the colour unchanged.
    if (factor <= 0) return colour;
    // A factor under 100 darkens by its inverse: lighter(c, 50) is darker(c, 200). 10000 / factor
    // is then at least 101, so the calls never bounce back.
    if (factor < 100) return darker(colour, 10000 / factor);
    Hsv hsv = to_hsv(colour);
    // The product is taken in long because factor times 65535 can exceed int. Value past full is
    // taken from saturation: value 60000 at factor 150 gives 90000, so saturation drops by 24465
    // and value stays 65535.
    long value = long(factor) * hsv.value / 100;
    if (value > full) {
        hsv.saturation = int(std::max(0L, hsv.saturation - (value - full)));
        value = full;
    }
    hsv.value = int(value);
    return to_rgb(hsv, colour.alpha);
}

Rgba darker(Rgba colour, int factor)
{
    if (factor <= 0) return colour;
    if (factor < 100) return lighter(colour, 10000 / factor);
    Hsv hsv = to_hsv(colour);
    // Truncating division: factor 200 halves the value, and 300 leaves a third.
    hsv.value = int(long(hsv.value) * 100 / factor);
    return to_rgb(hsv, colour.alpha);
}

} // namespace engine
