// SPDX-License-Identifier: GPL-3.0-or-later
// The game's word on a machine that lacks the faces of its Arabic captions: without
// them every Arabic caption drawn live is a row of boxes, and the captions are the game.
#pragma once

namespace engine {
class FormView;
}

namespace app {

// Once the first frame is on the screen (it is drawn from the carried pack, with no
// font), looks for the Arabic caption faces; for each one missing says on standard
// error which it is and what installs it, and says so once over the window.
void report_missing_caption_faces(engine::FormView&);

} // namespace app
