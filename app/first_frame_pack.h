// SPDX-License-Identifier: GPL-3.0-or-later
// The pack of the first frame's pictures and captions that the build drew
// (app/prerender_main.cpp), carried in the program.
#pragma once

#include <cstddef>
#include <span>

namespace app {

// The pack's bytes, for the engine's painter (engine::prerendered::use_pack).
std::span<const unsigned char> first_frame_pack();
// Hands the carried pack to the engine's painter; nothing is copied.
void use_first_frame_pack();

} // namespace app
