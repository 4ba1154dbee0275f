// SPDX-License-Identifier: GPL-3.0-or-later
#include <window/narration.h>

#include <window/board.h>

#include <engine/form.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace window {

namespace {

    // The title "Murvane  أ/ Orvessin": the program, then the honorific abbreviation
    // spelt out before the author's name.
    constexpr const char* spoken_title = "Murvane، الأستاذ Orvessin / Murvane, by Mr Orvessin";

    // clang-format off
    constexpr const char* stars_words[] = {
        "",
        "نجمة واحدة / 1 star",
        "نجمتان / 2 stars",
        "ثلاث نجوم / 3 stars",
    };
    // clang-format on

    constexpr const char* pair_found = "وجدت زوجًا / a pair found";
    constexpr const char* star_won = "ربحت نجمة / a star won";

    // The pair set an option chooses: Option1 to Option10 are sets 1 to 10.
    int set_of_option(const engine::Control& control)
    {
        const std::string& name = control.name();
        if (control.control_class() != engine::ControlClass::OptionButton || name.rfind("Option", 0) != 0)
            return 0;
        int set = 0;
        std::from_chars(name.data() + 6, name.data() + name.size(), set);
        return set;
    }

    int stars_won(const engine::Form& form, int set)
    {
        int won = 0;
        for (int k = 0; k < stars_per_set; ++k)
            if (const engine::Control* star = form.find(star_array, stars_per_set * (set - 1) + k);
                star && star->visible())
                ++won;
        return won;
    }

    bool face_up(const engine::Control& card)
    {
        auto* image = dynamic_cast<const engine::Image*>(&card);
        return image && image->picture() && !image->picture()->description.empty();
    }

    // A card face down says so and where it lies, in Arabic first: "البطاقة ٧، مقلوبة /
    // card 7, face down", its place counted in reading order.
    std::string face_down_card(const engine::Control& control)
    {
        auto place = control.form().board_place(control);
        if (!place) return "";
        std::string digits = std::to_string(*place), arabic_digits;
        // The Arabic-Indic digits, U+0660 to U+0669, are D9 A0 to D9 A9 in UTF-8.
        for (char digit : digits) arabic_digits += { '\xD9', char(0xA0 + (digit - '0')) };
        return "البطاقة " + arabic_digits + "، مقلوبة / card " + digits + ", face down";
    }

    std::string describe(const engine::Control& control)
    {
        int set = set_of_option(control);
        return set ? stars_words[stars_won(control.form(), set)] : "";
    }

    // A pair is found when an event leaves two cards of the board face up together
    // (one face up is a card turned); a star is won when one comes into sight.
    std::string announce(const engine::Form& form, std::span<const engine::Change> changes)
    {
        bool cards_turned = false;
        int star_set = 0;
        for (auto [control, property] : changes) {
            if (property == engine::Property::Picture && form.board_place(*control)) cards_turned = true;
            if (property == engine::Property::Visible && control->name() == star_array && control->visible()
                && control->index())
                star_set = *control->index() / stars_per_set + 1;
        }
        std::vector<std::string> said;
        if (cards_turned) {
            auto cards = form.board_cards();
            if (std::count_if(cards.begin(), cards.end(), [](auto* card) { return face_up(*card); }) == 2)
                said.push_back(pair_found);
        }
        if (star_set) said.push_back(std::string(star_won) + " — " + stars_words[stars_won(form, star_set)]);
        std::string text;
        for (const std::string& part : said) text += (text.empty() ? "" : "، ") + part;
        return text;
    }

} // namespace

engine::Narration narration() { return { spoken_title, face_down_card, describe, announce }; }

} // namespace window
