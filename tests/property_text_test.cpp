// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's text form of floats: fixed notation with the fewest digits that
// read back as the same float, written without floating-point to_chars so that
// the browser build prints what the desktop build prints.
#include <app/property_text.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

TEST(FormatFloat, WritesTheShortestFixedForm)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 0.0f, "0" },
        { -0.0f, "-0" },
        { 1560.0f, "1560" },
        { -4500.0f, "-4500" },
        { 0.1f, "0.1" },
        { 12.5f, "12.5" },
        { 1.0f / 3, "0.33333334" },
        { 1e-7f, "0.0000001" },
        { 16777216.0f, "16777216" },
        // Whole numbers past 2^24 are written exactly, not as shortest digits and zeros.
        { 33558328.0f, "33558328" },
        { 1e20f, "100000002004087734272" },
        { std::numeric_limits<float>::infinity(), "inf" },
        { -std::numeric_limits<float>::infinity(), "-inf" },
        { std::numeric_limits<float>::quiet_NaN(), "nan" },
    };
    for (const Case& c : cases) EXPECT_EQ(app::format_float(c.value), c.text) << c.text;
}

// Where the C++ library has floating-point to_chars, both ways agree everywhere,
// from the smallest subnormal to the largest float.
TEST(FormatFloat, AgreesWithToCharsAcrossTheWholeRange)
{
    std::mt19937 random(9);
    for (int i = 0; i < 300000; ++i) {
        uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        char text[64];
        auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
        ASSERT_EQ(app::format_float(value), std::string(text, end)) << "bits " << bits;
    }
}

} // namespace
