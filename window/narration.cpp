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

    int stars_shown(const engine::Form& form)
    {
        int shown = 0;
        for (int set = 1; set <= 10; ++set) shown += stars_won(form, set);
        return shown;
    }

    const FaceRow* face_row(const engine::Picture& picture)
    {
        for (const FaceRow& row : face_table)
            if (picture.file == row.file) return &row;
        return nullptr;
    }

    // A control's name: the name table's words, a card by the face it shows or, face
    // down, by its place.
    std::string name_of(Language language, const engine::Control& control)
    {
        if (auto words = control_words(language, control.name(), control.index())) return *words;
        auto* image = dynamic_cast<const engine::Image*>(&control);
        if (!image) return "";
        if (image->picture())
            if (const FaceRow* row = face_row(*image->picture()))
                return face_words(language, row->face, row->shows);
        if (auto place = control.form().board_place(control)) return face_down_words(language, *place);
        return "";
    }

    // A card back is chosen when the board's cards take its picture, a swatch when
    // the buttons wear its colour.
    std::optional<bool> chosen(const engine::Control& control)
    {
        const engine::Form& form = control.form();
        if (control.name() == "Image3") {
            auto* back = dynamic_cast<const engine::Image*>(&control);
            auto* cards = dynamic_cast<const engine::Image*>(form.find(board.name, 0));
            if (!back || !cards) return std::nullopt;
            return back->picture() && cards->picture() && back->picture()->file == cards->picture()->file;
        }
        if (control.name() == "Command4") {
            auto* swatch = dynamic_cast<const engine::CommandButton*>(&control);
            auto* replay = dynamic_cast<const engine::CommandButton*>(form.find("Command1", std::nullopt));
            if (!swatch || !replay) return std::nullopt;
            return swatch->back_color() == replay->back_color();
        }
        return std::nullopt;
    }

    // What play says, in words, as its moments come.
    class Teller {
    public:
        Teller(const engine::Form& form, Language language)
            : m_form(form)
            , m_language(language)
            , m_stars(stars_shown(form))
        {
        }

        void hear(std::span<const Moment> moments)
        {
            // A click turns every card down and the touched one up: the touched card
            // comes first, and a card turned up again beside it is no news.
            bool card_said = false;
            for (const Moment& moment : moments) {
                switch (moment.kind) {
                case Moment::Kind::CardShown:
                case Moment::Kind::PairShown:
                    if (!card_said) say(card_words(moment.card));
                    card_said = true;
                    if (moment.kind == Moment::Kind::PairShown) say(pair_found_words(m_language));
                    break;
                case Moment::Kind::PairGone:
                    say(moment.pairs_left ? pair_gone_words(m_language, moment.pairs_left)
                                          : all_pairs_found_words(m_language));
                    break;
                case Moment::Kind::StarWon:
                    say(star_won_words(m_language, moment.stars));
                    break;
                case Moment::Kind::Deal:
                    say(deal_words(m_language));
                    // The stars a deal leaves gone were cleared by it (Replay).
                    if (int now = stars_shown(m_form); now < m_stars) say(stars_cleared_words(m_language));
                    break;
                case Moment::Kind::RoundFinished:
                    break; // the last pair gone says it
                }
            }
            m_stars = stars_shown(m_form);
        }

        std::string take() { return std::exchange(m_unsaid, {}); }

    private:
        std::string card_words(int number)
        {
            const engine::Control* card = m_form.find(board.name, number);
            return card ? name_of(m_language, *card) : "";
        }

        void say(const std::string& words)
        {
            if (words.empty()) return;
            if (!m_unsaid.empty()) m_unsaid += separator(m_language);
            m_unsaid += words;
        }

        const engine::Form& m_form;
        Language m_language;
        int m_stars;
        std::string m_unsaid;
    };

} // namespace

std::optional<ControlGroup> group_of(const engine::Control& control)
{
    if (set_of_option(control)) return ControlGroup::Sets;
    if (control.name() == "Command4") return ControlGroup::Colours;
    if (control.form().board_place(control)) return ControlGroup::Board;
    if (control.name() == "Image3") return ControlGroup::Backs;
    return std::nullopt;
}

engine::Narration narration(const engine::Form& form, PlayMoments& moments, Language language)
{
    // What play said since the screen reader's side last asked, kept until it asks:
    // it asks once the changes of an event have been told.
    auto teller = std::make_shared<Teller>(form, language);
    moments.listen([teller](std::span<const Moment> event) { teller->hear(event); });
    return {
        .window_name = title_words(language),
        .name = [language](const engine::Control& control) { return name_of(language, control); },
        .chosen = chosen,
        .group =
            [language](const engine::Control& control) {
                auto group = group_of(control);
                return group ? group_words(language, *group) : std::string();
            },
        .description =
            [language](const engine::Control& control) {
                int set = set_of_option(control);
                return set ? stars_words(language, stars_won(control.form(), set)) : std::string();
            },
        .announcement = [teller] { return teller->take(); },
        .board_edge = board_edge_words(language),
    };
}

} // namespace window
