// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between text and numbers, as the handlers use them on captions and
// positions. Each failure is a run-time error of its own kind.
#pragma once

#include <engine/int16.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// While one lives, the thread that made it writes and reads numbers (printf, strtod,
// std::to_string of a floating value) as the "C" locale does, with '.' for the
// decimal point, whatever locale the program runs under: a windowing toolkit sets
// the user's, where the point may be ','. Every text the game or its driver makes of
// a floating value is made under one, so that it is the same in every locale.
class ClassicNumbers {
public:
    ClassicNumbers();
    ~ClassicNumbers();
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    void* m_before; // the thread's locale before (a locale_t)
};

// The text without the blanks (spaces, tabs) at either end.
std::string_view trimmed(std::string_view text);

// Text holding a plain decimal number: blanks (spaces, tabs) around it, then an
// optional sign, digits with an optional point, an optional exponent ("1e3").
// Anything else, and a number too large for a double, is a conversion error; a
// number too small for one reads as zero or a denormal. The decimal point is '.'
// whatever the locale.
double text_to_double(std::string_view text);

// The number the text holds, rounded half to even; text whose number lies outside
// 16 bits is a conversion error, like text that holds no number.
Int16 text_to_int16(std::string_view text);

// A position read as a floating value, rounded half to even; outside 16 bits
// (or not a number at all) is an overflow.
Int16 position_to_int16(float position);

// A double rounded half to even to 32 bits; outside that range is an overflow.
int32_t double_to_int32(double value);

// Plain decimal: a minus sign when negative, no leading zeros, no blanks.
std::string int_to_text(long long value);

// |value|; the absolute value of -32768 does not fit and is an overflow.
Int16 abs16(Int16 value);

// The remainder of dividend / divisor with the sign of the dividend.
int32_t mod32(int32_t dividend, int32_t divisor);
Int16 mod16(Int16 dividend, Int16 divisor);

// Floating additions that report a fault (overflow to infinity, not a number).
float checked_add(float a, float b);
double checked_add(double a, double b);

} // namespace engine
