// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions and checked arithmetic the handlers rely on, as tables of cases.
#include <engine/convert.h>
#include <engine/table.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

using namespace engine;

namespace {

// Runs `convert` and returns its value, or the kind of run-time error it raised.
template<typename F>
auto outcome(F convert) -> std::pair<std::optional<decltype(convert())>, std::optional<ErrorKind>>
{
    // A call that returns normally yields its value and no error kind. Only RuntimeError is
    // caught, so any other exception leaves the test unhandled.
    try {
        return { convert(), std::nullopt };
    } catch (const RuntimeError& error) {
        // On a run-time error the value stays empty and only the kind is kept, so a table row can
        // compare both halves of the pair in one step.
        return { std::nullopt, error.kind() };
    }
}

// One row of the 16-bit table. Each row as written sets either the expected value or the expected
// error kind, never both, and `name` labels the row in any failure message.
struct TextCase {
    const char* name;
    const char* text;
    std::optional<int> value;
    std::optional<ErrorKind> error;
};

// Rounding is half to even, so "2.5" gives 2 and "3.5" gives 4. "32767.5" rounds to 32768, one
// past the top, which makes it a Conversion error even though the text itself is in range.
TEST(Conversions, TextTo16BitInteger)
{
    const TextCase cases[] = {
        { "card number", "13", 13, {} },
        { "empty marker", "50", 50, {} },
        { "blanks around", "  7 ", 7, {} },
        { "negative", "-12", -12, {} },
        { "plus sign", "+4", 4, {} },
        { "two signs", "+-5", {}, ErrorKind::Conversion },
        { "half to even, down", "2.5", 2, {} },
        { "half to even, up", "3.5", 4, {} },
        { "negative half", "-2.5", -2, {} },
        { "exponent", "1e3", 1000, {} },
        { "top of the range", "32767", 32767, {} },
        { "bottom of the range", "-32768", -32768, {} },
        { "rounds past the top", "32767.5", {}, ErrorKind::Conversion },
        { "past the top", "40000", {}, ErrorKind::Conversion },
        { "past the bottom", "-32769", {}, ErrorKind::Conversion },
        { "empty text", "", {}, ErrorKind::Conversion },
        { "blanks only", "   ", {}, ErrorKind::Conversion },
        { "a word", "fifty", {}, ErrorKind::Conversion },
        { "trailing letters", "12abc", {}, ErrorKind::Conversion },
        { "infinity", "inf", {}, ErrorKind::Conversion },
        { "not a number", "nan", {}, ErrorKind::Conversion },
        { "Arabic-Indic digits", "١٢", {}, ErrorKind::Conversion },
    };
    // The lambda calls `.value()` as well, so an error raised while reading the text and one
    // raised while taking its result are both caught by `outcome`.
    for (const auto& c : cases) {
        auto [value, error] = outcome([&] { return text_to_int16(c.text).value(); });
        // For a failing row `c.value` is empty, so this also checks that no value came back.
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// A plain decimal reader: one optional sign stuck to the digits, blanks only around
// the number, digits on at least one side of the point, an exponent with digits.
TEST(Conversions, TextToDouble)
{
    // Only the value is listed here. An empty value stands for a failing row, whose error kind is
    // checked below.
    struct Case {
        const char* text;
        std::optional<double> value; // none: a conversion error
    };
    // Blanks are spaces and tabs only: "\t5" and "5\t" are read, but a newline on either side is
    // refused. Leading zeros are accepted, while hex, a comma and non-ASCII digits are all
    // refused.
    const Case cases[] = {
        { "30", 30.0 },
        { " 0.25", 0.25 },
        { "-1.5e2", -150.0 },
        { "+5", 5.0 },
        { "-5", -5.0 },
        { " 5 ", 5.0 },
        { "\t5", 5.0 },
        { "5\t", 5.0 },
        { "5.", 5.0 },
        { ".5", 0.5 },
        { "-.5", -0.5 },
        { "1e3", 1000.0 },
        { "1E3", 1000.0 },
        { "1e+3", 1000.0 },
        { "25e-1", 2.5 },
        { "007", 7.0 },
        { "+-5", {} },
        { "-+5", {} },
        { "++5", {} },
        { "--5", {} },
        { "+ 5", {} },
        { "- 5", {} },
        { "5-", {} },
        { "5 5", {} },
        { "1.2.3", {} },
        { ".", {} },
        { "-.", {} },
        { "+", {} },
        { "-", {} },
        { "1e", {} },
        { "1e+", {} },
        { "e3", {} },
        { ".e3", {} },
        { "1e3.5", {} },
        { "1 e3", {} },
        { "0x10", {} },
        { "inf", {} },
        { "-inf", {} },
        { "infinity", {} },
        { "nan", {} },
        { "", {} },
        { " ", {} },
        { "\t", {} },
        { "1,5", {} },
        { "\n5", {} },
        { "5\n", {} },
        { "١٢", {} },
    };
    // An accepted row checks only its value. A refused row also checks that the kind is Conversion
    // and not some other error.
    for (const auto& c : cases) {
        auto [value, error] = outcome([&] { return text_to_double(c.text); });
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        if (!c.value) {
            EXPECT_EQ(error, ErrorKind::Conversion) << '"' << c.text << '"';
        }
    }
}

// IEEE rounding takes a value too small for a double to a denormal or to zero; a
// value too large for one is text the number cannot hold, as any other.
TEST(Conversions, TextToDoubleAtTheEndsOfTheRange)
{
    // 1e-400 lies below the smallest denormal, so it rounds to zero instead of failing. The
    // negative case compares equal to 0.0 because -0.0 == 0.0.
    EXPECT_EQ(text_to_double("1e-400"), 0.0);
    EXPECT_EQ(text_to_double("-1e-400"), 0.0);
    // Both ends are read exactly: the smallest denormal and the largest finite double each come
    // back bit for bit.
    EXPECT_EQ(text_to_double("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(text_to_double("1.7976931348623157e308"), std::numeric_limits<double>::max());
    // "1.8e308" is just above the largest double. The last text has an exponent no integer type
    // holds, and it must still fail as Conversion and not by some other route.
    for (const char* text : { "1e400", "-1e400", "1.8e308", "1e99999999999999999999" }) {
        auto [value, error] = outcome([&] { return text_to_double(text); });
        EXPECT_EQ(error, ErrorKind::Conversion) << text;
    }
    // Overflowing the double while reading reports Conversion, not Overflow, even through the
    // 16-bit path. An underflow reads as 0 and then rounds to 0.
    EXPECT_EQ(outcome([] { return text_to_int16("1e400").value(); }).second, ErrorKind::Conversion);
    EXPECT_EQ(text_to_int16("1e-400").value(), 0);
}

// The window's toolkit sets the user's locale at start, where the decimal point may
// be a comma; captions are read the same whatever the locale.
TEST(Conversions, TextToDoubleIgnoresTheLocale)
{
    // A German locale made for this test alone, in a folder of its own.
    std::string folder = testing::TempDir() + "murvane_locales";
    // This builds the locale with localedef into the temporary folder and discards its output. The
    // command is run only if the system lacks the locale.
    std::string make = "mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" + folder
        + "/de_DE.UTF-8' >/dev/null 2>&1";
    // LOCPATH must be set before setlocale, so that the locale looks for its data in the folder
    // just made.
    setenv("LOCPATH", folder.c_str(), 1);
    // The destructor runs on every way out, including GTEST_SKIP and a failed ASSERT, so later
    // tests never run under the German locale or the changed LOCPATH.
    struct BackToC {
        ~BackToC()
        {
            std::setlocale(LC_ALL, "C");
            unsetenv("LOCPATH");
        }
    } back_to_c;
    // This tries the installed locale first; short-circuiting means the build command runs only
    // when that fails.
    bool made = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::system(make.c_str()) == 0;
    // After a build, setlocale must succeed on a second try. Otherwise the test is skipped, not
    // failed.
    if (!made || !std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale can be made here (localedef and the locale sources are needed)";
    // Under de_DE, strtod stops at the '.', giving 1.0. This proves the locale is really in force,
    // without which the checks below would pass trivially.
    ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << "the locale reads a comma as the decimal point";

    // The point is still read as the decimal point, and the comma is still refused.
    EXPECT_EQ(text_to_double("1.5"), 1.5);
    EXPECT_EQ(text_to_double("-2.5e1"), -25.0);
    EXPECT_EQ(text_to_int16("2.5").value(), 2);
    EXPECT_EQ(outcome([] { return text_to_double("1,5"); }).second, ErrorKind::Conversion);
}

// Out-of-range floats, infinity and NaN fail here as Overflow, not Conversion. -0.5 rounds to the
// even 0, and -32768.6 rounds to -32769, which is past the bottom.
TEST(Conversions, PositionTo16BitIntegerRoundsHalfToEven)
{
    struct Case {
        float position;
        std::optional<int> value;
    };
    const Case cases[] = {
        { 1560.0f, 1560 },
        { 1140.5f, 1140 },
        { 1141.5f, 1142 },
        { 1140.49f, 1140 },
        { -0.5f, 0 },
        { -1.5f, -2 },
        { 32767.0f, 32767 },
        { 32767.5f, {} },
        { -32768.0f, -32768 },
        { -32768.6f, {} },
        { std::numeric_limits<float>::infinity(), {} },
        { std::numeric_limits<float>::quiet_NaN(), {} },
    };
    // Failing rows must report Overflow specifically.
    for (const auto& c : cases) {
        auto [value, error] = outcome([&] { return position_to_int16(c.position).value(); });
        EXPECT_EQ(value, c.value) << c.position;
        if (!c.value) {
            EXPECT_EQ(error, ErrorKind::Overflow) << c.position;
        }
    }
}

// double_to_int32 returns its result directly, with no `.value()`. 2147483647.5 rounds half to
// even to 2147483648, one past INT32_MAX, so it overflows.
TEST(Conversions, DoubleTo32BitIntegerRoundsHalfToEven)
{
    struct Case {
        double in;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        { 31.0, 31 },
        { 0.5, 0 },
        { 1.5, 2 },
        { 2.5, 2 },
        { -2.5, -2 },
        { 2147483647.0, 2147483647 },
        { 2147483647.5, {} },
        { -2147483648.0, INT32_MIN },
        { -2147483649.0, {} },
        { 1e300, {} },
    };
    for (const auto& c : cases) {
        auto [value, error] = outcome([&] { return double_to_int32(c.in); });
        EXPECT_EQ(value, c.value) << c.in;
        if (!c.value) {
            EXPECT_EQ(error, ErrorKind::Overflow) << c.in;
        }
    }
}

// The minus sign is kept, and the bottom of the 16-bit range is written in full.
TEST(Conversions, IntegerToText)
{
    EXPECT_EQ(int_to_text(7), "7");
    EXPECT_EQ(int_to_text(13), "13");
    EXPECT_EQ(int_to_text(0), "0");
    EXPECT_EQ(int_to_text(-32768), "-32768");
}

// Int16 checks every operation: 200 * 200 = 40000 exceeds 32767, the pre-increment of 32767
// overflows, and abs16(-32768) would be 32768, which cannot be held.
TEST(Arithmetic, Checked16BitOperations)
{
    EXPECT_EQ((Int16(32766) + 1).value(), 32767);
    EXPECT_EQ(outcome([] { return (Int16(32767) + 1).value(); }).second, ErrorKind::Overflow);
    EXPECT_EQ(outcome([] { return (Int16(-32768) - 1).value(); }).second, ErrorKind::Overflow);
    EXPECT_EQ(outcome([] { return (Int16(200) * 200).value(); }).second, ErrorKind::Overflow);
    EXPECT_EQ(outcome([] {
        Int16 counter = 32767;
        return (++counter).value();
    }).second,
        ErrorKind::Overflow);
    EXPECT_EQ(abs16(-10).value(), 10);
    EXPECT_EQ(abs16(32767).value(), 32767);
    EXPECT_EQ(outcome([] { return abs16(-32768).value(); }).second, ErrorKind::Overflow);
}

// The remainder truncates like C++ %: -7 mod 3 is -1 and 7 mod -3 is 1. In plain C++, INT32_MIN %
// -1 is undefined, but mod32 gives 0. mod16 returns a checked value that needs `.value()`.
TEST(Arithmetic, ModKeepsTheSignOfTheDividend)
{
    EXPECT_EQ(mod32(31, 3), 1);
    EXPECT_EQ(mod32(-7, 3), -1);
    EXPECT_EQ(mod32(7, -3), 1);
    EXPECT_EQ(mod32(INT32_MIN, -1), 0);
    EXPECT_EQ(mod16(20, 10).value(), 0);
    EXPECT_EQ(mod16(19, 10).value(), 9);
    EXPECT_EQ(outcome([] { return mod32(5, 0); }).second, ErrorKind::DivisionByZero);
}

// Sums that are exact stay exact (1140 + 470 = 1610). The sum of two float maxima overflows to
// infinity, and an infinite or NaN operand faults too; all three report FloatingPoint.
TEST(Arithmetic, FloatingAdditionFaults)
{
    EXPECT_EQ(checked_add(1140.0f, 470.0f), 1610.0f);
    EXPECT_EQ(checked_add(30.0, 1.0), 31.0);
    const float huge = std::numeric_limits<float>::max();
    EXPECT_EQ(outcome([&] { return checked_add(huge, huge); }).second, ErrorKind::FloatingPoint);
    EXPECT_EQ(outcome([] { return checked_add(std::numeric_limits<double>::infinity(), 1.0); }).second,
        ErrorKind::FloatingPoint);
    EXPECT_EQ(outcome([] { return checked_add(std::nan(""), 1.0); }).second, ErrorKind::FloatingPoint);
}

// Bounds are inclusive (1..20), and every entry starts at zero. The name given at construction
// appears in the error report.
TEST(Tables, IndicesOutsideTheBoundsAreErrors)
{
    Int16Table<1, 20> table("CardLeft");
    EXPECT_EQ(table(1).value(), 0) << "zero until written";
    table(20) = 7320;
    EXPECT_EQ(table(20).value(), 7320);
    EXPECT_EQ(outcome([&] { return table(0).value(); }).second, ErrorKind::Bounds);
    EXPECT_EQ(outcome([&] { return table(21).value(); }).second, ErrorKind::Bounds);
    // Calling table(21) without `.value()` already throws, so the bounds check happens when
    // indexing, not when reading.
    try {
        table(21);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Run-time error: index out of bounds: CardLeft(21) is outside 1..20")
            << "the report the program ends with";
    }
}

} // namespace
