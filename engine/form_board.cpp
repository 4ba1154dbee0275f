// SPDX-License-Identifier: GPL-3.0-or-later
// The board's card cursor: the keyboard's way to the cards. F6 moves between the
// window's tab stops and the board; in the board the arrow keys move the cursor to
// the nearest card in their direction, and Space or Enter clicks the card under it.
#include <engine/form.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Form::set_board(BoardLayout board)
{
    m_board = board;
    // The members are found once: the cursor, the places and screen readers ask
    // for them after every event.
    m_board_members.clear();
    for (int index = board.first; index <= board.last; ++index)
        if (Control* card = find(board.name, index)) m_board_members.push_back(card);
}

bool Form::on_board(const Control& control) const
{
    return m_board && control.name() == m_board->name && control.index() && *control.index() >= m_board->first
        && *control.index() <= m_board->last;
}

// The visible cards, in the order of the array.
std::vector<Control*> Form::board_cards() const
{
    std::vector<Control*> cards;
    for (Control* card : m_board_members)
        if (card->visible()) cards.push_back(card);
    return cards;
}

namespace {

    std::pair<float, float> centre_of(const Control& control)
    {
        return { control.left() + control.width() / 2, control.top() + control.height() / 2 };
    }

} // namespace

std::optional<int> Form::board_place(const Control& control) const
{
    if (!on_board(control)) return std::nullopt;
    // Every member counts, shown or not, so that places stay put while cards leave.
    float sign = m_board->reads_right_to_left ? -1.0f : 1.0f;
    auto [x, y] = centre_of(control);
    int place = 1;
    for (Control* other : m_board_members) {
        if (other == &control) continue;
        int index = *other->index();
        auto [ox, oy] = centre_of(*other);
        // A card whose middle is above this one's top comes first; beside it, the one
        // nearer the row's start does.
        bool earlier_row = oy < control.top();
        bool same_row = !earlier_row && oy < control.top() + control.height();
        if (earlier_row || (same_row && (sign * ox < sign * x || (ox == x && index < *control.index()))))
            ++place;
    }
    return place;
}

int Form::board_columns() const
{
    auto first = std::find_if(m_board_members.begin(), m_board_members.end(),
        [&](const Control* card) { return board_place(*card) == 1; });
    if (first == m_board_members.end()) return 1;
    int count = int(std::count_if(m_board_members.begin(), m_board_members.end(), [&](const Control* card) {
        float middle = card->top() + card->height() / 2;
        return middle >= (*first)->top() && middle < (*first)->top() + (*first)->height();
    }));
    return std::max(count, 1);
}

std::optional<std::pair<int, int>> Form::board_cell(const Control& control) const
{
    std::optional<int> place = board_place(control);
    if (!place) return std::nullopt;
    int columns = board_columns();
    return std::pair { (*place - 1) / columns, (*place - 1) % columns };
}

std::vector<Control*> Form::reader_order() const
{
    std::vector<Control*> all;
    for (Control* stop : tab_stops())
        if (shows(*stop)) all.push_back(stop);
    std::vector<std::pair<int, Control*>> cards;
    std::vector<Control*> pictures;
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        Control& control = **it;
        if (control.control_class() != ControlClass::Image || !shows(control)
            || !handles(control, Event::Click))
            continue;
        if (std::optional<int> place = board_place(control))
            cards.push_back({ *place, &control });
        else
            pictures.push_back(&control);
    }
    std::sort(cards.begin(), cards.end());
    for (auto [place, card] : cards) all.push_back(card);
    all.insert(all.end(), pictures.begin(), pictures.end());
    return all;
}

void Form::focus_on(Control& control)
{
    if (!control.visible()) return;
    if (control.takes_focus()) {
        set_focus(&control);
        leave_board();
        leave_chooser();
    } else if (on_chooser(control)) {
        enter_chooser(&control);
    } else if (on_board(control)) {
        enter_board();
        m_cursor_spot = centre_of(control);
        if (m_cursor == &control) return focus_moved();
        put_cursor(&control);
    }
}

void Form::set_chooser(BoardLayout chooser)
{
    m_chooser = chooser;
    m_chooser_members.clear();
    for (int index = chooser.first; index <= chooser.last; ++index)
        if (Control* member = find(chooser.name, index)) m_chooser_members.push_back(member);
}

bool Form::on_chooser(const Control& control) const
{
    return m_chooser && control.name() == m_chooser->name && control.index()
        && *control.index() >= m_chooser->first && *control.index() <= m_chooser->last;
}

// F6 goes round the tab stops, the board and the chooser, in that order.
void Form::next_keyboard_stop()
{
    if (m_in_chooser) return leave_chooser();
    if (m_in_board && m_chooser) return enter_chooser(nullptr);
    toggle_board();
}

