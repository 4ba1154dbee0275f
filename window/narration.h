// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the game window beyond each control's name: the
// title as words, the stars each pair set has won beside its option, and the two
// moments of play a child must hear: a pair found and a star won.
#pragma once

#include <engine/narration.h>
#include <window/play_moments.h>

namespace window {

// The window's narration; what it says of play it hears from `moments`, which must
// outlive it.
engine::Narration narration(PlayMoments& moments);

} // namespace window
