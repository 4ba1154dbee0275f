// SPDX-License-Identifier: GPL-3.0-or-later
// The clock that drives the timers. It is installed in the window, never read by
// the handlers: the real window drives it with real timers, tests with virtual time.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class Form;
class Timer;

using Millis = int64_t;

class Clock {
public:
    virtual ~Clock() = default;
    // Starts counting the timer's interval from now (an interval of 0 stops it).
    virtual void restart(Timer&) = 0;
    virtual void stop_all() = 0;
};

// Time moves only when told to; due ticks fire in time order.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(Form& form)
        : m_form(form)
    {
    }

    // The latest time the clock can reach: a timer started then is still due
    // within what a Millis holds.
    static constexpr Millis latest = INT64_MAX - INT_MAX;

    Millis now() const { return m_now; }
    // Whether `span` is a time the clock can move by: not negative, and no later than `latest`.
    bool can_advance(Millis span) const { return span >= 0 && span <= latest - m_now; }
    // Moves from t to t + span, raising every tick due in (t, t + span]; `span`
    // must be one can_advance allows.
    void advance(Millis span);
    // How many ticks advance(span) would raise with the timers as they run now (a
    // handler that stops a timer makes it fewer); saturates at UINT64_MAX.
    uint64_t ticks_due(Millis span) const;
    // When the next tick falls, on this clock; none while no timer runs. A front
    // end that sleeps between ticks wakes then.
    std::optional<Millis> next_due() const;
    // The same, counting only the timers whose next tick `matters` says may change
    // something: a front end sleeps through the others and has them run when it
    // next moves the clock, in their order, as if it had been awake.
    std::optional<Millis> next_due(const std::function<bool(const Timer&)>& matters) const;

    void restart(Timer&) override;
    void stop_all() override { m_armed.clear(); }

private:
    struct Armed {
        Timer* timer;
        Millis due;
        uint64_t order; // ties fire in the order the timers were started
    };

    Form& m_form;
    Millis m_now = 0;
    uint64_t m_next_order = 0;
    std::vector<Armed> m_armed;
};

} // namespace engine
