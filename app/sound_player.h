// SPDX-License-Identifier: GPL-3.0-or-later
// Plays short sounds on the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service), by file name, on a thread of its own: nothing it does can
// hold up a frame. The connection is opened for a burst of sounds and closed two
// seconds after the last, so that an idle game has no audio wake-ups at all. Without a sound server, or with
// files it cannot read, it stays silent and says nothing: sound is a help to the player, never a condition.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace app {

// A sound's samples: 16-bit signed mono PCM at SoundPlayer::sample_rate.
using Samples = std::vector<int16_t>;

// The samples of a PCM WAV file's bytes, if it is 16-bit mono at `sample_rate`;
// empty otherwise (or if the file is damaged).
Samples decode_wav(const std::string& bytes, int sample_rate);

class SoundPlayer {
public:
    static constexpr int sample_rate = 22050;

    SoundPlayer() = default;
    // Stops the sound playing and waits for the thread to end.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the player's thread, which reads the files (Qt resource paths or
    // file names) and connects to the sound server. Returns at once.
    void start(std::vector<std::string> files, std::string application_name);

    // Queues sounds, by the file names given to start(), to play one after the
    // other. With `cut`, the sound playing and those waiting are dropped first.
    // A name that was not given, or could not be read, is skipped.
    void play(const std::vector<std::string>& files, bool cut);

private:
    void run(std::vector<std::string> files, std::string application_name);
    enum class Next { Sound, Idle, Stop };
    // Waits for the next sound to play; with `time_out`, gives up after a while
    // without one (Idle).
    Next next_sound(const Samples*& sound, bool time_out);
    bool cut_requested();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_queue;
    bool m_cut = false;
    bool m_stopping = false;
    // Written by the thread before it takes anything from the queue.
    std::map<std::string, Samples> m_sounds;
};

} // namespace app
