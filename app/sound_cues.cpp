// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/sound_cues.h>

#include <window/board.h>

#include <charconv>
#include <string_view>

namespace app {

namespace {

    // The cards of the board; Image1(0) is the back template, never shown.
    constexpr int card_count = window::board.last;
    // A deal moves every card to another slot; a script moving one or two is no deal.
    constexpr size_t cards_moved_by_a_deal = card_count / 2;

    // A control is a card only if it is in the board's array and has an index from
    // window::board.first to card_count; a control with no index is never one.
    bool is_card(const engine::Control& control)
    {
        return control.name() == window::board.name && control.index()
            && *control.index() >= window::board.first && *control.index() <= card_count;
    }

} // namespace

// The name must end in a number from 1 to 10 between its last dash and last dot, with a known kind
// before the dash. For example, ":/pictures/hearts-7.jpg" becomes "hearts-7.jpg", with digits "7"
// and kind "hearts", which gives Arabic 7. "back-3.jpg" passes the number test but "back" is no
// kind, so it gives nothing.
std::optional<SpokenNumber> face_of(const engine::Picture& picture)
{
    // Face files are KIND-N.jpg, in a folder (":/pictures/"); backs (back-N.jpg)
    // and every other picture are no face.
    static const std::pair<std::string_view, Language> kinds[] = {
        { "diamonds", Language::Arabic },
        { "hearts", Language::Arabic },
        { "stars", Language::Arabic },
        { "balls", Language::Arabic },
        { "western", Language::Arabic },
        { "indic", Language::Arabic },
        { "arabic", Language::Arabic },
        { "english", Language::English },
    };
    std::string_view name = picture.resource;
    // With no slash, the whole resource is the file name.
    if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    auto dash = name.rfind('-');
    auto dot = name.rfind('.');
    // A dot before the dash, as in "a.b-3", is no face.
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot < dash) return std::nullopt;
    int number = 0;
    auto digits = name.substr(dash + 1, dot - dash - 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // An empty or partly numeric run such as "" or "3x" fails here, as does 0 or 11.
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1 || number > 10)
        return std::nullopt;
    for (auto [kind, language] : kinds)
        if (name.substr(0, dash) == kind) return SpokenNumber { language, number };
    return std::nullopt;
}

namespace {

    // Every language but English is spoken as "ar".
    std::string language_code(Language language) { return language == Language::English ? "en" : "ar"; }

    // Every kind of cue and its name, which is also its file's (but for Say).
    constexpr std::pair<Cue::Kind, std::string_view> cue_kinds[] = {
        { Cue::Kind::Say, "say" },
        { Cue::Kind::Chime, "chime" },
        { Cue::Kind::Whoosh, "whoosh" },
        { Cue::Kind::Star, "star" },
        { Cue::Kind::Star3, "star3" },
        { Cue::Kind::Shuffle, "shuffle" },
    };

    std::string kind_name(Cue::Kind kind)
    {
        for (auto [known, name] : cue_kinds)
            if (known == kind) return std::string(name);
        // Reached only for a kind left out of cue_kinds.
        return "?";
    }

} // namespace

std::string cue_text(const Cue& cue)
{
    if (cue.kind != Cue::Kind::Say) return kind_name(cue.kind);
    // Say, Arabic, 4 gives "say ar 4"; any other kind is just its name, e.g. "chime".
    return "say " + language_code(cue.spoken.language) + " " + std::to_string(cue.spoken.number);
}

std::string cue_file(const Cue& cue)
{
    if (cue.kind != Cue::Kind::Say) return kind_name(cue.kind) + ".wav";
    // Say, English, 7 gives "en-7.wav"; Chime gives "chime.wav".
    return language_code(cue.spoken.language) + "-" + std::to_string(cue.spoken.number) + ".wav";
}

std::vector<Cue> every_cue()
{
    // Twenty Say cues (Arabic 1..10, then English 1..10), then the five other kinds in table
    // order, for 25 in all.
    std::vector<Cue> cues;
    for (Language language : { Language::Arabic, Language::English })
        for (int number = 1; number <= 10; ++number) cues.push_back({ Cue::Kind::Say, { language, number } });
    for (auto [kind, name] : cue_kinds)
        if (kind != Cue::Kind::Say) cues.push_back({ kind });
    return cues;
}

