// SPDX-License-Identifier: GPL-3.0-or-later
// Card reveal: a click turns every card face down, shows the clicked card's face
// for the selected pair set, keeps that face in its half's holder, records the card
// in the last-click ring and presses Command2 to show a pair.
#include <game/game_window.h>

#include <engine/convert.h>
#include <engine/verify.h>
#include <window/definition.h>

namespace game {

using engine::int_to_text;
using engine::mod16;
using engine::text_to_double;

namespace {

    enum class Bank { Image2, Image4, Image5, Image6, Image7, Image8 };

    // Which bank each half shows under each pair set. The second half of sets 7 to 10
    // comes from a ten-member bank, indexed by n - 10.
    struct PairSet {
        Bank first_half;
        Bank second_half;
        bool second_half_from_ten;
    };

    // clang-format off
constexpr PairSet pair_sets[] = {
    { Bank::Image2, Bank::Image2, false }, // 1: diamonds and hearts
    { Bank::Image2, Bank::Image4, false }, // 2: diamonds and blue balls
    { Bank::Image6, Bank::Image4, false }, // 3: Arabic-Indic numeral and blue balls
    { Bank::Image7, Bank::Image2, false }, // 4: Arabic word and hearts
    { Bank::Image5, Bank::Image2, false }, // 5: Western numeral and hearts
    { Bank::Image8, Bank::Image4, false }, // 6: English word and blue balls
    { Bank::Image6, Bank::Image7, true },  // 7: Arabic-Indic numeral and Arabic word
    { Bank::Image5, Bank::Image6, true },  // 8: Western numeral and Arabic-Indic numeral
    { Bank::Image5, Bank::Image8, true },  // 9: Western numeral and English word
    { Bank::Image7, Bank::Image8, true },  // 10: Arabic word and English word
};
    // clang-format on

} // namespace

void GameWindow::Image1_Click(Int16 n)
{
    for (Int16 i = 1; i <= 20; ++i) Image1(i).set_picture(Image1(0).picture());

    if (auto set = selected_set()) Image1(n).set_picture(face_of(*set, n).picture());

    (n > 10 ? Image10() : Image9()).set_picture(Image1(n).picture());

    // The first empty entry takes n and the one after it becomes the gap, so the
    // ring always holds the two latest clicks.
    for (Int16 e = 0; e <= 2; ++e) {
        if (!ring_entry_empty(e)) continue;
        Label3(e).set_caption(int_to_text(n.value()));
        Label3(mod16(e + 1, 3)).set_caption(window::empty_marker);
        break;
    }

    Command2().set_value(true);
}

engine::Image& GameWindow::face_of(int set, Int16 n) const
{
    VERIFY(set >= 1 && set <= 10);
    const PairSet& row = pair_sets[set - 1];
    bool second_half = n > 10;
    Bank bank = second_half ? row.second_half : row.first_half;
    Int16 member = second_half && row.second_half_from_ten ? n - 10 : n;
    switch (bank) {
    case Bank::Image2:
        return Image2(member);
    case Bank::Image4:
        return Image4(member);
    case Bank::Image5:
        return Image5(member);
    case Bank::Image6:
        return Image6(member);
    case Bank::Image7:
        return Image7(member);
    case Bank::Image8:
        return Image8(member);
    }
    VERIFY(false);
}

bool GameWindow::ring_entry_empty(Int16 entry) const
{
    return text_to_double(Label3(entry).caption()) == text_to_double(window::empty_marker);
}

} // namespace game
