// SPDX-License-Identifier: GPL-3.0-or-later
#include <window/narration.h>

#include <window/board.h>

#include <engine/form.h>

#include <charconv>
#include <memory>
#include <string>
#include <utility>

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

    // The words of one event's moments: a pair shown is a pair found; a star won
    // says how many stars its set now shows (the last, should one event win two).
    std::string words_of(std::span<const Moment> moments)
    {
        bool pair_shown = false;
        const Moment* star = nullptr;
        for (const Moment& moment : moments) {
            if (moment.kind == Moment::Kind::PairShown) pair_shown = true;
            if (moment.kind == Moment::Kind::StarWon) star = &moment;
        }
        std::string text = pair_shown ? pair_found : "";
        if (star)
            text += (text.empty() ? "" : "، ") + std::string(star_won) + " — " + stars_words[star->stars];
        return text;
    }

} // namespace

engine::Narration narration(PlayMoments& moments)
{
    // What play said since the screen reader's side last asked, kept until it asks:
    // it asks once the changes of an event have been told.
    auto unsaid = std::make_shared<std::string>();
    moments.listen([unsaid](std::span<const Moment> event) {
        std::string words = words_of(event);
        if (words.empty()) return;
        *unsaid += (unsaid->empty() ? "" : "، ") + words;
    });
    return { spoken_title, face_down_card, describe, [unsaid] { return std::exchange(*unsaid, {}); } };
}

} // namespace window
