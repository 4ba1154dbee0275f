// SPDX-License-Identifier: GPL-3.0-or-later
// Pairs and rounds: a pair among the two latest clicks is shown at once, taken off
// the board at the next one-second tick, and the tick that takes the last pair
// re-deals the board and then gives a star.
#include <game/game_window.h>

#include <engine/convert.h>
#include <engine/errors.h>
#include <window/definition.h>

#include <algorithm>

namespace game {

using engine::abs16;
using engine::checked_add;
using engine::double_to_int32;
using engine::int_to_text;
using engine::mod32;
using engine::text_to_double;
using engine::text_to_int16;

void GameWindow::for_each_ring_pair(const std::function<void(Int16, Int16)>& action) const
{
    // The ring is read once; all three tests run on these values, even after a hit
    // has rewritten the ring.
    Int16 s0 = text_to_int16(Label3(0).caption());
    Int16 s1 = text_to_int16(Label3(1).caption());
    Int16 s2 = text_to_int16(Label3(2).caption());
    const std::pair<Int16, Int16> tests[] = { { s0, s1 }, { s0, s2 }, { s2, s1 } };
    for (auto [first, second] : tests)
        if (abs16(first - second) == 10) action(first, second);
}

void GameWindow::Command2_Click()
{
    for_each_ring_pair([this](Int16 p, Int16 q) {
        Image1(std::min(p, q)).set_picture(Image9().picture());
        Image1(std::max(p, q)).set_picture(Image10().picture());
    });
}

void GameWindow::Timer2_Timer()
{
    double next = checked_add(text_to_double(Label2().caption()), 1.0);
    Label2().set_caption(int_to_text(mod32(double_to_int32(next), 3)));
}

void GameWindow::Label2_Change()
{
    for_each_ring_pair([this](Int16 p, Int16 q) {
        Image1(p).set_visible(false);
        Image1(q).set_visible(false);
        for (Int16 e = 0; e <= 2; ++e) Label3(e).set_caption(window::empty_marker);
    });

    if (board_clear()) {
        Command7().set_value(true);
        Command6().set_value(true);
    }
}

bool GameWindow::board_clear() const
{
    // A pair always leaves together, so the first half tells whether the board is clear.
    for (Int16 n = 1; n <= 10; ++n)
        if (Image1(n).visible()) return false;
    return true;
}

bool GameWindow::next_tick_only_counts() const
{
    bool pair_in_ring = false;
    try {
        for_each_ring_pair([&](Int16, Int16) { pair_in_ring = true; });
    } catch (const engine::RuntimeError&) {
        return false; // a ring the tick cannot read fails in the tick itself, on time
    }
    return !pair_in_ring && !board_clear();
}

void GameWindow::Timer1_Timer()
{
    Command2().set_value(true);
    Timer1().set_interval(0);
}

} // namespace game
