// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the game's cues on the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service), mixed into one stream on a thread of its own: nothing it
// does can hold up a frame, nor the game's exit. The connection is opened for a
// burst of sounds and closed two seconds after the last, so that an idle game has
// no audio wake-ups at all; a connection that fails, or is lost, is tried again at
// a later cue. Without a sound server, or with files it cannot read, it stays
// silent and says nothing: sound is a help to the player, never a condition.
#pragma once

#include <app/sound_mix.h>
#include <window/sound_cues.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app {

// The samples of a PCM WAV file's bytes, if it is 16-bit mono at `sample_rate`;
// empty otherwise (or if the file is damaged).
Samples decode_wav(const std::string& bytes, int sample_rate);

// Where the mixed stream goes: the sound server, or a test's stand-in. Used on the
// player's thread only; any call may block as long as the server makes it.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Connects; false when the server cannot be reached.
    virtual bool open() = 0;
    // Hands samples to the server, waiting while its buffer is full; false when
    // the connection is lost.
    virtual bool write(const int16_t*, size_t count) = 0;
    // How many samples written are not heard yet.
    virtual int64_t unheard() = 0;
    // Drops whatever the server holds unheard.
    virtual void flush() = 0;
    virtual void close() = 0;
};

// The desktop's sound server through PulseAudio's simple API, loaded when first
// opened.
std::unique_ptr<SoundOutput> pulse_output(std::string application_name);

class SoundPlayer {
public:
    static constexpr int sample_rate = 22050;
    // Each cue's samples, by window::cue_file.
    using Bank = std::map<std::string, Samples>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit SoundPlayer(std::unique_ptr<SoundOutput> output, SoundMix::Log log = {},
        Clock clock = std::chrono::steady_clock::now);
    // Stops the sound and ends the thread, waiting for it at most a few
    // milliseconds: a thread held by a server that does not answer is left to end
    // with the process (it keeps what it uses).
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the player's thread, which runs `load` for the sounds and then waits
    // for cues; it reaches the server at the first cue. Returns at once.
    void start(std::function<Bank()> load);

    // Plays an event's cues, all at once, mixed with what still sounds by the cue
    // logic's rule (window::cue_stops). A cue without samples is skipped.
    void play(const std::vector<window::Cue>&);
    // Stops every sound at once.
    void silence();

    // Whether the thread has ended, for a test.
    bool ended() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace app
