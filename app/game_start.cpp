#include <app/game_start.h>

#include <engine/qt/form_view.h>
#include <engine/qt/qt_clock.h>
#include <game/game_window.h>
#include <window/board.h>

#include <QApplication>

#include <cstring>

namespace app {

int run_game(int& argc, char** argv, const std::function<void(engine::FormView&)>& before_show)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Murvane");
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName("org.murvane.Murvane");

    // Qt has taken its own options out of argv by now.
    bool full_screen = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--fullscreen") == 0) full_screen = true;

    game::GameWindow window;
    window.set_board(window::board);
    engine::FormView view(window);
    engine::QtClock clock(window);

    window.load(clock);
    if (window.failure()) return 1;
    view.fit_to_screen();
    if (before_show) before_show(view);
    if (full_screen)
        view.set_full_screen(true);
    else
        view.show();
    return QApplication::exec();
}

} // namespace app
