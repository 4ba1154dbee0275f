// murvane-script [FILE]: plays a scenario against GameWindow, headless.
#include "script_driver.h"

#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    // No display is needed: the window is drawn only into pictures.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt wants a private runtime folder; without a session there is none, and it
    // would warn on standard error, which belongs to the scenario's reports.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        std::string runtime = "/tmp/runtime-" + std::to_string(getuid());
        struct stat info {};
        if ((mkdir(runtime.c_str(), 0700) == 0 || errno == EEXIST) && stat(runtime.c_str(), &info) == 0
            && info.st_uid == getuid() && (info.st_mode & 0777) == 0700)
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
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