SoundCues::SoundCues(engine::Form& form, Sink sink)
    : m_form(form)
    , m_sink(std::move(sink))
{
    // Slot 0 stays null. A number the form has no Image for is null too, which card() and its
    // callers skip.
    for (int number = 1; number <= card_count; ++number)
        m_cards[size_t(number)] = dynamic_cast<const engine::Image*>(m_form.find(window::board.name, number));
    // The id is kept so the destructor can take these hooks off the form again.
    m_listener = m_form.add_listener({
        .changed = [this](engine::Control& control,
                       engine::Property property) { property_changed(control, property); },
        .event_finished = [this] { event_finished(); },
    });
}

SoundCues::~SoundCues() { m_form.remove_listener(m_listener); }

void SoundCues::property_changed(engine::Control& control, engine::Property property)
{
    using engine::Property;
    // Only a star becoming visible counts. The one whose index is the last of its run of
    // stars_per_set plays Star3.
    if (control.name() == window::star_array && property == Property::Visible && control.visible()
        && control.index()) {
        bool third = *control.index() % window::stars_per_set == window::stars_per_set - 1;
        m_event_cues.push_back({ third ? Cue::Kind::Star3 : Cue::Kind::Star });
        return;
    }
    // The star check comes first because stars are no cards.
    if (!is_card(control)) return;
    auto& card = static_cast<const engine::Image&>(control);
    switch (property) {
    case Property::Picture:
        return card_took_picture(card);
    case Property::Visible:
        return card_visibility_changed(card);
    case Property::Left:
    case Property::Top:
        // The first move of an event records where its cues stood. event_finished inserts Shuffle
        // there, ahead of cues queued during the deal.
        if (m_moved_cards.none()) m_first_move_at = m_event_cues.size();
        // The bitset counts each card once, though both Left and Top may change.
        m_moved_cards.set(*card.index());
        return;
    default:
        return;
    }
}

void SoundCues::card_took_picture(const engine::Image& card)
{
    // What a hidden card shows nobody sees; a back says nothing.
    if (!card.visible() || !card.picture()) return;
    auto face = face_of(*card.picture());
    // A back, or any picture that is no face, is silent, so turning a card face down says nothing.
    if (!face) return;
    // A face turned while another is up completes a shown pair: its number was
    // just spoken for the card clicked, so the pair chimes.
    if (other_card_face_up(card))
        m_event_cues.push_back({ Cue::Kind::Chime });
    else
        m_event_cues.push_back({ Cue::Kind::Say, *face });
}

void SoundCues::card_visibility_changed(const engine::Image& card)
{
    // A pair leaves together: the second of the two to go is the pair leaving.
    if (card.visible()) return;
    int number = *card.index();
    // Card n pairs with n±10: card 3 with 13, card 15 with 5. Only once the partner is already
    // hidden does this hiding whoosh, so the first of the two is silent.
    const engine::Image* partner = this->card(number > 10 ? number - 10 : number + 10);
    if (partner && !partner->visible()) m_event_cues.push_back({ Cue::Kind::Whoosh });
}

bool SoundCues::other_card_face_up(const engine::Image& turned) const
{
    // Each turn scans all cards for a visible face other than the one just turned.
    for (int number = 1; number <= card_count; ++number) {
        const engine::Image* other = card(number);
        if (other && other != &turned && other->visible() && other->picture() && face_of(*other->picture()))
            return true;
    }
    return false;
}

const engine::Image* SoundCues::card(int number) const
{
    // Numbers outside 1..card_count, such as 0 or 21, give no card.
    return number >= 1 && number <= card_count ? m_cards[size_t(number)] : nullptr;
}

void SoundCues::event_finished()
{
    // With card_count 20, ten or more moved cards make a deal. With none moved, m_first_move_at is
    // stale, but the count is then zero.
    if (m_moved_cards.count() >= cards_moved_by_a_deal)
        m_event_cues.insert(
            m_event_cues.begin() + static_cast<std::ptrdiff_t>(m_first_move_at), { Cue::Kind::Shuffle });
    // The bitset is reset before the empty return, so every event starts with no moves.
    m_moved_cards.reset();
    if (m_event_cues.empty()) return;
    auto cues = std::move(m_event_cues);
    // A moved-from vector is left unspecified, so it is cleared before new cues gather in it.
    m_event_cues.clear();
    m_sink(cues);
}

} // namespace app
