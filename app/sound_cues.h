// SPDX-License-Identifier: GPL-3.0-or-later
// The sound cues: what the game asks to hear, decided from what the player can see
// change on the board. The rules know nothing of sound; this listener watches the
// window's controls and names a cue for each thing worth hearing. The game's
// window, the browser and the scenario driver all use this one listener.
#pragma once

#include <engine/form.h>
#include <engine/properties.h>

#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Language { Arabic, English };

// A card face's number and the language it is spoken in: an English word in
// English, every other face (pips, balls, numerals, Arabic words) in Arabic.
struct SpokenNumber {
    Language language;
    int number; // 1..10
};

// The face a picture file shows, or nothing for a card back and any other picture.
std::optional<SpokenNumber> face_of(const engine::Picture&);

struct Cue {
    enum class Kind { Say, Chime, Whoosh, Star, Star3, Shuffle };
    Kind kind;
    SpokenNumber spoken { Language::Arabic, 0 }; // only for Say

    bool operator==(const Cue&) const = default;
};

// "say ar 4", "say en 7", "chime", "whoosh", "star", "star3", "shuffle".
std::string cue_text(const Cue&);
// The sound file that plays the cue: "ar-4.wav", "en-7.wav", "chime.wav", ...
std::string cue_file(const Cue&);
// Every cue the game can ask for, once each (the sound files there must be).
std::vector<Cue> every_cue();

// Listens to a form from construction to destruction (it takes the form's
// property and event hooks) and hands the cues of each top-level event to `sink`,
// in the order the player sees their causes, once the event has run:
// - a card turned face up says its number; the second card of a shown pair
//   chimes instead (a card turned face down is silent);
// - the second card of a pair leaving the board whooshes;
// - a re-deal (most of the cards moving in one event, as Replay, a set choice and
//   a round's end do) shuffles;
// - a star appearing plays star, or star3 for the third star of a set.
class SoundCues {
public:
    using Sink = std::function<void(const std::vector<Cue>&)>;

    SoundCues(engine::Form&, Sink);
    ~SoundCues();
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

private:
    void property_changed(engine::Control&, engine::Property);
    void event_finished();
    void card_took_picture(const engine::Image& card);
    void card_visibility_changed(const engine::Image& card);
    bool other_card_face_up(const engine::Image& card) const;
    const engine::Image* card(int number) const;

    engine::Form& m_form;
    Sink m_sink;
    engine::Form::ListenerId m_listener = 0;
    // The twenty cards by number (0 unused), found once: a click looks at them all.
    std::array<const engine::Image*, 21> m_cards {};
    std::vector<Cue> m_event_cues;
    std::bitset<21> m_moved_cards;
    size_t m_first_move_at = 0;
};

} // namespace app
