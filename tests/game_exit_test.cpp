// SPDX-License-Identifier: GPL-3.0-or-later
// How the game ends, through its own start-up (the very code the program's main
// returns from): the close box unloads the window and the game exits 0; a run-time
// error shows its report in a dialog and the game exits 1. The dialog is closed
// here by a timer, as a person would close it, so that nothing waits for one.
#include <app/game_start.h>
#include <engine/qt/form_view.h>
#include <game/game_window.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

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

TEST(GameExit, ARunTimeErrorShowsItsReportAndTheGameExitsOne)
{
    QString shown_text, shown_title;
    QMessageBox::Icon shown_icon = QMessageBox::NoIcon;
    int status = run_game_with([&](engine::FormView& view) {
        // Closes the dialog once it is up; the dialog runs its own event loop.
        auto* closer = new QTimer(&view);
        QObject::connect(closer, &QTimer::timeout, [&, closer] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box || !box->isVisible()) continue;
                shown_text = box->text();
                shown_title = box->windowTitle();
                shown_icon = box->icon();
                closer->stop();
                box->done(QMessageBox::Ok);
            }
        });
        closer->start(10);

        game::GameWindow& window = game_of(view);
        window.run_as_event([&] { window.Label3(0).set_caption("five"); });
        window.click(window.Image1(3));
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(shown_text, "Run-time error: conversion error: \"five\" is not a number");
    EXPECT_EQ(shown_title, QString::fromUtf8("Murvane  أ/ Orvessin")) << "the window's caption";
    EXPECT_EQ(shown_icon, QMessageBox::Critical);
}

} // namespace
