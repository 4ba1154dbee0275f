// Wires the definition's handler names to GameWindow's handlers.
#include <game/game_window.h>

#include <engine/verify.h>

namespace game {

GameWindow::GameWindow()
{
    bind_handlers();
    VERIFY(unbound_handlers().empty());
}

void GameWindow::bind_handlers()
{
    auto plain = [this](const char* name, void (GameWindow::*handler)()) {
        bind(name, [this, handler](int16_t) { (this->*handler)(); });
    };
    auto indexed = [this](const char* name, void (GameWindow::*handler)(Int16)) {
        bind(name, [this, handler](int16_t index) { (this->*handler)(index); });
    };
    plain("Form_Load", &GameWindow::Form_Load);
    plain("Command7_Click", &GameWindow::Command7_Click);
    indexed("Image1_Click", &GameWindow::Image1_Click);
    plain("Command2_Click", &GameWindow::Command2_Click);
    plain("Timer2_Timer", &GameWindow::Timer2_Timer);
    plain("Label2_Change", &GameWindow::Label2_Change);
    plain("Timer1_Timer", &GameWindow::Timer1_Timer);
    plain("Command6_Click", &GameWindow::Command6_Click);
    plain("Command5_Click", &GameWindow::Command5_Click);
    indexed("Command4_Click", &GameWindow::Command4_Click);
    indexed("Image3_Click", &GameWindow::Image3_Click);
    plain("Option1_Click", &GameWindow::Option1_Click);
    plain("Option2_Click", &GameWindow::Option2_Click);
    plain("Option3_Click", &GameWindow::Option3_Click);
    plain("Option4_Click", &GameWindow::Option4_Click);
    plain("Option5_Click", &GameWindow::Option5_Click);
    plain("Option6_Click", &GameWindow::Option6_Click);
    plain("Option7_Click", &GameWindow::Option7_Click);
    plain("Option8_Click", &GameWindow::Option8_Click);
    plain("Option9_Click", &GameWindow::Option9_Click);
    plain("Option10_Click", &GameWindow::Option10_Click);
    plain("Command1_Click", &GameWindow::Command1_Click);
    plain("Command3_Click", &GameWindow::Command3_Click);
}

engine::OptionButton& GameWindow::option(int k) const
{
    engine::OptionButton* options[] = { &Option1(), &Option2(), &Option3(), &Option4(), &Option5(), &Option6(),
        &Option7(), &Option8(), &Option9(), &Option10() };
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
