// SPDX-License-Identifier: GPL-3.0-or-later
// Wires the definition's handler names to GameWindow's handlers.
#include <game/game_window.h>

#include <engine/verify.h>

namespace game {

GameWindow::GameWindow()
{
    bind_handlers();
    verify_handlers_bound();
}

// Every handler the control table names, bound to its name. A handler the table
// names but nobody wrote fails to link; one written but not in the table fails
// to compile, for want of its declaration.
void GameWindow::bind_handlers()
{
#define MURVANE_BIND(id, name, control_class, members, handler)                                              \
    MURVANE_PASTE(MURVANE_WHEN_, handler)                                                                    \
    (bind_handler(MURVANE_STRING(MURVANE_PASTE(MURVANE_NAME_, handler)),                                     \
        &GameWindow::MURVANE_PASTE(MURVANE_NAME_, handler));)
#define MURVANE_BIND_LOAD(handler) MURVANE_BIND(0, GameWindow, Form, single, handler)
    MURVANE_GAME_WINDOW_CONTROLS(MURVANE_BIND)
    MURVANE_GAME_WINDOW_LOAD(MURVANE_BIND_LOAD)
#undef MURVANE_BIND_LOAD
#undef MURVANE_BIND
}

void GameWindow::bind_handler(const char* name, void (GameWindow::*handler)())
{
    bind(name, [this, handler](int16_t) { (this->*handler)(); });
}

void GameWindow::bind_handler(const char* name, void (GameWindow::*handler)(Int16))
{
    bind(name, [this, handler](int16_t index) { (this->*handler)(index); });
}

engine::OptionButton& GameWindow::option(int k) const
{
    engine::OptionButton* options[] = { &Option1(), &Option2(), &Option3(), &Option4(), &Option5(),
        &Option6(), &Option7(), &Option8(), &Option9(), &Option10() };
    VERIFY(k >= 1 && k <= 10);
    return *options[k - 1];
}

std::optional<int> GameWindow::selected_set() const
{
    for (int k = 1; k <= 10; ++k)
        if (option(k).value()) return k;
    return std::nullopt;
}

} // namespace game
