// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a fixed run of the game's cues through the desktop's sound player, as a
// child's turns would ask for them, and writes when each was asked: for
// bench/sound-under-load, which records the sound server's output meanwhile.
//
//   bench_sound_load SOUNDS_FOLDER ROUNDS > requests.txt
#include <app/sound_player.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using window::Cue;
using window::Language;

// Each round: an Arabic number, an English one 400 ms later that cuts it (the
// child turned the next card), and 1.2 s after that an effect on its own.
struct Step {
    std::chrono::milliseconds at;
    Cue cue;
};

std::vector<Step> round_of(int round)
{
    const Cue::Kind effects[] = { Cue::Kind::Chime, Cue::Kind::Whoosh, Cue::Kind::Shuffle, Cue::Kind::Star };
    return {
        { 0ms, Cue { Cue::Kind::Say, { 1 + round % 10, Language::Arabic } } },
        { 400ms, Cue { Cue::Kind::Say, { 1 + (round + 3) % 10, Language::English } } },
        { 1600ms, Cue { effects[round % 4] } },
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_sound_load SOUNDS_FOLDER ROUNDS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int rounds = std::stoi(argv[2]);
    std::mutex log_mutex;
    std::vector<std::string> unheard;
    app::SoundPlayer player(app::pulse_output("Murvane bench"), [&](const app::MixEntry& entry) {
        if (entry.what != app::MixEntry::What::Unheard) return;
        std::lock_guard lock(log_mutex);
        unheard.push_back(window::cue_file(entry.cue));
    });
    player.start([&] {
        app::SoundPlayer::Bank bank;
        for (const Cue& cue : window::every_cue()) {
            std::ifstream file(folder + "/" + window::cue_file(cue), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            bank[window::cue_file(cue)] = app::decode_wav(bytes, app::SoundPlayer::sample_rate);
        }
        return bank;
    });
    std::this_thread::sleep_for(1s);

    // When each cue was asked, on the system's clock (the recording's start is
    // taken on the same clock), in microseconds.
    const auto wall = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        const auto round_start = start + round * 3600ms;
        for (const Step& step : round_of(round)) {
            std::this_thread::sleep_until(round_start + step.at);
            player.play({ step.cue });
            std::printf("%lld %s %s\n", static_cast<long long>(wall()),
                window::cue_cuts(step.cue) ? "say" : "effect", window::cue_file(step.cue).c_str());
            std::fflush(stdout);
        }
    }
    std::this_thread::sleep_until(start + rounds * 3600ms);
    std::lock_guard lock(log_mutex);
    for (const std::string& file : unheard) std::printf("unheard %s\n", file.c_str());
    return 0;
}
