// SPDX-License-Identifier: GPL-3.0-or-later
// The story of play: the moments a player sees happen on the board (a card shown,
// a pair shown, a pair gone, a deal, a star won, a round finished), derived once
// from the window's controls and handed to everyone who follows play: the sound
// cues, what a screen reader is told, the page. The rules know nothing of it.
#pragma once

#include <window/definition.h>

#include <engine/form.h>
#include <engine/picture.h>

#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace window {

// What a picture shows when it is a card face (the window definition's face table
// says which pictures are faces); nothing for a card back and any other picture.
std::optional<Face> face_of(const engine::Picture&);

struct Moment {
    enum class Kind {
        CardShown, // a card turned face up while no other card shows a face
        PairShown, // a card turned face up beside another face: the pair shown
        PairGone, // the second card of a pair (N and N ± 10) left the board
        Deal, // the board dealt again: most of its cards moved in one event
        StarWon, // a star came into sight beside its pair set's option
        RoundFinished, // the board's last card left it
    };
    Kind kind;
    int card = 0; // CardShown, PairShown: the card turned, 1 to 20
    Face face { 0, Language::Arabic }; // CardShown, PairShown: what it shows
    int pairs_left = 0; // PairGone: pairs with both cards still on the board
    int set = 0; // StarWon: the pair set, 1 to 10
    int star = 0; // StarWon: the star's place in the set's row, 1 to 3
    int stars = 0; // StarWon: the stars the set shows now, 1 to 3

    bool operator==(const Moment&) const = default;
};

// Listens to a form from construction to destruction and hands the moments of each
// top-level event, once it has run, to every listener, in the order the player sees
// their causes. An event with no moment hands nothing.
class PlayMoments {
public:
    using Listener = std::function<void(std::span<const Moment>)>;
    using ListenerId = int;

    explicit PlayMoments(engine::Form&);
    ~PlayMoments();
    PlayMoments(const PlayMoments&) = delete;
    PlayMoments& operator=(const PlayMoments&) = delete;

    ListenerId listen(Listener);
    void stop_listening(ListenerId);

private:
    void property_changed(engine::Control&, engine::Property);
    void event_finished();
    void card_took_picture(int number);
    void card_visibility_changed(int number);
    void star_visibility_changed(const engine::Control& star);
    bool face_up(int number) const;
    bool visible(int number) const;

    engine::Form& m_form;
    engine::Form::ListenerId m_form_listener = 0;
    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_last_listener = 0;
    // The twenty cards by number (0 unused), found once, and the face each card's
    // picture shows, followed as its picture changes: a click looks at them all.
    std::array<const engine::Image*, 21> m_cards {};
    std::array<std::optional<Face>, 21> m_faces {};
    std::vector<Moment> m_event_moments;
    std::bitset<21> m_moved_cards;
    size_t m_first_move_at = 0;
};

} // namespace window
