// The game: GameWindow in a real window, on real time.
#include "form_view.h"
#include "game_window.h"
#include "qt_clock.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Murvane");

    game::GameWindow window;
    engine::FormView view(window);
    engine::QtClock clock(window);

    window.load(clock);
    if (window.failure()) return 1;
    view.center_on_screen();
    view.show();
    return QApplication::exec();
}
