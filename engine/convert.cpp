#include <engine/convert.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string_view trimmed(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Rounds half to even; the caller checks the range of the result.
double round_half_even(double value) { return value - std::remainder(value, 1.0); }

} // namespace

double text_to_double(std::string_view text)
{
    std::string_view number = trimmed(text);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double value = 0;
    // from_chars takes no '+', no hex prefix, no "inf" or "nan" in general format with
    // digits required; anything left unread makes the text not a number.
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    bool whole = end == number.data() + number.size();
    if (whole && error == std::errc::result_out_of_range)
        throw RuntimeError(ErrorKind::Overflow, quoted(text) + " does not fit in a double");
    whole = whole && error == std::errc();
    bool digits_only = number.find_first_of("iInN") == std::string_view::npos;
    if (number.empty() || !whole || !digits_only)
        throw RuntimeError(ErrorKind::Conversion, quoted(text) + " is not a number");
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
    if (!(rounded >= Int16::min && rounded <= Int16::max))
        throw RuntimeError(ErrorKind::Overflow, "position " + std::to_string(position) + " does not fit in 16 bits");
    return Int16(static_cast<int>(rounded));
}

int32_t double_to_int32(double value)
{
    double rounded = round_half_even(value);
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX))
        throw RuntimeError(ErrorKind::Overflow, std::to_string(value) + " does not fit in 32 bits");
    return static_cast<int32_t>(rounded);
}

std::string int_to_text(long long value) { return std::to_string(value); }

Int16 abs16(Int16 value) { return value < 0 ? Int16(-int(value.value())) : value; }

int32_t mod32(int32_t dividend, int32_t divisor)
{
    if (divisor == 0) throw RuntimeError(ErrorKind::DivisionByZero, int_to_text(dividend) + " Mod 0");
    if (divisor == -1) return 0; // INT32_MIN % -1 is undefined in C++, 0 in arithmetic
    return dividend % divisor;   // C++ keeps the sign of the dividend
}

Int16 mod16(Int16 dividend, Int16 divisor) { return Int16(mod32(dividend.value(), divisor.value())); }

template<typename Float>
static Float checked_sum(Float a, Float b)
{
    Float sum = a + b;
    if (std::isnan(sum) || std::isinf(sum))
        throw RuntimeError(ErrorKind::FloatingPoint, std::to_string(a) + " + " + std::to_string(b));
    return sum;
}

float checked_add(float a, float b) { return checked_sum(a, b); }
double checked_add(double a, double b) { return checked_sum(a, b); }

} // namespace engine