// The keyboard moves into the chooser, at `at` or else at the member chosen now (the
// first shown when none is).
void Form::enter_chooser(Control* at)
{
    if (!at) {
        for (Control* member : m_chooser_members)
            if (member->visible() && narration.chosen && narration.chosen(*member).value_or(false))
                at = member;
        for (Control* member : m_chooser_members)
            if (!at && member->visible()) at = member;
    }
    if (m_in_board) {
        m_in_board = false;
        if (m_cursor) invalidate(m_cursor->rect());
    }
    if (!m_in_chooser && m_focus) invalidate(m_focus->rect());
    if (m_in_chooser && m_choice == at) return;
    if (m_choice) invalidate(m_choice->rect());
    m_in_chooser = true;
    m_choice = at;
    if (m_choice) invalidate(m_choice->rect());
    focus_moved();
}

void Form::leave_chooser()
{
    if (!m_in_chooser) return;
    m_in_chooser = false;
    if (m_choice) invalidate(m_choice->rect());
    if (m_focus) invalidate(m_focus->rect());
    focus_moved();
}

// Up and Left go to the previous member shown, Down and Right to the next; past
// either end the cursor stays, and says so as the board's edge does.
void Form::move_choice(Key key)
{
    int step = key == Key::Up || key == Key::Left ? -1 : key == Key::Down || key == Key::Right ? 1 : 0;
    if (!step || !m_choice) return;
    auto at = std::find(m_chooser_members.begin(), m_chooser_members.end(), m_choice);
    if (at == m_chooser_members.end()) return;
    for (auto next = at;;) {
        if (step < 0 && next == m_chooser_members.begin()) return tell_board_edge();
        next += step;
        if (next == m_chooser_members.end()) return tell_board_edge();
        if ((*next)->visible()) return enter_chooser(*next);
    }
}

void Form::toggle_board()
{
    if (m_in_board) return leave_board();
    if (!m_board) return;
    enter_board();
    m_cursor = nullptr;
    settle_cursor();
    if (!m_cursor) focus_moved();
}

// The keyboard moves into the board: the focused control no longer shows its frame.
void Form::enter_board()
{
    if (m_in_board) return;
    if (m_in_chooser) {
        m_in_chooser = false;
        if (m_choice) invalidate(m_choice->rect());
    }
    m_in_board = true;
    if (m_focus) invalidate(m_focus->rect());
}

void Form::leave_board()
{
    if (!m_in_board) return;
    m_in_board = false;
    if (m_cursor) invalidate(m_cursor->rect());
    if (m_focus) invalidate(m_focus->rect());
    focus_moved();
}

void Form::put_cursor(Control* card)
{
    if (card == m_cursor) return;
    if (m_cursor) invalidate(m_cursor->rect());
    m_cursor = card;
    if (m_cursor) {
        m_cursor_spot = centre_of(*m_cursor);
        invalidate(m_cursor->rect());
    }
    focus_moved();
}

// After every event: a cursor whose card left the board, or whose place another card
// now holds after a deal, goes to the card nearest its place; none while the board is empty.
void Form::settle_cursor()
{
    if (!m_in_board) return;
    if (!m_cursor_spot) {
        // The first time a card is there, the cursor starts at the first place of the board.
        std::vector<Control*> cards = board_cards();
        auto first = std::min_element(cards.begin(), cards.end(),
            [this](Control* a, Control* b) { return *board_place(*a) < *board_place(*b); });
        if (first == cards.end()) return;
        m_cursor_spot = centre_of(**first);
    }
    auto [x, y] = *m_cursor_spot;
    Control* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Control* card : board_cards()) {
        auto [cx, cy] = centre_of(*card);
        float distance = std::hypot(cx - x, cy - y);
        // The card already under the cursor keeps it on a tie.
        if (distance < best || (distance == best && card == m_cursor)) best = distance, nearest = card;
    }
    if (nearest == m_cursor) return;
    auto spot = m_cursor_spot;
    put_cursor(nearest);
    m_cursor_spot = spot; // the place stays where it was, for the next deal
}

// The nearest card in the arrow's direction: one in line with the cursor (boxes
// overlapping across the direction) first, else the one with the least distance along
// the direction plus twice the distance across it.
void Form::move_cursor(Key key)
{
    if (!m_cursor) return;
    auto [x, y] = centre_of(*m_cursor);
    const Rect& from = m_cursor->rect();
    Control* best = nullptr;
    std::pair<bool, float> best_score { false, 0 };
    for (Control* card : board_cards()) {
        if (card == m_cursor) continue;
        auto [cx, cy] = centre_of(*card);
        const Rect& to = card->rect();
        float along = 0, across = 0;
        bool in_line = false;
        switch (key) {
        case Key::Left:
            along = x - cx, across = cy - y;
            break;
        case Key::Right:
            along = cx - x, across = cy - y;
            break;
        case Key::Up:
            along = y - cy, across = cx - x;
            break;
        case Key::Down:
            along = cy - y, across = cx - x;
            break;
        default:
            return;
        }
        if (along <= 0) continue;
        if (key == Key::Left || key == Key::Right)
            in_line = to.top < from.top + from.height && from.top < to.top + to.height;
        else
            in_line = to.left < from.left + from.width && from.left < to.left + to.width;
        std::pair<bool, float> score { !in_line, in_line ? along : along + 2 * std::abs(across) };
        if (!best || score < best_score) best = card, best_score = score;
    }
    if (best)
        put_cursor(best);
    else
        tell_board_edge();
}

} // namespace engine
