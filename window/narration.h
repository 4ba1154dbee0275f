// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the game window, in one language: the title, every
// control's name, the stars each pair set has won beside its option, and every
// moment of play as it happens (a card turned, a pair found, a pair leaving and the
// pairs left, a deal and the stars it cleared, a star won), and the board's edge.
#pragma once

#include <engine/narration.h>
#include <window/play_moments.h>
#include <window/spoken_words.h>

namespace window {

// The window's narration in `language`; what it says of play it hears from
// `moments`, which must outlive it, as must `form`, the window they follow.
engine::Narration narration(const engine::Form& form, PlayMoments& moments, Language language);

// The group a screen reader shows a control in: the options choosing the pair set,
// the colour swatches, the cards of the board, the card backs; none for the rest.
std::optional<ControlGroup> group_of(const engine::Control& control);

} // namespace window
