// SPDX-License-Identifier: GPL-3.0-or-later
// The sound cues: what the game asks to hear of each moment of play. The rules know
// nothing of sound; this listener of the play moments names a cue for each thing
// worth hearing. The game's window, the browser and the scenario driver all use it.
#pragma once

#include <window/play_moments.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace window {

struct Cue {
    enum class Kind { Say, Chime, Whoosh, Star, Star3, Shuffle };
    Kind kind;
    Face spoken { 0, Language::Arabic }; // only for Say

    bool operator==(const Cue&) const = default;
};

// "say ar 4", "say en 7", "chime", "whoosh", "star", "star3", "shuffle".
std::string cue_text(const Cue&);
// The sound file that plays the cue: "ar-4.wav", "en-7.wav", "chime.wav", ...
std::string cue_file(const Cue&);
// How cues sound together, the one rule of every player (the window's and the
// page's). Every cue of an event starts at once, when the event's cues arrive, so
// that each sound comes with what the child sees; they mix. A number said cuts a
// number still being said, so that the child hears the card just turned, and
// nothing else: the chime, the whoosh, the shuffle and the fanfares run to their
// end under whatever comes next, and a number is never cut by them.
//
// Whether the cue is a number said, which cuts a number still being said (the
// page's "say"); any other cue overlays what sounds (the page's "effect").
bool cue_cuts(const Cue&);
// Whether `starting` stops `sounding` when it starts; when not, both sound together.
bool cue_stops(const Cue& starting, const Cue& sounding);
// Every cue the game can ask for, once each (the sound files there must be).
std::vector<Cue> every_cue();

// The cues of one event's moments, the reward first and the rest in the moments'
// order:
// - a star won plays star, or star3 for the third star of a set's row; at a round's
//   end it comes before the last pair's whoosh and the deal's shuffle: the fanfare
//   starts as the star appears, the first thing a player sets going;
// - a card shown says its number (English words in English, every other face in
//   Arabic); a pair shown chimes;
// - a pair gone whooshes;
// - a deal (Replay, a set choice, a round's end) shuffles.
// A round finished has no sound of its own: its last pair whooshes.
std::vector<Cue> cues_of(std::span<const Moment>);

// Listens to the moments of play from construction to destruction and hands the
// cues of each event that has any to `sink`.
class SoundCues {
public:
    using Sink = std::function<void(const std::vector<Cue>&)>;

    SoundCues(PlayMoments&, Sink);
    ~SoundCues();
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

private:
    PlayMoments& m_moments;
    PlayMoments::ListenerId m_listener = 0;
};

} // namespace window
