// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/game_start.h>

#include <app/first_frame_pack.h>
#include <app/game_sound.h>
#include <app/missing_faces.h>
#include <engine/qt/form_accessibility.h>
#include <engine/qt/form_view.h>
#include <engine/qt/prerendered.h>
#include <engine/qt/qt_clock.h>
#include <game/game_window.h>
#include <window/narration.h>

#include <engine/qt/picture_store.h>

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace app {

namespace {

    // Qt 6.4 joins the accessibility bus only if a screen reader is on when the
    // program starts, and never looks again; a screen reader started later would not
    // find the game. So in a desktop session the game joins it always; Qt sends
    // events only to readers that listen. Without a session bus there is no
    // accessibility bus and no screen reader to come, and looking for one would
    // only slow the start. A value set by the user stands.
    void reachable_by_screen_readers_started_later()
    {
        if (std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", /*overwrite=*/0);
    }

    // With MURVANE_FIRST_FRAME_FILE set, the game creates that file once its first
    // frame is drawn and flushed: the tests that start the game as a person would
    // tell by it a game that started from one that hangs before it shows anything.
    void mark_first_frame(engine::FormView& view)
    {
        const char* mark = std::getenv("MURVANE_FIRST_FRAME_FILE");
        if (!mark || !*mark) return;
        view.after_first_frame([file = std::string(mark)] {
            if (std::FILE* out = std::fopen(file.c_str(), "w")) std::fclose(out);
        });
    }

    // Qt ends the program with an abort when it finds no platform to show a window
    // on. Without a display server to reach (DISPLAY, WAYLAND_DISPLAY) and no
    // platform named (QT_QPA_PLATFORM, -platform) there is none: the game says so.
    bool has_display(int argc, char** argv)
    {
        for (const char* name : { "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY" })
            if (const char* value = std::getenv(name); value && *value) return true;
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
                return true;
        return false;
    }

} // namespace

int run_game(int& argc, char** argv, const std::function<void(engine::FormView&)>& before_show)
{
    if (!has_display(argc, argv)) {
        std::fputs("murvane: no display: set DISPLAY or run in a desktop session\n", stderr);
        return 1;
    }
    reachable_by_screen_readers_started_later();
    QApplication app(argc, argv);
    use_first_frame_pack();
    QApplication::setApplicationName("Murvane");
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName("org.murvane.Murvane");

    // Qt has taken its own options out of argv by now.
    bool full_screen = false, start_muted = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--fullscreen") == 0)
            full_screen = true;
        else if (std::strcmp(argv[i], "--mute") == 0)
            start_muted = true;

    game::GameWindow window;
    if (auto missing = engine::missing_picture_files(window); !missing.empty()) {
        std::string report = "Murvane cannot start: it does not carry its pictures (" + missing.front()
            + (missing.size() > 1 ? " and " + std::to_string(missing.size() - 1) + " more" : "") + ").";
        std::fprintf(stderr, "murvane: %s\n", report.c_str());
        QMessageBox::critical(nullptr, "Murvane", QString::fromStdString(report));
        return 1;
    }
    window.narration = window::narration(window, window.moments, window::reader_language());
    engine::FormView view(window);
    engine::make_accessible(view);
    engine::QtClock clock(window);
    GameSound sound(view, window.moments, start_muted);

    window.load(clock);
    if (window.failure()) return 1;
    view.fit_to_screen();
    mark_first_frame(view);
    report_missing_caption_faces(view);
    // The carried pack's large pictures are checked once the first frame shows; a
    // damaged one is never drawn again, and the window is drawn live.
    view.after_first_frame([&view] {
        if (!engine::prerendered::check_the_rest()) view.update();
    });
    if (before_show) before_show(view);
    if (full_screen)
        view.set_full_screen(true);
    else
        view.show();
    return QApplication::exec();
}

} // namespace app
