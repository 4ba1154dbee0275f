// SPDX-License-Identifier: GPL-3.0-or-later
// How the game ends, through its own start-up (the very code the program's main
// returns from): the close box unloads the window and the game exits 0; a run-time
// error, or any other exception that leaves the game's code, shows its report in a
// dialog and on standard error and the game exits 1. The dialog is closed here by a
// timer, as a person would close it, so that nothing waits for one. With no display
// to show it on, the game says so and exits 1.
#include <app/game_start.h>
#include <engine/qt/form_view.h>
#include <game/game_window.h>

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs the game; `started` runs once the event loop does, with the window's widget.
// A game that has not ended after ten seconds is ended with status 99.
int run_game_with(const std::function<void(engine::FormView&)>& started)
{
    static int argc = 1;
    static char name[] = "murvane";
    static char* argv[] = { name, nullptr };
    return app::run_game(argc, argv, [&](engine::FormView& view) {
        QTimer::singleShot(0, &view, [&view, &started] { started(view); });
        QTimer::singleShot(10000, &view, [] { QApplication::exit(99); });
    });
}

game::GameWindow& game_of(engine::FormView& view) { return static_cast<game::GameWindow&>(view.form()); }

TEST(GameExit, WithNoDisplayTheGameSaysSoAndExitsOne)
{
    EXPECT_EXIT(
        {
            for (const char* name : { "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY" }) unsetenv(name);
            std::exit(run_game_with([](engine::FormView&) { QApplication::exit(0); }));
        },
        testing::ExitedWithCode(1), "^murvane: no display: set DISPLAY or run in a desktop session\n$");
}

