// SPDX-License-Identifier: GPL-3.0-or-later
// Which way a caption reads: by its first letter of a strong direction, as a
// paragraph's direction is found. Digits, punctuation, symbols, blanks and
// combining marks have none of their own and are passed over.
#include <engine/frame.h>

#include <cstdint>

namespace engine {

namespace {

    enum class Strength { None, LeftToRight, RightToLeft };

    struct Span {
        char32_t first, last;
    };

    // Right-to-left scripts (Hebrew, Arabic, Syriac, Thaana, N'Ko and their
    // presentation forms), less what in them has no direction of its own.
    constexpr Span right_to_left[] = { { 0x0590, 0x08FF }, { 0xFB1D, 0xFDFF }, { 0xFE70, 0xFEFE },
        { 0x10800, 0x10FFF }, { 0x1E800, 0x1EFFF } };
    constexpr Span weak_in_right_to_left[] = {
        { 0x0591, 0x05BD },
        { 0x05BF, 0x05BF },
        { 0x05C1, 0x05C2 },
        { 0x05C4, 0x05C5 },
        { 0x05C7, 0x05C7 },
        { 0x0600, 0x060A }, // number signs and the Arabic-Indic separators
        { 0x060C, 0x060C }, // the Arabic comma
        { 0x0610, 0x061A },
        { 0x064B, 0x066C }, // marks, the Arabic-Indic digits
        { 0x0670, 0x0670 },
        { 0x06D6, 0x06ED },
        { 0x06F0, 0x06F9 }, // marks, the Persian digits
        { 0x0711, 0x0711 },
        { 0x0730, 0x074A },
        { 0x07A6, 0x07B0 },
        { 0x07EB, 0x07F5 },
        { 0x0816, 0x082D },
        { 0x0859, 0x085B },
        { 0x0890, 0x089F },
        { 0x08CA, 0x08FF },
        { 0xFD3E, 0xFD3F },
        { 0xFE20, 0xFE2F },
    };
    // No direction outside the right-to-left scripts: controls, punctuation and
    // symbols of every block, combining marks, and the CJK and fullwidth punctuation.
    constexpr Span weak_elsewhere[] = {
        { 0x0000, 0x0040 },
        { 0x005B, 0x0060 },
        { 0x007B, 0x00A9 },
        { 0x00AB, 0x00B4 },
        { 0x00B6, 0x00B9 },
        { 0x00BB, 0x00BF },
        { 0x00D7, 0x00D7 },
        { 0x00F7, 0x00F7 },
        { 0x02B9, 0x02BA },
        { 0x02C2, 0x02CF },
        { 0x02D2, 0x02DF },
        { 0x02E5, 0x02ED },
        { 0x02EF, 0x036F },
        { 0x0374, 0x0375 },
        { 0x037E, 0x037E },
        { 0x0384, 0x0385 },
        { 0x0387, 0x0387 },
        { 0x03F6, 0x03F6 },
        { 0x0483, 0x0489 },
        { 0x1AB0, 0x1AFF },
        { 0x1DC0, 0x1DFF },
        { 0x2000, 0x2070 },
        { 0x2074, 0x207E },
        { 0x2080, 0x208E },
        { 0x20A0, 0x2101 },
        { 0x2104, 0x2106 },
        { 0x2108, 0x2109 },
        { 0x2114, 0x2114 },
        { 0x2116, 0x2118 },
        { 0x211E, 0x2123 },
        { 0x2125, 0x2125 },
        { 0x2127, 0x2127 },
        { 0x2129, 0x2129 },
        { 0x212E, 0x212E },
        { 0x213A, 0x213B },
        { 0x2140, 0x2144 },
        { 0x214A, 0x214D },
        { 0x2150, 0x215F },
        { 0x2189, 0x2335 },
        { 0x237B, 0x2394 },
        { 0x2396, 0x249B },
        { 0x24EA, 0x26AB },
        { 0x26AD, 0x27FF },
        { 0x2900, 0x2BFF },
        { 0x2CE5, 0x2CEA },
        { 0x2CEF, 0x2CF1 },
        { 0x2CF9, 0x2CFF },
        { 0x2DE0, 0x2E7F },
        { 0x2E80, 0x2FFF },
        { 0x3000, 0x3004 },
        { 0x3008, 0x3020 },
        { 0x302A, 0x3030 },
        { 0x3036, 0x3037 },
        { 0x303D, 0x303F },
        { 0x3099, 0x309C },
        { 0x30A0, 0x30A0 },
        { 0x30FB, 0x30FB },
        { 0xA490, 0xA4C6 },
        { 0xA60D, 0xA60F },
        { 0xA66F, 0xA67F },
        { 0xA69E, 0xA69F },
        { 0xA6F0, 0xA6F1 },
        { 0xA700, 0xA721 },
        { 0xA788, 0xA788 },
        { 0xFE00, 0xFE6F },
        { 0xFEFF, 0xFEFF },
        { 0xFF00, 0xFF20 },
        { 0xFF3B, 0xFF40 },
        { 0xFF5B, 0xFF65 },
        { 0xFFE0, 0xFFFF },
        { 0x1F000, 0x1FBFF },
        { 0xE0000, 0xE0FFF },
    };

    template<size_t N> bool within(const Span (&spans)[N], char32_t c)
    {
        for (const Span& span : spans)
            if (c >= span.first && c <= span.last) return true;
        return false;
    }

    Strength strength_of(char32_t c)
    {
        if (within(right_to_left, c))
            return within(weak_in_right_to_left, c) ? Strength::None : Strength::RightToLeft;
        return within(weak_elsewhere, c) ? Strength::None : Strength::LeftToRight;
    }

    // The next code point of UTF-8 text; a byte that starts no valid sequence stands
    // for itself (and has no direction).
    char32_t next_code_point(std::string_view text, size_t& at)
    {
        auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
        uint8_t lead = byte(at);
        int length = lead < 0x80  ? 1
            : (lead >> 5) == 0x6  ? 2
            : (lead >> 4) == 0xE  ? 3
            : (lead >> 3) == 0x1E ? 4
                                  : 0;
        if (length <= 1 || at + size_t(length) > text.size()) {
            ++at;
            return length == 1 ? lead : 0xFFFD;
        }
        char32_t c = lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((byte(at + size_t(i)) & 0xC0) != 0x80) {
                ++at;
                return 0xFFFD;
            }
            c = (c << 6) | (byte(at + size_t(i)) & 0x3F);
        }
        at += size_t(length);
        return c;
    }

} // namespace

bool reads_right_to_left(std::string_view utf8)
{
    for (size_t at = 0; at < utf8.size();) {
        Strength strength = strength_of(next_code_point(utf8, at));
        if (strength != Strength::None) return strength == Strength::RightToLeft;
    }
    return false;
}

} // namespace engine
