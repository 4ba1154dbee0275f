// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game window keeps its cards and stars, for whoever watches the window
// from outside the rules (the keyboard's card cursor, screen readers, sounds).
#pragma once

#include <engine/form.h>

namespace window {

// The board: the twenty cards the keyboard's card cursor moves over. Their captions
// and the window read right to left, so places count from the top right.
inline constexpr engine::BoardLayout board { "Image1", 1, 20, true };
// The card backs down the left, F6's stop after the board.
inline constexpr engine::BoardLayout card_backs { "Image3", 0, 9, false };

// The stars: three a pair set, Image12(3 (k - 1)) to Image12(3 (k - 1) + 2) beside Optionk.
inline constexpr const char* star_array = "Image12";
inline constexpr int stars_per_set = 3;

} // namespace window
