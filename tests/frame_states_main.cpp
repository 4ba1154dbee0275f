// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a list of states through the page's C API and prints the frame the core
// describes at each `describe`, one JSON line each, and what a screen reader finds
// (`accessible LANG`) and is told (`said LANG`). Built for the desktop and for
// WebAssembly under Node, so that the two builds can be compared byte for byte.
//
//   murvane-frame-states STATES
#include <web/murvane_web.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: murvane-frame-states STATES\n");
        return 2;
    }
    std::ifstream states(argv[1]);
    if (!states) {
        std::fprintf(stderr, "murvane-frame-states: cannot read %s\n", argv[1]);
        return 2;
    }
    if (murvane_start() != 0) {
        std::fprintf(stderr, "murvane-frame-states: the window did not load\n");
        return 1;
    }
    std::string line;
    for (int number = 1; std::getline(states, line); ++number) {
        std::istringstream words(line);
        std::string command;
        if (!(words >> command) || command[0] == '#') continue;
        double x = 0, y = 0;
        std::string name;
        if (command == "describe") {
            std::puts(murvane_frame());
        } else if (command == "press" && words >> x >> y) {
            murvane_press_at(x, y);
        } else if (command == "release" && words >> x >> y) {
            murvane_release_at(x, y);
        } else if (command == "key" && words >> name && murvane_key(name.c_str())) {
        } else if (command == "advance" && words >> x) {
            murvane_advance(x);
        } else if (command == "accessible" && words >> name) {
            std::puts(murvane_accessible(name.c_str()));
        } else if (command == "said" && words >> name) {
            std::printf("said %s: %s\n", name.c_str(), murvane_take_said(name.c_str()));
        } else if (command == "click" && words >> name && murvane_click(name.c_str())) {
        } else if (command == "focus" && words >> name && murvane_focus_on(name.c_str())) {
        } else {
            std::fprintf(stderr, "murvane-frame-states: line %d: cannot read \"%s\"\n", number, line.c_str());
            return 2;
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
