// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound in the real window: M and the speaker button turn it off and
// on, say so on the window for a moment and keep the choice for the next start,
// only where a regular file can hold it; other keys still reach the form; a screen
// reader finds the button and presses it.
#include <app/game_sound.h>
#include <engine/qt/form_accessibility.h>
#include <engine/qt/form_view.h>
#include <game/game_window.h>
#include <window/spoken_words.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "qt_application.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Sets environment variables (a null value unsets one) for as long as it lives.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (auto [name, value] : values) {
            m_kept.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
            value ? qputenv(name, value) : qunsetenv(name);
        }
    }
    ~Environment()
    {
        for (const Kept& kept : m_kept) kept.set ? qputenv(kept.name, kept.value) : qunsetenv(kept.name);
    }

private:
    struct Kept {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Kept> m_kept;
};

TEST(GameSettings, LiveInTheUsersConfigurationFolderOrNowhere)
{
    struct Case {
        const char *config, *home;
        std::optional<QString> file;
    };
    const Case cases[] = {
        { "/x/config", "/home/a", "/x/config/murvane/murvane.ini" },
        { "/x/config", nullptr, "/x/config/murvane/murvane.ini" },
        { nullptr, "/home/a", "/home/a/.config/murvane/murvane.ini" },
        { "", "/home/a", "/home/a/.config/murvane/murvane.ini" },
        { "relative", "/home/a", "/home/a/.config/murvane/murvane.ini" },
        { nullptr, nullptr, std::nullopt },
        { nullptr, "", std::nullopt },
        { "relative", "home", std::nullopt },
        { "", "~", std::nullopt },
    };
    for (const Case& c : cases) {
        Environment environment { { "XDG_CONFIG_HOME", c.config }, { "HOME", c.home } };
        EXPECT_EQ(app::settings_file(), c.file) << "XDG_CONFIG_HOME=" << (c.config ? c.config : "(unset)")
                                                << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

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

    // The window's top right: the sound button and the notice beside it.
    QImage corner() { return view.grab(QRect(view.width() - 300, 0, 300, 140)).toImage(); }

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

// The speaker in the window's corner turns sound off and on as M does (the same
// notice, the same choice kept), on a click that is let go on it; it shows which
// it is, and M turns it too. It takes neither the keys nor the focus.
TEST_F(GameSoundKeys, TheSpeakerButtonTurnsSoundOffAndOnAsMDoes)
{
    app::GameSound sound(view, window.moments, false);
    app::SoundButton* button = sound.button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), &view);
    EXPECT_EQ(button->geometry(), app::sound_corner);
    EXPECT_TRUE(button->isChecked()) << "sound on";
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    const QImage on = button->grab().toImage();

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(sound.muted());
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(app::GameSound::remembered_muted());
    EXPECT_EQ(view.notice(), QString::fromUtf8("Sound off / الصوت مكتوم"));
    EXPECT_NE(button->grab().toImage(), on) << "drawn crossed out";

    // Let go off the button: nothing happens, as with the game's own clicks.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseMove(button, QPoint(-30, 100));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-30, 100));
    EXPECT_TRUE(sound.muted());

    QTest::keyClick(&view, Qt::Key_M);
    EXPECT_FALSE(sound.muted());
    EXPECT_TRUE(button->isChecked()) << "M turns the button too";
    EXPECT_EQ(button->grab().toImage(), on);

    // A touch is a press and release on it as well.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(sound.muted());
    EXPECT_EQ(QApplication::focusWidget(), &view) << "the keys stay with the game";
    engine::Control* focus = window.focus();
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_NE(window.focus(), focus);

    // The notice is not hidden under the button.
    const QImage shown = corner();
    (void)QTest::qWaitFor([&] { return view.notice().isEmpty(); }, 5000);
    EXPECT_NE(corner(), shown);
}

