// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/clock.h>

#include <engine/control.h>
#include <engine/form.h>
#include <engine/verify.h>

#include <algorithm>

namespace engine {

// Any earlier arming of the same timer is erased first, so a timer sits in the list at most once;
// with an interval of 0 it is not armed again, which is how a write of 0 stops it. Each arming
// takes a fresh order number, so of two timers due at the same instant, the one restarted later
// fires second.
void VirtualClock::restart(Timer& timer)
{
    std::erase_if(m_armed, [&](const Armed& armed) { return armed.timer == &timer; });
    if (timer.interval() > 0) m_armed.push_back({ &timer, m_now + timer.interval(), m_next_order++ });
}

uint64_t VirtualClock::ticks_due(Millis span) const
{
    VERIFY(can_advance(span));
    const Millis target = m_now + span;
    uint64_t ticks = 0;
    for (const Armed& armed : m_armed) {
        if (armed.due > target || armed.timer->interval() <= 0) continue;
        // Counts the ticks in the span, the first one included. Example: interval 100, due 250,
        // target 480 gives (480 - 250) / 100 + 1 = 3 ticks, at 250, 350 and 450.
        uint64_t more = uint64_t((target - armed.due) / armed.timer->interval()) + 1;
        ticks = more > UINT64_MAX - ticks ? UINT64_MAX : ticks + more;
    }
    return ticks;
}

std::optional<Millis> VirtualClock::next_due() const
{
    return next_due([](const Timer&) { return true; });
}

std::optional<Millis> VirtualClock::next_due(const std::function<bool(const Timer&)>& matters) const
{
    std::optional<Millis> next;
    for (const Armed& armed : m_armed)
        if (armed.timer->interval() > 0 && (!next || armed.due < *next) && matters(*armed.timer))
            next = armed.due;
    return next;
}

void VirtualClock::advance(Millis span)
{
    VERIFY(can_advance(span));
    const Millis target = m_now + span;
    while (!m_form.ended()) {
        auto next = std::min_element(m_armed.begin(), m_armed.end(), [](const Armed& a, const Armed& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_armed.end() || next->due > target) break;
        Timer& timer = *next->timer;
        // The time moves to the tick and the next due time is set before the handler runs. A
        // handler that restarts this timer then replaces this entry, and the same timer can fire
        // several times in one advance.
        m_now = next->due;
        next->due += timer.interval();
        m_form.timer_elapsed(timer);
    }
    // The clock ends at the target even when no tick falls there or the form ended part way.
    m_now = target;
}

} // namespace engine
