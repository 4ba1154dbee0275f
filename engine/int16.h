// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's 16-bit signed integer: every arithmetic step is checked and an
// overflow is a run-time error, as the handlers' loop counters and card numbers expect.
#pragma once

#include <engine/errors.h>

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

class Int16 {
public:
    static constexpr int min = INT16_MIN;
    static constexpr int max = INT16_MAX;

    // Implicit, so that literals and counters read naturally: Int16 i = 1; i <= 20.
    constexpr Int16(int value = 0)
        : m_value(checked(value))
    {
    }

    constexpr int16_t value() const { return m_value; }

    constexpr Int16 operator+(Int16 other) const { return Int16(int(m_value) + other.m_value); }
    constexpr Int16 operator-(Int16 other) const { return Int16(int(m_value) - other.m_value); }
    constexpr Int16 operator*(Int16 other) const { return Int16(int(m_value) * other.m_value); }
    constexpr Int16& operator+=(Int16 other) { return *this = *this + other; }
    constexpr Int16& operator++() { return *this += 1; }

    constexpr friend bool operator==(Int16, Int16) = default;
    constexpr friend auto operator<=>(Int16, Int16) = default;

private:
    static constexpr int16_t checked(int value)
    {
        if (value < min || value > max)
            throw RuntimeError(ErrorKind::Overflow, std::to_string(value) + " does not fit in 16 bits");
        return static_cast<int16_t>(value);
    }

    int16_t m_value;
};

} // namespace engine
