// SPDX-License-Identifier: GPL-3.0-or-later
// The board of the game window: the twenty cards the keyboard's card cursor moves
// over. Their captions and the window read right to left, so places count from the
// top right.
#pragma once

#include <engine/form.h>

namespace window {

inline constexpr engine::BoardSpec board { "Image1", 1, 20, true };

} // namespace window
