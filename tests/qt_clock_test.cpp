// SPDX-License-Identifier: GPL-3.0-or-later
// Real time for the real window: timers driven by Qt's own timers tick in the
// order they fall due, an interval of 0 stops one, and unloading stops them all.
// Nothing here measures time: each test runs the event loop until what it waits
// for has happened, with a generous limit so that a fault fails rather than hangs.
#include <engine/control_cast.h>
#include <engine/form.h>
#include <engine/qt/qt_clock.h>

#include <QCoreApplication>

#include "shown_game_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A window of three timers: Fast every 5 ms, which stops itself after three ticks,
// Slow every 20 ms, and Never, whose interval is 0.
class QtClockTimers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensure_qt_application(); }

    QtClockTimers()
    {
        form.add<engine::Timer>("Fast", std::nullopt).set_design_interval(5);
        form.add<engine::Timer>("Slow", std::nullopt).set_design_interval(20);
        form.add<engine::Timer>("Never", std::nullopt);
        for (const char* name : { "Fast", "Slow", "Never" })
            form.wire(name, engine::Event::Timer, std::string(name) + "_Timer");
        form.bind("Slow_Timer", [this](int16_t) { log.push_back("Slow"); });
        form.bind("Never_Timer", [this](int16_t) { log.push_back("Never"); });
        form.bind("Fast_Timer", [this](int16_t) {
            log.push_back("Fast");
            if (count("Fast") == 3) engine::control_cast<engine::Timer>(form.single("Fast")).set_interval(0);
        });
    }

    int count(const std::string& name) const { return int(std::count(log.begin(), log.end(), name)); }

    engine::Form form { "Clock" };
    engine::QtClock clock { form };
    std::vector<std::string> log;
};

TEST_F(QtClockTimers, TicksInDueOrderAndAnIntervalOfZeroStops)
{
    form.load(clock);
    // By Slow's fourth tick Fast would have ticked a dozen times had it not stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("Slow") >= 4; }, 10000));
    EXPECT_EQ(log.front(), "Fast") << "due at 5 ms, before Slow at 20 ms";
    EXPECT_EQ(count("Fast"), 3) << "its handler's interval of 0 stopped it";
    EXPECT_EQ(count("Never"), 0) << "an interval of 0 never starts";
    EXPECT_FALSE(form.failure().has_value());
}

TEST_F(QtClockTimers, UnloadingStopsEveryTimer)
{
    form.load(clock);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("Slow") >= 1; }, 10000));
    form.unload();
    const size_t ticks = log.size();
    // Long enough for several more ticks of Slow, had it kept running.
    QTest::qWait(100);
    EXPECT_EQ(log.size(), ticks);
}

// The game's own timers on real time: the start timer presses once and stops
// itself at 400 ms, before the tick changes the label at one second.
using GameOnRealTime = ShownGameWindow<engine::QtClock>;

TEST_F(GameOnRealTime, TheStartTimerStopsAndTheTickCycles)
{
    EXPECT_EQ(window.Timer1().interval(), 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Label2().caption() == "1"; }, 10000));
    EXPECT_EQ(window.Timer1().interval(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Label2().caption() == "2"; }, 10000));
    EXPECT_FALSE(window.failure().has_value());
}

} // namespace
