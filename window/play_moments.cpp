// SPDX-License-Identifier: GPL-3.0-or-later
#include <window/play_moments.h>

#include <window/board.h>
#include <window/build.h>

#include <map>
#include <string>

namespace window {

namespace {

    // The cards of the board; Image1(0) is the back template, never shown.
    constexpr int card_count = board.last;
    // Each card's partner is pair_count away (see partner_of), so the first pair_count numbers
    // each name one pair.
    constexpr int pair_count = card_count / 2;
    // A deal moves every card to another slot; a script moving one or two is no deal.
    constexpr size_t cards_moved_by_a_deal = card_count / 2;

    // Only members of the board array whose index lies from board.first to card_count count as
    // cards; a lone control of that name, or any index outside that range, gives nothing.
    std::optional<int> card_number(const engine::Control& control)
    {
        if (control.name() != board.name || !control.index()) return std::nullopt;
        int number = *control.index();
        return number >= board.first && number <= card_count ? std::optional<int>(number) : std::nullopt;
    }

    // For twenty cards pair_count is 10: partner_of(3) is 13 and partner_of(13) is 3, so every
    // pair is N and N ± pair_count.
    int partner_of(int number) { return number > pair_count ? number - pair_count : number + pair_count; }

} // namespace

// The map is built once, on the first call, from face_table; emplace keeps the first row when two
// rows name the same file, and std::less<> lets find look up picture.file without first making a
// std::string of it.
std::optional<Face> face_of(const engine::Picture& picture)
{
    // Pictures carry the name of the file they show; the face table names the
    // files that are faces.
    static const std::map<std::string, Face, std::less<>> faces = [] {
        std::map<std::string, Face, std::less<>> by_file;
        for (const FaceRow& row : face_table) by_file.emplace(row.file, row.face);
        return by_file;
    }();
    auto found = faces.find(picture.file);
    return found == faces.end() ? std::nullopt : std::optional<Face>(found->second);
}

// The card pointers and their starting faces are cached before the form listener is added, so any
// change reported later finds them ready; a card missing or not an Image stays null and is never
// visible.
PlayMoments::PlayMoments(engine::Form& form)
    : m_form(form)
{
    for (int number = 1; number <= card_count; ++number) {
        m_cards[size_t(number)] = dynamic_cast<const engine::Image*>(m_form.find(board.name, number));
        if (m_cards[size_t(number)] && m_cards[size_t(number)]->picture())
            m_faces[size_t(number)] = face_of(*m_cards[size_t(number)]->picture());
    }
    // The listener captures this, which is why copying is deleted and the destructor removes it.
    m_form_listener = m_form.add_listener({
        .changed = [this](engine::Control& control,
                       engine::Property property) { property_changed(control, property); },
        .event_finished = [this] { event_finished(); },
    });
}

PlayMoments::~PlayMoments() { m_form.remove_listener(m_form_listener); }

PlayMoments::ListenerId PlayMoments::listen(Listener listener)
{
    // Ids start at 1 and only grow, so an id is never handed out twice; stop_listening with an
    // unknown id erases nothing.
    m_listeners.push_back({ ++m_last_listener, std::move(listener) });
    return m_last_listener;
}

void PlayMoments::stop_listening(ListenerId id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void PlayMoments::property_changed(engine::Control& control, engine::Property property)
{
    using engine::Property;
    // Stars are tested first because they are not board cards and card_number would drop them.
    if (control.name() == star_array && property == Property::Visible)
        return star_visibility_changed(control);
    auto number = card_number(control);
    if (!number) return;
    switch (property) {
    case Property::Picture:
        return card_took_picture(*number);
    case Property::Visible:
        return card_visibility_changed(*number);
    case Property::Left:
    case Property::Top:
        // The place of the first move in this event's moments is kept so that a Deal is inserted
        // before whatever the moved cards caused. A card moved on both Left and Top sets one bit,
        // so it counts once.
        if (m_moved_cards.none()) m_first_move_at = m_event_moments.size();
        m_moved_cards.set(size_t(*number));
        return;
    default:
        return;
    }
}

void PlayMoments::card_took_picture(int number)
{
    // card_number has checked the range, so the slot exists; the face is updated even for a hidden
    // card so that a later face_up sees it.
    const engine::Image& card = *m_cards[size_t(number)];
    m_faces[size_t(number)] = card.picture() ? face_of(*card.picture()) : std::nullopt;
    // What a hidden card shows nobody sees; a back shows no number.
    if (!card.visible() || !m_faces[size_t(number)]) return;
    // A face turned while another is up completes a shown pair.
    bool other_face_up = false;
    // Any other card face up makes this a PairShown, whether or not it is this card's partner.
    for (int other = 1; other <= card_count; ++other)
        if (other != number && face_up(other)) other_face_up = true;
    m_event_moments.push_back({ .kind = other_face_up ? Moment::Kind::PairShown : Moment::Kind::CardShown,
        .card = number,
        .face = *m_faces[size_t(number)] });
}

void PlayMoments::card_visibility_changed(int number)
{
    // A pair leaves together: the second of the two to go is the pair leaving.
    if (visible(number)) return;
    // Card 3 hiding while 13 is still visible adds nothing; when 13 then hides, 3 is already gone,
    // so one PairGone is pushed, counting the pairs that still have both cards visible.
    if (!visible(partner_of(number))) {
        int pairs_left = 0;
        for (int first = 1; first <= pair_count; ++first)
            if (visible(first) && visible(partner_of(first))) ++pairs_left;
        m_event_moments.push_back({ .kind = Moment::Kind::PairGone, .pairs_left = pairs_left });
    }
    // RoundFinished comes after the PairGone of the same hiding, so listeners hear the last pair
    // leave first.
    bool board_empty = true;
    for (int card = 1; card <= card_count; ++card)
        if (visible(card)) board_empty = false;
    if (board_empty) m_event_moments.push_back({ .kind = Moment::Kind::RoundFinished });
}

void PlayMoments::star_visibility_changed(const engine::Control& star)
{
    // Only a star appearing is a moment; a star hiding, as when a deal clears stars, pushes
    // nothing.
    if (!star.visible() || !star.index()) return;
    // With three stars per set, index 7 is set 3, star 2; stars counts every visible star of that
    // set's row, this one included.
    int set = *star.index() / stars_per_set + 1;
    int stars = 0;
    for (int place = 0; place < stars_per_set; ++place)
        if (const engine::Control* member = m_form.find(star_array, stars_per_set * (set - 1) + place);
            member && member->visible())
            ++stars;
    m_event_moments.push_back({ .kind = Moment::Kind::StarWon,
        .set = set,
        .star = *star.index() % stars_per_set + 1,
        .stars = stars });
}

bool PlayMoments::face_up(int number) const { return visible(number) && m_faces[size_t(number)]; }

bool PlayMoments::visible(int number) const
{
    // Numbers outside 1 to card_count are not visible, which keeps partner_of and the loops from
    // reading past m_cards.
    const engine::Image* card = number >= 1 && number <= card_count ? m_cards[size_t(number)] : nullptr;
    return card && card->visible();
}

void PlayMoments::event_finished()
{
    // With twenty cards a Deal needs ten or more cards moved in one event; m_first_move_at was set
    // in this event because at least one card moved.
    if (m_moved_cards.count() >= cards_moved_by_a_deal)
        m_event_moments.insert(m_event_moments.begin() + static_cast<std::ptrdiff_t>(m_first_move_at),
            { .kind = Moment::Kind::Deal });
    m_moved_cards.reset();
    if (m_event_moments.empty()) return;
    // The vector is moved out and cleared so that the next event starts from an empty list
    // whatever the move left behind.
    std::vector<Moment> moments = std::move(m_event_moments);
    m_event_moments.clear();
    // A listener may stop listening while it hears.
    auto listeners = m_listeners;
    for (auto& [id, listener] : listeners) listener(moments);
}

} // namespace window