// The button keeps its corner as the window scales, and a sound left off at the
// last start shows off from the first frame on.
TEST_F(GameSoundKeys, TheSpeakerFollowsTheScaleAndTheKeptChoice)
{
    app::GameSound::remember_muted(true);
    app::GameSound sound(view, window.moments, false);
    (void)QTest::qWaitFor([&] { return sound.muted(); }, 2000);
    EXPECT_TRUE(sound.muted());
    EXPECT_FALSE(sound.button()->isChecked());

    view.setFixedSize(view.size() / 2);
    (void)QTest::qWaitFor([&] { return view.scale() < 0.6; }, 2000);
    const qreal scale = view.scale();
    ASSERT_NEAR(scale, 0.5, 0.01);
    // The client area centred in the widget, the button on its corner of it.
    const QPointF offset((view.width() - 954 * scale) / 2, (view.height() - 607 * scale) / 2);
    const QRectF wanted(
        QPointF(app::sound_corner.topLeft()) * scale + offset, QSizeF(app::sound_corner.size()) * scale);
    const QRect placed = sound.button()->geometry();
    for (auto [at, want] : { std::pair { placed.left(), wanted.left() }, { placed.top(), wanted.top() },
             { placed.right() + 1, wanted.right() }, { placed.bottom() + 1, wanted.bottom() } })
        EXPECT_NEAR(at, want, 1) << "placed at " << placed.x() << "," << placed.y() << " " << placed.width()
                                 << "x" << placed.height();
    app::GameSound::remember_muted(false);
}

// What a screen reader finds: the sound button named in the locale's language
// among the window's children, a check box (the role whose state Orca says), checked while sound is on, its
// key M; its toggle and its press turn the sound.
TEST_F(GameSoundKeys, TheSpeakerIsAButtonAScreenReaderCanPress)
{
    engine::make_accessible(view);
    app::GameSound sound(view, window.moments, false);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&view);
    QAccessibleInterface* speaker = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(QAccessible::Name)
            == QString::fromStdString(window::sound_button_words(window::reader_language())))
            speaker = root->child(i);
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->role(), QAccessible::CheckBox);
    EXPECT_TRUE(speaker->state().checkable);
    EXPECT_TRUE(speaker->state().checked);
    EXPECT_FALSE(speaker->state().focusable) << "M is its key; Tab stays the game's";
    QAccessibleActionInterface* actions = speaker->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::toggleAction()), QStringList { "M" });
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(sound.muted());
    EXPECT_FALSE(speaker->state().checked);
    EXPECT_EQ(view.notice(), QString::fromUtf8("Sound off / الصوت مكتوم"));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(sound.muted()) << "press does as toggle";
    EXPECT_TRUE(speaker->state().checked);
}

// A screen reader hears M's notice in the language of the locale, without the
// sign's slash, once the key has been handled.
TEST_F(GameSoundKeys, AScreenReaderHearsSoundOffAndOnInTheLocalesLanguage)
{
    // A window made accessible before it shows, as the game's is.
    view.hide();
    engine::FormView heard { window };
    engine::make_accessible(heard);
    heard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&heard));
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&heard);
    ASSERT_NE(root, nullptr);
    ASSERT_GT(root->childCount(), 0);
    // The notification, alone in the status bar that comes last.
    auto said = [&] {
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !engine::words_waiting(heard); }, 2000))
            << "words still waiting";
        return root->child(root->childCount() - 1)->child(0)->text(QAccessible::Name).toStdString();
    };
    struct Case {
        const char* lang;
        const char* off;
        const char* on;
    };
    const Case cases[] = {
        { "ar_EG.UTF-8", "الصوت مكتوم", "الصوت مسموع" },
        { "en_US.UTF-8", "sound off", "sound on" },
    };
    app::GameSound sound(heard, window.moments, false);
    for (const Case& c : cases) {
        Environment environment { { "LANG", c.lang }, { "LANGUAGE", nullptr }, { "LC_ALL", nullptr },
            { "LC_MESSAGES", nullptr } };
        QTest::keyClick(&heard, Qt::Key_M);
        EXPECT_EQ(said(), c.off) << c.lang;
        QTest::keyClick(&heard, Qt::Key_M);
        EXPECT_EQ(said(), c.on) << c.lang;
    }
}

