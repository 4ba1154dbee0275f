// SPDX-License-Identifier: GPL-3.0-or-later
// strtod_l and newlocale: declared by glibc and by musl (the browser build's C
// library) under this macro, which g++ sets on its own but other compilers may not.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <engine/convert.h>

#include <engine/verify.h>

#include <cmath>
#include <locale.h>
#include <stdlib.h>

namespace engine {

namespace {

    std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

    // A plain decimal number: an optional sign, digits with an optional point among or
    // after them (at least one digit in all), then an optional exponent of 'e' or 'E',
    // an optional sign and digits. No blanks inside, no hex, no "inf" or "nan".
    bool is_decimal(std::string_view text)
    {
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        size_t at = 0;
        auto skip_digits = [&] {
            size_t from = at;
            while (at < text.size() && digit(text[at])) ++at;
            return at - from;
        };
        auto skip = [&](std::string_view chars) {
            bool found = at < text.size() && chars.find(text[at]) != std::string_view::npos;
            if (found) ++at;
            return found;
        };
        skip("+-");
        size_t mantissa_digits = skip_digits();
        if (skip(".")) mantissa_digits += skip_digits();
        if (mantissa_digits == 0) return false;
        if (skip("eE")) {
            skip("+-");
            if (skip_digits() == 0) return false;
        }
        return at == text.size();
    }

    // The "C" locale, made once: the decimal point is '.' whatever locale the program
    // runs under (a windowing toolkit may set the user's locale, where it may be ',').
    locale_t c_locale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        VERIFY(c != locale_t(0)); // the "C" locale always exists
        return c;
    }

    // Rounds half to even; the caller checks the range of the result.
    double round_half_even(double value) { return value - std::remainder(value, 1.0); }

} // namespace

ClassicNumbers::ClassicNumbers()
    : m_before(uselocale(c_locale()))
{
}

ClassicNumbers::~ClassicNumbers() { uselocale(static_cast<locale_t>(m_before)); }

std::string_view trimmed(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

double text_to_double(std::string_view text)
{
    std::string number(trimmed(text));
    if (!is_decimal(number)) throw RuntimeError(ErrorKind::Conversion, quoted(text) + " is not a number");
    // The grammar is checked above, so the conversion reads every character. A value
    // too small for a double rounds to zero or a denormal, as IEEE arithmetic does;
    // only a value too large to hold fails.
    double value = strtod_l(number.c_str(), nullptr, c_locale());
    if (std::isinf(value))
        throw RuntimeError(ErrorKind::Conversion, quoted(text) + " does not fit in a double");
    return value;
}

Int16 text_to_int16(std::string_view text)
{
    double value = text_to_double(text);
    double rounded = round_half_even(value);
    // Text that holds no 16-bit number fails as a conversion, whatever the reason.
    if (!(rounded >= Int16::min && rounded <= Int16::max))
        throw RuntimeError(ErrorKind::Conversion, quoted(text) + " is not a 16-bit integer");
    return Int16(static_cast<int>(rounded));
}

Int16 position_to_int16(float position)
{
    double rounded = round_half_even(position);
    if (!(rounded >= Int16::min && rounded <= Int16::max)) {
        ClassicNumbers classic;
        throw RuntimeError(
            ErrorKind::Overflow, "position " + std::to_string(position) + " does not fit in 16 bits");
    }
    return Int16(static_cast<int>(rounded));
}

int32_t double_to_int32(double value)
{
    double rounded = round_half_even(value);
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
        ClassicNumbers classic;
        throw RuntimeError(ErrorKind::Overflow, std::to_string(value) + " does not fit in 32 bits");
    }
    return static_cast<int32_t>(rounded);
}

std::string int_to_text(long long value) { return std::to_string(value); }

Int16 abs16(Int16 value) { return value < 0 ? Int16(-int(value.value())) : value; }

int32_t mod32(int32_t dividend, int32_t divisor)
{
    if (divisor == 0) throw RuntimeError(ErrorKind::DivisionByZero, int_to_text(dividend) + " Mod 0");
    if (divisor == -1) return 0; // INT32_MIN % -1 is undefined in C++, 0 in arithmetic
    return dividend % divisor; // C++ keeps the sign of the dividend
}

Int16 mod16(Int16 dividend, Int16 divisor) { return Int16(mod32(dividend.value(), divisor.value())); }

template<typename Float> static Float checked_sum(Float a, Float b)
{
    Float sum = a + b;
    if (std::isnan(sum) || std::isinf(sum)) {
        ClassicNumbers classic;
        throw RuntimeError(ErrorKind::FloatingPoint, std::to_string(a) + " + " + std::to_string(b));
    }
    return sum;
}

float checked_add(float a, float b) { return checked_sum(a, b); }
double checked_add(double a, double b) { return checked_sum(a, b); }

} // namespace engine
