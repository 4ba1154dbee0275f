// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop player's mixer: the sounds of the cues playing, summed into one
// stream by the cue logic's rule of which cue cuts which, with a log of what
// started, was cut and ended. No sound server here: the player feeds it to one.
#pragma once

#include <window/sound_cues.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace app {

// A sound's samples: 16-bit signed mono PCM at the player's rate.
using Samples = std::vector<int16_t>;

// One line of the player's log. `at` is the place in the mixed stream, in samples.
struct MixEntry {
    // Unheard: a cue the player let go, with no server to play it on, or come too late.
    enum class What { Started, Cut, Ended, Unheard };
    What what;
    window::Cue cue;
    int64_t at;

    bool operator==(const MixEntry&) const = default;
};

class SoundMix {
public:
    using Log = std::function<void(const MixEntry&)>;

    // A sound that ended stays `keep_after_end` samples, so that a rewind of the
    // stream by at most that much plays its end again.
    SoundMix(int64_t keep_after_end, Log log = {});

    // Starts a cue's sound at the stream's present place; by window::cue_stops, it
    // cuts what it stops and sounds with the rest.
    void start(const window::Cue&, const Samples&);
    // Cuts every sound.
    void stop_all();
    // The next `count` samples of the stream: every sound sounding, summed and
    // held within 16 bits.
    void render(int16_t* out, size_t count);
    // Takes the stream's place back by `count` samples (at most keep_after_end), for
    // samples written that the server dropped unheard: they are mixed again, with
    // whatever has started since. A sound started in that stretch starts at the new place.
    void rewind(int64_t count);

    // Whether nothing sounds nor is kept for a rewind: the stream may stop.
    bool idle() const { return m_voices.empty(); }
    int64_t position() const { return m_position; }

private:
    struct Voice {
        window::Cue cue;
        const Samples* samples;
        int64_t start; // the stream's place of the sound's first sample
        int64_t end() const { return start + int64_t(samples->size()); }
    };
    void note(MixEntry::What, const window::Cue&, int64_t at);

    int64_t m_keep;
    Log m_log;
    std::vector<Voice> m_voices;
    int64_t m_position = 0;
};

} // namespace app
