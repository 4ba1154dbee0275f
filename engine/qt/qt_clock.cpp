// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/qt_clock.h>

#include <engine/form.h>
#include <engine/qt/fault_guard.h>

namespace engine {

// Makes the QTimer for `timer` the first time it is restarted, then starts or stops it; each
// timeout reports the elapsed timer to the form through run_guarded.
void QtClock::restart(Timer& timer)
{
    // operator[] inserts an empty pointer on a timer's first restart, so each Timer gets one
    // QTimer and one connection, reused later.
    auto& qtimer = m_timers[&timer];
    if (!qtimer) {
        qtimer = std::make_unique<QTimer>();
        qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(qtimer.get(), &QTimer::timeout,
            [this, &timer] { run_guarded(m_form, [&] { m_form.timer_elapsed(timer); }); });
    }
    // Starting a running QTimer restarts its interval; an interval of zero or less stops it.
    if (timer.interval() > 0)
        qtimer->start(timer.interval());
    else
        qtimer->stop();
}

void QtClock::stop_all()
{
    for (auto& [timer, qtimer] : m_timers) qtimer->stop();
}

} // namespace engine
