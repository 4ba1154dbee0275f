// GameWindow with its event handlers: dealing, revealing, pairs and rounds, stars,
// and the appearance and window commands. The game's state is the state of its
// controls, apart from the two card-slot tables.
#pragma once

#include <window/game_window_controls.h>
#include <engine/table.h>

#include <functional>
#include <optional>

namespace game {

using engine::Int16;

class GameWindow final : public window::GameWindowControls {
public:
    GameWindow();

    // Where each card stood when the slots were last recorded, by card number.
    engine::Int16Table<1, 20> CardLeft { "CardLeft" };
    engine::Int16Table<1, 20> CardTop { "CardTop" };

    // -- Dealing
    void Form_Load();
    void Command7_Click();

    // -- Reveal
    void Image1_Click(Int16 n);

    // -- Pairs and rounds
    void Command2_Click();
    void Timer2_Timer();
    void Label2_Change();
    void Timer1_Timer();

    // -- Stars
    void Command6_Click();
    void Command5_Click();

    // -- Appearance and window commands
    void Command4_Click(Int16 index);
    void Image3_Click(Int16 index);
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    void Option7_Click();
    void Option8_Click();
    void Option9_Click();
    void Option10_Click();
    void Command1_Click();
    void Command3_Click();

private:
    void bind_handlers();

    // The four steps of a re-deal, shared by Command7 and Replay.
    void deal_again();
    // Card `card`'s position into the slot tables, and back out of entry `entry`.
    void record_slot(Int16 card);
    void move_to_recorded_slot(Int16 card, Int16 entry);
    void lay_out_stars();

    // Option k, for k = 1..10.
    engine::OptionButton& option(int k) const;
    // The number of the first selected option, tested from Option1 to Option10.
    std::optional<int> selected_set() const;
    engine::Image& face_of(int set, Int16 n) const;

    // The last-click ring.
    bool ring_entry_empty(Int16 entry) const;
    // Reads the ring once and runs `action` on every pair of entries ten apart.
    void for_each_ring_pair(const std::function<void(Int16 first, Int16 second)>& action) const;
};

} // namespace game
