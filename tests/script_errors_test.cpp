// SPDX-License-Identifier: GPL-3.0-or-later
// Run-time errors as a script meets them: every kind the game's handlers can raise,
// from every place that raises it, run through the scenario driver in process. An
// error unwinds every handler up to the event, the report goes to standard error,
// no further command runs and the status is 1.
#include <app/script_driver.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct ErrorCase {
    const char* name;
    const char* script;
    const char* out; // everything printed before the error, exactly
    const char* report; // standard error, exactly (one line)
    int status;
};

void PrintTo(const ErrorCase& row, std::ostream* os) { *os << row.name; }

// Where each error is raised:
//   click        a click's own handler (Image1_Click)
//   click_press  a handler a click presses (Command2, pressed by Image1_Click)
//   tick         the tick timer's own handler (Timer2_Timer)
//   tick_change  the Change that the tick's write of Label2 raises (Label2_Change)
//   timer_press  a handler a timer presses (Command2, pressed by Timer1 at 400 ms)
//
// Kinds no script can raise, and why; the engine test raises each of them directly:
// - division by zero: every remainder the handlers take is by 3 or 10;
// - floating-point fault: the only floating sums are the tick's (a number read from
//   text, so finite, plus one) and the star layout's, which runs at load before any
//   command; `set` writes no value that a later sum turns infinite;
// - access: the handlers reach controls through typed accessors, and a script that
//   names a property a control lacks is a script error (status 2), shown last below;
// - bounds in a click's own handler or in the tick's own handler: they index only
//   the clicked member and fixed ranges;
// - overflow in a click's own handler: it converts only the ring's text, and text
//   too large for a double is a conversion error (see the ring_too_large row).
const ErrorCase cases[] = {
    // -- Conversion: text that does not read as a number.
    { "conversion_in_click",
        // The click reads the ring as numbers to find its empty entry.
        "set Label3(0).Caption five\n"
        "click Image1(3)\n"
        "print Label3(0).Caption\n",
        "", "Run-time error: conversion error: \"five\" is not a number", 1 },
    { "conversion_in_click_press",
        // A ring entry outside 16 bits is read as a 16-bit integer by the press.
        "set Label3(2).Caption 40000\n"
        "click Image1(2)\n"
        "print Image1(2).Picture\n",
        "", "Run-time error: conversion error: \"40000\" is not a 16-bit integer", 1 },
    { "conversion_in_tick",
        "set Label2.Caption abc\n"
        "wait 999\n"
        "print Label2.Caption\n"
        "wait 1\n"
        "print Label2.Caption\n",
        "abc\n", "Run-time error: conversion error: \"abc\" is not a number", 1 },
    { "conversion_in_tick_change",
        // The removal after the tick reads the whole ring.
        "wait 500\n"
        "set Label3(2).Caption x\n"
        "print Label2.Caption\n"
        "wait 500\n"
        "print Label2.Caption\n",
        "30\n", "Run-time error: conversion error: \"x\" is not a number", 1 },
    { "conversion_in_timer_press",
        "set Label3(1).Caption x\n"
        "wait 399\n"
        "print Label3(1).Caption\n"
        "wait 1\n"
        "print Label3(1).Caption\n",
        "x\n", "Run-time error: conversion error: \"x\" is not a number", 1 },

    { "ring_too_large",
        // The click reads the ring as a double and 1e400 is too large for one: the
        // ring cannot hold it, so it is not a number to the game. Nothing is rolled
        // back: the card is already face up when it fails.
        "set Label3(0).Caption 1e400\n"
        "click Image1(6)\n"
        "print Image1(6).Picture\n",
        "", "Run-time error: conversion error: \"1e400\" does not fit in a double", 1 },

    // -- Overflow: a value outside its integer type.
    { "overflow_in_click_press",
        // The click fills entry 1 and leaves 50 in entry 2: -32718 - 50 = -32768
        // fits 16 bits, its absolute value does not.
        "set Label3(0).Caption -32718\n"
        "click Image1(1)\n"
        "print Image1(1).Picture\n",
        "", "Run-time error: overflow: 32768 does not fit in 16 bits", 1 },
    { "overflow_in_tick",
        // The tick's sum must fit 32 bits: 2147483647 + 1 does not.
        "set Label2.Caption 2147483647\n"
        "wait 1000\n"
        "print Label2.Caption\n",
        "", "Run-time error: overflow: 2147483648.000000 does not fit in 32 bits", 1 },
    { "overflow_in_tick_change",
        // Timer1 has pressed and stopped by 500 ms, so the tick's removal meets it.
        "wait 500\n"
        "set Label3(0).Caption -32718\n"
        "wait 499\n"
        "print Label2.Caption\n"
        "wait 1\n"
        "print Label2.Caption\n",
        "30\n", "Run-time error: overflow: 32768 does not fit in 16 bits", 1 },
    { "overflow_in_timer_press",
        "set Label3(0).Caption -32718\n"
        "wait 400\n"
        "print Label2.Caption\n",
        "", "Run-time error: overflow: 32768 does not fit in 16 bits", 1 },

    // -- Bounds: an index the card array does not have.
    { "bounds_in_click_press",
        // Card 5 lands in entry 0 beside -5 in entry 2, ten apart: card -5.
        "set Label3(2).Caption -5\n"
        "click Image1(5)\n"
        "print Image1(5).Picture\n",
        "", "Run-time error: index out of bounds: Image1(-5) is not a member of Image1", 1 },
    { "bounds_in_tick_change",
        // 25 and 35 are ten apart: the removal names card 25.
        "wait 500\n"
        "set Label3(0).Caption 25\n"
        "set Label3(1).Caption 35\n"
        "wait 500\n"
        "print Image1(5).Visible\n",
        "", "Run-time error: index out of bounds: Image1(25) is not a member of Image1", 1 },
    { "bounds_in_timer_press",
        // Nothing fails before Timer1's press at 400 ms.
        "set Label3(0).Caption 25\n"
        "set Label3(1).Caption 35\n"
        "wait 399\n"
        "print Label3(0).Caption\n"
        "wait 1\n"
        "print Label3(0).Caption\n",
        "25\n", "Run-time error: index out of bounds: Image1(25) is not a member of Image1", 1 },

    // -- Access: a script that names a property the control lacks is the script's
    // own error, with its line, not a run-time error of the game.
    { "access_is_a_script_error",
        "print Timer1.Interval\n"
        "set Timer1.Visible True\n"
        "print Timer1.Interval\n",
        "400\n", "murvane-script: line 2: Timer1 has no property \"Visible\"", 2 },
};

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(ScriptErrors, ReportStatusAndNothingAfter)
{
    const ErrorCase& row = GetParam();
    std::ostringstream out, err;
    std::istringstream script(row.script);
    int status = ScriptDriver(out, err).run(script);
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(out.str(), row.out);
    EXPECT_EQ(err.str(), std::string(row.report) + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndPlace, ScriptErrors, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

} // namespace