TEST(GameExit, TheCloseBoxUnloadsTheWindowAndTheGameExitsZero)
{
    bool unloaded = false, still_shown = true;
    int status = run_game_with([&](engine::FormView& view) {
        view.close();
        unloaded = view.form().unloaded();
        still_shown = view.isVisible();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(still_shown);
}

TEST(GameExit, ExitUnloadsTheWindowAndTheGameExitsZero)
{
    bool unloaded = false;
    int status = run_game_with([&](engine::FormView& view) {
        game::GameWindow& window = game_of(view);
        window.click(window.Command3());
        unloaded = window.unloaded();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(unloaded);
}

// A sound server that takes the connection and never says a word: the player,
// reaching it at the first card's number, is held there; Exit does not wait for it
// (before, the game lived until the sound library gave up, 29 s later).
TEST(GameExit, ExitDoesNotWaitForASoundServerThatNeverAnswers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); // sound on, whatever the user chose
    const std::string socket_path = dir.path().toStdString() + "/silent-server";
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    qputenv("PULSE_SERVER", ("unix:" + socket_path).c_str());

    int held = -1;
    bool clicked = false;
    std::chrono::steady_clock::time_point exit_clicked;
    int status = run_game_with([&](engine::FormView& view) {
        game::GameWindow& window = game_of(view);
        auto* waiting = new QTimer(&view);
        QObject::connect(waiting, &QTimer::timeout, [&, waiting] {
            // The player starts with the first frame; a card's number has it connect.
            if (!view.first_frame_shown()) return;
            if (!clicked) window.click(window.Image1(1));
            clicked = true;
            pollfd connection { listener, POLLIN, 0 };
            if (poll(&connection, 1, 0) != 1) return;
            held = accept(listener, nullptr, nullptr);
            waiting->stop();
            exit_clicked = std::chrono::steady_clock::now();
            window.click(window.Command3());
        });
        waiting->start(10);
    });
    auto exit_took = std::chrono::steady_clock::now() - exit_clicked;
    EXPECT_EQ(status, 0);
    EXPECT_GE(held, 0) << "the player reached the server";
    // Not a measure of speed: only the difference between now and half a minute.
    EXPECT_LT(exit_took, std::chrono::seconds(5));
    RecordProperty(
        "exit_milliseconds", int(std::chrono::duration_cast<std::chrono::milliseconds>(exit_took).count()));
    std::printf(
        "Exit to the game's end: %.1f ms\n", std::chrono::duration<double, std::milli>(exit_took).count());
    if (held >= 0) close(held);
    close(listener);
}

// The error dialog as it was shown.
struct Dialog {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Closes the error dialog once it is up, noting what it showed; the dialog runs its
// own event loop.
void close_the_dialog(engine::FormView& view, Dialog& shown)
{
    auto* closer = new QTimer(&view);
    QObject::connect(closer, &QTimer::timeout, [&shown, closer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) continue;
            shown = { box->text(), box->windowTitle(), box->icon() };
            closer->stop();
            box->done(QMessageBox::Ok);
        }
    });
    closer->start(10);
}

TEST(GameExit, ARunTimeErrorShowsItsReportAndTheGameExitsOne)
{
    Dialog shown;
    testing::internal::CaptureStderr();
    int status = run_game_with([&](engine::FormView& view) {
        close_the_dialog(view, shown);
        game::GameWindow& window = game_of(view);
        window.run_as_event([&] { window.Label3(0).set_caption("five"); });
        window.click(window.Image1(3));
    });
    std::string said = testing::internal::GetCapturedStderr();
    const std::string report = "Run-time error: conversion error: \"five\" is not a number";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(shown.text.toStdString(), report);
    EXPECT_EQ(shown.title, QString::fromUtf8("Murvane  أ/ Orvessin")) << "the window's caption";
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_NE(said.find(report + "\n"), std::string::npos) << said;
}

// Qt cannot carry an exception through its event handlers: one that is no run-time
// error (a bug) and leaves a handler the mouse, a key or a timer started ends the
// game the same way, and nothing of the game runs after it.
TEST(GameExit, AnyOtherExceptionEndsTheGameAsARunTimeErrorDoes)
{
    auto click_card = [](engine::FormView& view) {
        game::GameWindow& window = game_of(view);
        QTest::mouseClick(
            &view, Qt::LeftButton, Qt::NoModifier, view.widget_rect(window.Image1(3).rect()).center());
    };
    auto key_card = [](engine::FormView& view) {
        QTest::keyClick(&view, Qt::Key_F6); // into the board
        QTest::keyClick(&view, Qt::Key_Space); // turns the card under the cursor
    };
    auto wait_for_a_tick = [](engine::FormView&) {};
    struct Case {
        const char* how;
        std::vector<const char*> handlers; // bound to throw
        std::function<void()> fault;
        std::function<void(engine::FormView&)> act;
        std::string report;
    };
    const Case cases[] = {
        { "a click", { "Image1_Click" }, [] { throw std::logic_error("the card has no face"); }, click_card,
            "Internal error: the card has no face" },
        { "a key", { "Image1_Click" }, [] { throw std::out_of_range("no such face"); }, key_card,
            "Internal error: no such face" },
        { "a tick", { "Timer1_Timer", "Timer2_Timer" }, [] { throw std::logic_error("a tick too many"); },
            wait_for_a_tick, "Internal error: a tick too many" },
        { "no standard exception", { "Image1_Click" }, [] { throw 42; }, click_card,
            "Internal error: an exception of unknown type" },
    };
    for (const Case& c : cases) {
        Dialog shown;
        std::vector<std::string> heard;
        testing::internal::CaptureStderr();
        int status = run_game_with([&](engine::FormView& view) {
            close_the_dialog(view, shown);
            game::GameWindow& window = game_of(view);
            for (const char* handler : c.handlers) window.bind(handler, [&c](int16_t) { c.fault(); });
            // The window's own listeners hear it as they hear a run-time error, once:
            // ended, the game runs nothing more, no tick and no click.
            window.add_listener({ .failed = [&](const std::string& report) { heard.push_back(report); } });
            c.act(view);
        });
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1) << c.how;
        EXPECT_EQ(heard, std::vector<std::string> { c.report }) << c.how;
        EXPECT_EQ(shown.text.toStdString(), c.report) << c.how;
        EXPECT_EQ(shown.icon, QMessageBox::Critical) << c.how;
        EXPECT_NE(said.find(c.report + "\n"), std::string::npos) << c.how << ": " << said;
    }
}

} // namespace
