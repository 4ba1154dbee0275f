// SPDX-License-Identifier: GPL-3.0-or-later
// The game's start-up, shared by the game and the benchmarks that time it: a
// QApplication, GameWindow in a FormView on real time, loaded, fitted to the screen
// and shown (in full screen with --fullscreen).
#pragma once

#include <functional>

namespace engine {
class FormView;
}

namespace app {

// Runs the game until its window closes and returns the exit status. The game's
// own option: --mute starts it quiet; MURVANE_FIRST_FRAME_FILE in the environment
// names a file it creates once its first frame is drawn (for tests). `before_show`,
// if given, sees the window's widget just before it is shown (the benchmarks watch
// its paint events there); the game passes nothing.
int run_game(int& argc, char** argv, const std::function<void(engine::FormView&)>& before_show = {});

} // namespace app
