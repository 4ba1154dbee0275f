// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/clock.h>

#include <engine/control.h>
#include <engine/form.h>
#include <engine/verify.h>

#include <algorithm>

namespace engine {

void VirtualClock::restart(Timer& timer)
{
    std::erase_if(m_armed, [&](const Armed& armed) { return armed.timer == &timer; });
    if (timer.interval() > 0) m_armed.push_back({ &timer, m_now + timer.interval(), m_next_order++ });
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
        m_now = next->due;
        next->due += timer.interval();
        m_form.timer_elapsed(timer);
    }
    m_now = target;
}

} // namespace engine
