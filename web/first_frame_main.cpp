// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the build under Node: starts the game as the page does and prints the
// description of its first frame, which the page carries so that it can draw the
// board before it fetches the game's code. The board starts face down, so
// the first frame is the same whatever the deal.
//
//   node murvane-first-frame.js > first-frame.json
#include <web/murvane_web.h>

#include <cstdio>

int main()
{
    if (murvane_start() != 0) {
        std::fprintf(stderr, "murvane-first-frame: the window did not load: %s\n", murvane_frame());
        return 1;
    }
    // A whole line: the runtime hands the output on a line at a time.
    std::puts(murvane_frame());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
