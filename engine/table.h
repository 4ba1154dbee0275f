// SPDX-License-Identifier: GPL-3.0-or-later
// A table of 16-bit integers with fixed index bounds, zero until written. An index
// outside the bounds is a run-time error, as the card-slot tables expect.
#pragma once

#include <engine/control.h>
#include <engine/int16.h>

#include <array>
#include <string>

namespace engine {

template<int Low, int High> class Int16Table {
public:
    explicit Int16Table(std::string name)
        : m_name(std::move(name))
    {
    }

    Int16& operator()(Int16 index) { return m_entries[slot(index)]; }
    Int16 operator()(Int16 index) const { return m_entries[slot(index)]; }

private:
    size_t slot(Int16 index) const
    {
        int at = index.value();
        if (at < Low || at > High)
            throw RuntimeError(ErrorKind::Bounds,
                member_name(m_name, at) + " is outside " + std::to_string(Low) + ".." + std::to_string(High));
        return size_t(at - Low);
    }

    std::string m_name;
    std::array<Int16, High - Low + 1> m_entries {};
};

} // namespace engine
