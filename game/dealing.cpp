// Card slots and dealing: the slots are captured from the cards' design positions
// at load, and every deal moves each card into the slot another card held before,
// by one fixed rotation (the first half by one place, the second half by two).
#include "game_window.h"

#include "convert.h"

namespace game {

using engine::mod16;
using engine::position_to_int16;

void GameWindow::Form_Load()
{
    // Capture the twenty slots, then give every card and the back template the
    // starting back. The star layout follows in the same call.
    for (Int16 n = 1; n <= 20; ++n) {
        CardLeft(n) = position_to_int16(Image1(n).left());
        CardTop(n) = position_to_int16(Image1(n).top());
    }
    for (Int16 m = 0; m <= 20; ++m) Image1(m).set_picture(Image3(2).picture());
    lay_out_stars();
}

void GameWindow::Command7_Click() { deal_again(); }

void GameWindow::deal_again()
{
    // The moves read only the tables, which still hold the slots recorded before
    // any card moved, so no move depends on another.
    for (Int16 i = 1; i <= 10; ++i) {
        Int16 e = mod16(i, 10) + 1;
        Image1(i).set_left(CardLeft(e).value());
        Image1(i).set_top(CardTop(e).value());
    }
    for (Int16 j = 11; j <= 20; ++j) {
        Int16 e = j <= 18 ? mod16(j, 10) + 12 : j - 8;
        Image1(j).set_left(CardLeft(e).value());
        Image1(j).set_top(CardTop(e).value());
    }
    record_slots_and_show();
    for (Int16 l = 1; l <= 20; ++l) Image1(l).set_picture(Image1(0).picture());
}

void GameWindow::record_slots_and_show()
{
    for (Int16 k = 1; k <= 20; ++k) {
        CardLeft(k) = position_to_int16(Image1(k).left());
        CardTop(k) = position_to_int16(Image1(k).top());
        Image1(k).set_visible(true);
    }
}

} // namespace game
