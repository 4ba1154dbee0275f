// murvane-script [FILE]: plays a scenario against GameWindow, headless.
#include "script_driver.h"

#include <QGuiApplication>

#include <cstdlib>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    // No display is needed: the window is drawn only into pictures.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    if (argc > 2) {
        std::cerr << "usage: murvane-script [FILE]\n";
        return 2;
    }
    std::ifstream file;
    if (argc == 2) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "murvane-script: cannot read " << argv[1] << '\n';
            return 2;
        }
    }
    ScriptDriver driver(std::cout, std::cerr);
    return driver.run(argc == 2 ? static_cast<std::istream&>(file) : std::cin);
}
