// SPDX-License-Identifier: GPL-3.0-or-later
// The game: GameWindow in a real window, on real time.
#include <app/game_start.h>

int main(int argc, char** argv) { return app::run_game(argc, argv); }
