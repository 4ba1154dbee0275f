// SPDX-License-Identifier: GPL-3.0-or-later
// Appearance and window commands: colour themes, card backs, the choice of pair
// set, Replay and Exit. The theme and the back live only in the controls.
#include <game/game_window.h>

namespace game {

void GameWindow::Command4_Click(Int16 index)
{
    Image11().set_picture(Image13(index).picture());
    engine::Color color = Command4(index).back_color();
    Command1().set_back_color(color);
    Command3().set_back_color(color);
    for (int k = 1; k <= 10; ++k) option(k).set_back_color(color);
}

void GameWindow::Image3_Click(Int16 index)
{
    for (Int16 i = 0; i <= 20; ++i) Image1(i).set_picture(Image3(index).picture());
}

// Choosing a pair set re-deals the board; the option is already selected.
void GameWindow::Option1_Click() { Command7().set_value(true); }
void GameWindow::Option2_Click() { Command7().set_value(true); }
void GameWindow::Option3_Click() { Command7().set_value(true); }
void GameWindow::Option4_Click() { Command7().set_value(true); }
void GameWindow::Option5_Click() { Command7().set_value(true); }
void GameWindow::Option6_Click() { Command7().set_value(true); }
void GameWindow::Option7_Click() { Command7().set_value(true); }
void GameWindow::Option8_Click() { Command7().set_value(true); }
void GameWindow::Option9_Click() { Command7().set_value(true); }
void GameWindow::Option10_Click() { Command7().set_value(true); }

// Replay deals again in its own body, not through Command7, then clears the stars.
void GameWindow::Command1_Click()
{
    deal_again();
    Command5().set_value(true);
}

void GameWindow::Command3_Click() { unload(); }

} // namespace game
