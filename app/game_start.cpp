#include <app/game_start.h>

#include <engine/qt/form_view.h>
#include <game/game_window.h>
#include <engine/qt/qt_clock.h>

#include <engine/qt/picture_store.h>

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <string>

namespace app {

int run_game(int& argc, char** argv, const std::function<void(engine::FormView&)>& before_show)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Murvane");
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName("org.murvane.Murvane");

    game::GameWindow window;
    if (auto missing = engine::missing_picture_files(window); !missing.empty()) {
        std::string report = "Murvane cannot start: it does not carry its pictures (" + missing.front()
            + (missing.size() > 1 ? " and " + std::to_string(missing.size() - 1) + " more" : "") + ").";
        std::fprintf(stderr, "murvane: %s\n", report.c_str());
        QMessageBox::critical(nullptr, "Murvane", QString::fromStdString(report));
        return 1;
    }
    engine::FormView view(window);
    engine::QtClock clock(window);

    window.load(clock);
    if (window.failure()) return 1;
    view.center_on_screen();
    if (before_show) before_show(view);
    view.show();
    return QApplication::exec();
}

} // namespace app