// With no home, M still turns the sound off and on and keeps nothing anywhere
// (not at the root, where a missing home would put ~/.config).
TEST_F(GameSoundKeys, WithNoHomeMKeepsNothing)
{
    Environment environment { { "XDG_CONFIG_HOME", nullptr }, { "HOME", nullptr } };
    const QString at_root = "/.config/murvane/murvane.ini";
    bool was_at_root = QFileInfo::exists(at_root);
    app::GameSound sound(view, window.moments, false);
    QTest::keyClick(&view, Qt::Key_M);
    EXPECT_TRUE(sound.muted());
    EXPECT_FALSE(app::GameSound::remembered_muted());
    if (!was_at_root) {
        EXPECT_FALSE(QFileInfo::exists(at_root));
    }
}

// What is at the settings path: a link to a regular file is written through (the
// link stays), anything else is left as it was and the choice is not kept; the
// game goes on either way.
TEST_F(GameSoundKeys, MWritesOnlyARegularFileAndThroughALinkToOne)
{
    struct Case {
        const char* what;
        std::function<void(const QString& path, const QString& elsewhere)> make;
        bool kept;
        std::function<bool(const QString& path, const QString& elsewhere)> holds; // what is there after M
    };
    const Case cases[] = {
        { "nothing yet", [](auto&, auto&) {}, true,
            [](const QString& path, auto&) {
                return QFileInfo(path).isFile() && !QFileInfo(path).isSymLink();
            } },
        { "a link to a regular file",
            [](const QString& path, const QString& elsewhere) {
                QFile target(elsewhere);
                ASSERT_TRUE(target.open(QIODevice::WriteOnly));
                target.close();
                ASSERT_TRUE(QFile::link(elsewhere, path));
            },
            true,
            [](const QString& path, const QString& elsewhere) {
                return QFileInfo(path).symLinkTarget() == elsewhere && QFileInfo(elsewhere).size() > 0;
            } },
        { "a link to a pipe",
            [](const QString& path, const QString& elsewhere) {
                ASSERT_EQ(mkfifo(QFile::encodeName(elsewhere).constData(), 0600), 0);
                ASSERT_TRUE(QFile::link(elsewhere, path));
            },
            false,
            [](const QString& path, const QString& elsewhere) {
                struct stat status { };
                return QFileInfo(path).symLinkTarget() == elsewhere
                    && stat(QFile::encodeName(elsewhere).constData(), &status) == 0
                    && S_ISFIFO(status.st_mode);
            } },
        { "a folder", [](const QString& path, auto&) { ASSERT_TRUE(QDir().mkpath(path)); }, false,
            [](const QString& path, auto&) {
                return QFileInfo(path).isDir() && QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
            } },
        { "a dangling link",
            [](const QString& path, const QString& elsewhere) { ASSERT_TRUE(QFile::link(elsewhere, path)); },
            false,
            [](const QString& path, const QString& elsewhere) {
                return QFileInfo(path).isSymLink() && !QFileInfo::exists(elsewhere);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        Environment environment { { "XDG_CONFIG_HOME", nullptr },
            { "HOME", home.path().toUtf8().constData() } };
        ASSERT_TRUE(QDir().mkpath(home.path() + "/.config/murvane"));
        const QString path = home.path() + "/.config/murvane/murvane.ini",
                      elsewhere = home.path() + "/elsewhere";
        ASSERT_EQ(app::settings_file(), path);
        c.make(path, elsewhere);
        app::GameSound sound(view, window.moments, false);
        QTest::keyClick(&view, Qt::Key_M);
        EXPECT_TRUE(sound.muted()) << "the game goes on";
        EXPECT_EQ(app::GameSound::remembered_muted(), c.kept);
        EXPECT_TRUE(c.holds(path, elsewhere));
    }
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
