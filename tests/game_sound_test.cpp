// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound in the real window: M turns it off and on, says so on the
// window for a moment and keeps the choice for the next start; other keys still
// reach the form.
#include <app/game_sound.h>
#include <engine/qt/form_view.h>
#include <game/game_window.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "qt_application.h"

#include <gtest/gtest.h>

namespace {

class GameSoundKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Settings go to a folder of the test's own, never the user's.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // And no sound server is reached.
        qputenv("PULSE_SERVER", (config.path() + "/no-such-socket").toUtf8());
        ensure_qt_application();
    }

    void SetUp() override
    {
        window.load(clock);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QImage corner() { return view.grab(QRect(view.width() - 300, 0, 300, 60)).toImage(); }

    game::GameWindow window;
    engine::FormView view { window };
    engine::VirtualClock clock { window };
};

TEST_F(GameSoundKeys, MTogglesSoundShowsItAndRemembersIt)
{
    app::GameSound sound(view, window.moments, false);
    const QImage plain = corner();

    QTest::keyClick(&view, Qt::Key_M);
    EXPECT_TRUE(sound.muted());
    EXPECT_TRUE(app::GameSound::remembered_muted()) << "the choice is kept for the next start";
    EXPECT_NE(corner(), plain) << "the window says sound is off";

    QTest::keyClick(&view, Qt::Key_M, Qt::ShiftModifier);
    EXPECT_FALSE(sound.muted());
    EXPECT_FALSE(app::GameSound::remembered_muted());

    // The notice goes away by itself (after 1.5 s).
    (void)QTest::qWaitFor([&] { return corner() == plain; }, 5000);
    EXPECT_EQ(corner(), plain);

    // M with Ctrl is not the sound key.
    QTest::keyClick(&view, Qt::Key_M, Qt::ControlModifier);
    EXPECT_FALSE(sound.muted());
}

TEST_F(GameSoundKeys, OtherKeysStillReachTheForm)
{
    app::GameSound sound(view, window.moments, true);
    engine::Control* before = window.focus();
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_NE(window.focus(), before);
    EXPECT_TRUE(sound.muted());
}

} // namespace
