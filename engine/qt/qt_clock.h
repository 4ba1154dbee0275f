// SPDX-License-Identifier: GPL-3.0-or-later
// Real time for the real window: each running timer of the form is a QTimer.
#pragma once

#include <engine/clock.h>

#include <QTimer>

#include <map>
#include <memory>

namespace engine {

class QtClock final : public Clock {
public:
    explicit QtClock(Form& form)
        : m_form(form)
    {
    }

    void restart(Timer&) override;
    void stop_all() override;

private:
    Form& m_form;
    std::map<Timer*, std::unique_ptr<QTimer>> m_timers;
};

} // namespace engine
