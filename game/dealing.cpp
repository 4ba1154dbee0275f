// SPDX-License-Identifier: GPL-3.0-or-later
// Card slots and dealing: the slots are captured from the cards' design positions
// at load, and every deal moves each card into the slot another card held before,
// by one fixed rotation (the first half by one place, the second half by two).
#include <game/game_window.h>

#include <engine/convert.h>

namespace game {

using engine::mod16;
using engine::position_to_int16;

void GameWindow::Form_Load()
{
    // Capture the twenty slots, then give every card and the back template the
    // starting back. The star layout follows in the same call.
    for (Int16 n = 1; n <= 20; ++n) record_slot(n);
    for (Int16 m = 0; m <= 20; ++m) Image1(m).set_picture(Image3(2).picture());
    lay_out_stars();
}

void GameWindow::Command7_Click() { deal_again(); }

void GameWindow::deal_again()
{
    // The moves read only the tables, which still hold the slots recorded before
    // any card moved, so no move depends on another.
    for (Int16 i = 1; i <= 10; ++i) move_to_recorded_slot(i, mod16(i, 10) + 1);
    for (Int16 j = 11; j <= 20; ++j) move_to_recorded_slot(j, j <= 18 ? mod16(j, 10) + 12 : j - 8);
    for (Int16 k = 1; k <= 20; ++k) {
        record_slot(k);
        Image1(k).set_visible(true);
    }
    for (Int16 l = 1; l <= 20; ++l) Image1(l).set_picture(Image1(0).picture());
}

void GameWindow::record_slot(Int16 card)
{
    CardLeft(card) = position_to_int16(Image1(card).left());
    CardTop(card) = position_to_int16(Image1(card).top());
}

void GameWindow::move_to_recorded_slot(Int16 card, Int16 entry)
{
    Image1(card).set_left(CardLeft(entry).value());
    Image1(card).set_top(CardTop(entry).value());
}

} // namespace game
