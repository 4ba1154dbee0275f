// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own start-up (the one app/main.cpp runs), watched for its first frame
// or for a minute of idling: see probe.h for the modes.
#include "probe.h"
#include <app/game_start.h>
#include <engine/qt/form_view.h>

int main(int argc, char** argv)
{
    bench::Mode mode = bench::take_mode(argc, argv);
    return app::run_game(argc, argv, [&mode](engine::FormView& view) { bench::watch(view, mode); });
}
