// SPDX-License-Identifier: GPL-3.0-or-later
// GameWindow with its event handlers: dealing, revealing, pairs and rounds, stars,
// and the appearance and window commands. The game's state is the state of its
// controls, apart from the two card-slot tables.
#pragma once

#include <engine/table.h>
#include <window/control_table.h>
#include <window/game_window_controls.h>
#include <window/play_moments.h>

#include <functional>
#include <optional>

namespace game {

using engine::Int16;

// The types of handlers: of a single control, and of an array's member.
using PlainHandler = void();
using IndexedHandler = void(Int16 index);

class GameWindow final : public window::GameWindowControls {
public:
    GameWindow();

    // Where each card stood when the slots were last recorded, by card number.
    engine::Int16Table<1, 20> CardLeft { "CardLeft" };
    engine::Int16Table<1, 20> CardTop { "CardTop" };

    // The moments of play, for whoever follows them (sounds, a screen reader, the
    // page); the rules neither raise nor read them.
    window::PlayMoments moments { *this };

    // The handlers, one for each event the control table wires, declared from the
    // table: `void Command7_Click();`, `void Image1_Click(Int16 index);` for an
    // array. Each is defined in the file of its part of the game:
    //   dealing.cpp     Form_Load, Command7_Click
    //   reveal.cpp      Image1_Click
    //   pairs.cpp       Command2_Click, Timer2_Timer, Label2_Change, Timer1_Timer
    //   stars.cpp       Command6_Click, Command5_Click
    //   appearance.cpp  Command4_Click, Image3_Click, Option1_Click .. Option10_Click,
    //                   Command1_Click, Command3_Click
#define MURVANE_SIGNATURE_single PlainHandler
#define MURVANE_SIGNATURE_array(first, last) IndexedHandler
#define MURVANE_DECLARE_HANDLER(id, name, control_class, members, handler)                                   \
    MURVANE_PASTE(MURVANE_WHEN_, handler)                                                                    \
    (MURVANE_PASTE(MURVANE_SIGNATURE_, members) MURVANE_PASTE(MURVANE_NAME_, handler);)
#define MURVANE_DECLARE_LOAD(handler) PlainHandler MURVANE_PASTE(MURVANE_NAME_, handler);
    MURVANE_GAME_WINDOW_CONTROLS(MURVANE_DECLARE_HANDLER)
    MURVANE_GAME_WINDOW_LOAD(MURVANE_DECLARE_LOAD)
#undef MURVANE_DECLARE_LOAD
#undef MURVANE_DECLARE_HANDLER
#undef MURVANE_SIGNATURE_array
#undef MURVANE_SIGNATURE_single

    // Whether the next tick of Timer2 will only advance the tick label: the ring
    // holds no pair to take off and cards are still on the board. Only a click
    // changes either, so until the next click every tick is such a tick, and a
    // front end may sleep through them (pairs.cpp).
    bool next_tick_only_counts() const;

private:
    void bind_handlers();
    void bind_handler(const char* name, void (GameWindow::*handler)());
    void bind_handler(const char* name, void (GameWindow::*handler)(Int16));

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
    // Whether the round is over: every card off the board.
    bool board_clear() const;
};

} // namespace game
