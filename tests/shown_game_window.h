// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the tests that drive the real window: the one Qt application,
// GameWindow loaded on a clock and shown in its FormView, and where a control
// stands in the widget. `ClockType` is VirtualClock where the test moves time
// itself, QtClock where real timers run.
#pragma once

#include <engine/qt/form_accessibility.h>
#include <engine/qt/form_painter.h>
#include <engine/qt/form_view.h>
#include <game/game_window.h>
#include <window/narration.h>

#include <QTest>

#include "qt_application.h"

#include <gtest/gtest.h>

template<typename ClockType = engine::VirtualClock> class ShownGameWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensure_qt_application(); }

    void SetUp() override
    {
        window.narration = window::narration(window, window.moments, reader_language());
        engine::make_accessible(view); // as the game's window is
        window.load(clock);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The language a screen reader is told the game in.
    virtual window::Language reader_language() const { return window::Language::English; }

    // The control's box in the widget's pixels.
    QRect box_of(const engine::Control& control) const { return engine::to_pixels(control.rect()).toRect(); }

    // The mouse on the middle of a control, through the widget's own events.
    void click(const engine::Control& control)
    {
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, box_of(control).center());
    }
    void press(const engine::Control& control)
    {
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, box_of(control).center());
    }
    void release(const engine::Control& control)
    {
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, box_of(control).center());
    }

    game::GameWindow window;
    engine::FormView view { window };
    ClockType clock { window };
};
