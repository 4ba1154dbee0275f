// SPDX-License-Identifier: GPL-3.0-or-later
// Stars: three per pair set in a row beside its option, laid out at load from the
// position of the first star. A finished round shows the next star of the selected
// set; Replay hides them all.
#include <game/game_window.h>

#include <engine/convert.h>

namespace game {

using engine::checked_add;

void GameWindow::lay_out_stars()
{
    // Each row is read back from the row above as the controls hold it, in single
    // precision, Top before Left.
    Image12(1).set_top(Image12(0).top());
    Image12(1).set_left(checked_add(Image12(0).left(), 400.0f));
    Image12(2).set_top(Image12(0).top());
    Image12(2).set_left(checked_add(Image12(0).left(), 800.0f));
    for (Int16 k = 3; k <= 29; ++k) {
        Image12(k).set_top(checked_add(Image12(k - 3).top(), 470.0f));
        Image12(k).set_left(Image12(k - 3).left());
    }
}

void GameWindow::Command6_Click()
{
    // Every set is tested on its own; stars fill a row from the left, three at most.
    for (Int16 s = 1; s <= 10; ++s) {
        if (!option(s.value()).value()) continue;
        Int16 a = Int16(3) * (s - 1);
        if (!Image12(a).visible())
            Image12(a).set_visible(true);
        else if (!Image12(a + 1).visible())
            Image12(a + 1).set_visible(true);
        else
            Image12(a + 2).set_visible(true);
    }
}

void GameWindow::Command5_Click()
{
    for (Int16 k = 0; k <= 29; ++k) Image12(k).set_visible(false);
}

} // namespace game
