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

// M is found by its key's place as well: under an Arabic layout the key gives "ة"
// and still turns sound off; a Latin layout's own letter there is its own; held
// down, the key toggles once.
TEST_F(GameSoundKeys, MFollowsTheKeysPlaceAndIgnoresItsRepeats)
{
    constexpr quint32 m_place = 58; // the X keyboard's code of the key a US layout calls M
    struct Case {
        const char* what;
        int key;
        quint32 scan_code;
        QString text;
        bool repeat;
        bool toggles;
    };
    const Case cases[] = {
        { "Arabic layout", 0x629, m_place, QString::fromUtf8("ة"), false, true },
        { "US layout", Qt::Key_M, m_place, "m", false, true },
        { "AZERTY's M, elsewhere", Qt::Key_M, 47, "m", false, true },
        { "AZERTY's comma at M's place", Qt::Key_Comma, m_place, ",", false, false },
        { "Arabic layout, held", 0x629, m_place, QString::fromUtf8("ة"), true, false },
        { "M held", Qt::Key_M, m_place, "m", true, false },
        { "another Arabic letter", 0x643, 47, QString::fromUtf8("ك"), false, false },
    };
    for (const Case& c : cases) {
        app::GameSound sound(view, window.moments, false);
        const bool before = sound.muted();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.scan_code, 0, 0, c.text, c.repeat);
        QApplication::sendEvent(&view, &press);
        EXPECT_EQ(sound.muted() != before, c.toggles) << c.what;
    }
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
