#include <app/game_start.h>

#include <app/game_sound.h>
#include <engine/qt/form_view.h>
#include <game/game_window.h>
#include <engine/qt/qt_clock.h>

#include <QApplication>

namespace app {

int run_game(int& argc, char** argv, const std::function<void(engine::FormView&)>& before_show)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Murvane");
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName("org.murvane.Murvane");

    bool start_muted = QApplication::arguments().contains("--mute") || GameSound::remembered_muted();

    game::GameWindow window;
    engine::FormView view(window);
    engine::QtClock clock(window);
    GameSound sound(view, start_muted);

    window.load(clock);
    if (window.failure()) return 1;
    view.center_on_screen();
    if (before_show) before_show(view);
    view.show();
    return QApplication::exec();
}

} // namespace app
