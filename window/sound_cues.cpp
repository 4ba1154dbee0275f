// SPDX-License-Identifier: GPL-3.0-or-later
#include <window/sound_cues.h>

#include <window/board.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace window {

namespace {

    // Every language other than English maps to "ar".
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

    // "?" is returned only for a kind missing from cue_kinds.
    std::string kind_name(Cue::Kind kind)
    {
        for (auto [known, name] : cue_kinds)
            if (known == kind) return std::string(name);
        return "?";
    }

    // A card shown says the face's own number in the face's own language; the turned card's place
    // on the board plays no part.
    std::optional<Cue> cue_of(const Moment& moment)
    {
        using Kind = Moment::Kind;
        switch (moment.kind) {
        case Kind::CardShown:
            return Cue { Cue::Kind::Say, moment.face };
        case Kind::PairShown:
            return Cue { Cue::Kind::Chime };
        case Kind::PairGone:
            return Cue { Cue::Kind::Whoosh };
        case Kind::Deal:
            return Cue { Cue::Kind::Shuffle };
        case Kind::StarWon:
            // Star3 is chosen by the star's place in the row, not by how many stars the set now
            // shows.
            return Cue { moment.star == stars_per_set ? Cue::Kind::Star3 : Cue::Kind::Star };
        case Kind::RoundFinished:
            return std::nullopt;
        }
        // Reached only for a kind value outside the enumeration.
        return std::nullopt;
    }

} // namespace

std::string cue_text(const Cue& cue)
{
    if (cue.kind != Cue::Kind::Say) return kind_name(cue.kind);
    // Face 4 in Arabic gives "say ar 4"; in cue_file the same cue gives "ar-4.wav".
    return "say " + language_code(cue.spoken.language) + " " + std::to_string(cue.spoken.number);
}

std::string cue_file(const Cue& cue)
{
    if (cue.kind != Cue::Kind::Say) return kind_name(cue.kind) + ".wav";
    return language_code(cue.spoken.language) + "-" + std::to_string(cue.spoken.number) + ".wav";
}

bool cue_cuts(const Cue& cue) { return cue.kind == Cue::Kind::Say; }

// Only a Say stops another Say; every other pairing sounds together.
bool cue_stops(const Cue& starting, const Cue& sounding) { return cue_cuts(starting) && cue_cuts(sounding); }

std::vector<Cue> every_cue()
{
    std::vector<Cue> cues;
    // Twenty Say cues, numbers 1 to 10 in each language, then each non-Say kind once; Say is
    // skipped in cue_kinds because it has no single file.
    for (Language language : { Language::Arabic, Language::English })
        for (int number = 1; number <= 10; ++number) cues.push_back({ Cue::Kind::Say, { number, language } });
    for (auto [kind, name] : cue_kinds)
        if (kind != Cue::Kind::Say) cues.push_back({ kind });
    return cues;
}

std::vector<Cue> cues_of(std::span<const Moment> moments)
{
    std::vector<Cue> cues;
    for (const Moment& moment : moments)
        if (auto cue = cue_of(moment)) cues.push_back(*cue);
    // stable_partition moves Star and Star3 to the front while keeping the order within each part.
    std::stable_partition(cues.begin(), cues.end(),
        [](const Cue& cue) { return cue.kind == Cue::Kind::Star || cue.kind == Cue::Kind::Star3; });
    return cues;
}

SoundCues::SoundCues(PlayMoments& moments, Sink sink)
    : m_moments(moments)
{
    // The sink is moved into the lambda, and an event with no cues never reaches it.
    m_listener = m_moments.listen([sink = std::move(sink)](std::span<const Moment> event) {
        std::vector<Cue> cues = cues_of(event);
        if (!cues.empty()) sink(cues);
    });
}

// The PlayMoments passed in must outlive this object, since the destructor calls back into it.
SoundCues::~SoundCues() { m_moments.stop_listening(m_listener); }

} // namespace window
