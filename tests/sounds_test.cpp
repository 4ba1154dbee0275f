// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds: which face says which number, every cue has its file in the one
// format the player reads, heard at once and cleanly, the numbers the loudest,
// and the WAV reader turns away what it cannot play.
#include <app/sound_player.h>
#include <game/game_window.h>
#include <window/sound_cues.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>

namespace {

std::string file_bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

double decibels(double level) { return 20 * std::log10(level); }

// The faces are known by the window's pictures, not by file names: each bank
// member's picture says its number in the language of its face, a back or any
// other picture is no face.
TEST(SoundCues, FacesSayTheirNumberInTheLanguageOfTheFace)
{
    game::GameWindow window;
    struct Case {
        const char* member;
        int index;
        std::optional<window::Cue> said;
    };
    using window::Cue;
    using window::Language;
    const Case cases[] = {
        { "Image2", 4, Cue { Cue::Kind::Say, { 4, Language::Arabic } } }, // diamonds
        { "Image2", 20, Cue { Cue::Kind::Say, { 10, Language::Arabic } } }, // hearts
        { "Image4", 19, Cue { Cue::Kind::Say, { 9, Language::Arabic } } }, // balls
        { "Image4", 1, Cue { Cue::Kind::Say, { 1, Language::Arabic } } }, // stars
        { "Image5", 2, Cue { Cue::Kind::Say, { 2, Language::Arabic } } }, // Western numeral
        { "Image6", 5, Cue { Cue::Kind::Say, { 5, Language::Arabic } } }, // Arabic-Indic numeral
        { "Image7", 3, Cue { Cue::Kind::Say, { 3, Language::Arabic } } }, // Arabic word
        { "Image8", 7, Cue { Cue::Kind::Say, { 7, Language::English } } }, // English word
        { "Image8", 0, Cue { Cue::Kind::Say, { 1, Language::English } } },
        { "Image3", 2, std::nullopt }, // a card back
        { "Image2", 0, std::nullopt }, // the question mark
        { "Image12", 0, std::nullopt }, // a star
    };
    for (const Case& c : cases) {
        auto* image = dynamic_cast<engine::Image*>(window.find(c.member, c.index));
        ASSERT_TRUE(image && image->picture()) << c.member << "(" << c.index << ")";
        auto face = window::face_of(*image->picture());
        ASSERT_EQ(face.has_value(), c.said.has_value()) << c.member << "(" << c.index << ")";
        if (!face) continue;
        window::Moment shown { .kind = window::Moment::Kind::CardShown, .card = 1, .face = *face };
        EXPECT_EQ(window::cues_of({ &shown, 1 }), std::vector<Cue> { *c.said })
            << c.member << "(" << c.index << ")";
    }
}

// What the test hears in a sound, measured as the sound maker's ./measure does.
namespace hearing {

    constexpr int rate = app::SoundPlayer::sample_rate;
    constexpr double quiet = -60; // dBFS: below this a step or a tail is not heard
    constexpr double onset_below_loudest = 20; // dB: a window this close to the loudest is heard
    constexpr int window = rate / 100; // 10 ms

    double level(int16_t sample) { return decibels(std::abs(sample) / 32768.0); }

    // One stage of a second-order filter (b0 b1 b2, a1 a2, a0 = 1).
    std::vector<double> biquad(const std::vector<double>& x, const std::array<double, 5>& c)
    {
        std::vector<double> y(x.size());
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            y[i] = c[0] * x[i] + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2;
            x2 = x1, x1 = x[i], y2 = y1, y1 = y[i];
        }
        return y;
    }

    // K-weighted loudness (ITU-R BS.1770) over the whole sound, in LUFS: the
    // standard's high shelf and high pass, designed from their analogue prototypes
    // at the sound's rate, then the mean square.
    double loudness(const app::Samples& samples)
    {
        std::vector<double> x(samples.begin(), samples.end());
        for (double& v : x) v /= 32768;
        double k = std::tan(std::numbers::pi * 1681.974450955533 / rate), q = 0.7071752369554196;
        double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1 + k / q + k * k;
        x = biquad(x,
            { (vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0 });
        k = std::tan(std::numbers::pi * 38.13547087602444 / rate), q = 0.5003270373238773;
        a0 = 1 + k / q + k * k;
        x = biquad(x, { 1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0 });
        double sum = 0;
        for (double v : x) sum += v * v;
        return -0.691 + 10 * std::log10(sum / double(x.size()));
    }

    // Seconds to the first 10 ms window whose level is within 20 dB of the loudest
    // window's: when the sound is heard.
    double onset(const app::Samples& samples)
    {
        std::vector<double> levels;
        for (size_t start = 0; start + window <= samples.size(); start += window) {
            double sum = 0;
            for (size_t i = start; i < start + window; ++i) sum += double(samples[i]) * samples[i];
            levels.push_back(10 * std::log10(sum / window / (32768.0 * 32768.0) + 1e-30));
        }
        double loudest = *std::max_element(levels.begin(), levels.end());
        size_t first = 0;
        while (levels[first] < loudest - onset_below_loudest) ++first;
        return double(first * window) / rate;
    }

    // Where a heard sound stops dead, in seconds: a first or last sample above the
    // quiet level (the sound starts or ends on a step), or a sample above it
    // followed by digital silence (1 ms of zeros). Nothing when it fades.
    std::optional<double> abrupt_stop(const app::Samples& samples)
    {
        if (level(samples.front()) > quiet) return 0.0;
        if (level(samples.back()) > quiet) return double(samples.size()) / rate;
        constexpr size_t silence = rate / 1000;
        for (size_t i = 0; i + silence < samples.size(); ++i)
            if (level(samples[i]) > quiet
                && std::all_of(samples.begin() + std::ptrdiff_t(i) + 1,
                    samples.begin() + std::ptrdiff_t(i + 1 + silence), [](int16_t s) { return s == 0; }))
                return double(i + 1) / rate;
        return std::nullopt;
    }

    app::Samples tone(double seconds, double hertz, double dbfs)
    {
        app::Samples samples(size_t(seconds * rate));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(std::lround(
                32767 * std::pow(10, dbfs / 20) * std::sin(2 * std::numbers::pi * hertz * double(i) / rate)));
        return samples;
    }

} // namespace hearing

// The measures themselves, on sounds whose figures are known: BS.1770 reads a
// full-scale 997 Hz tone as -3.01 LUFS and weighs a low hum down and a high hiss up.
TEST(SoundFiles, TheMeasuresReadKnownSounds)
{
    using namespace hearing;
    EXPECT_NEAR(loudness(tone(1, 997, 0)), -3.01, 0.1);
    EXPECT_NEAR(loudness(tone(1, 997, -20)), -23.01, 0.1);
    EXPECT_LT(loudness(tone(1, 60, -20)), -23.01 - 0.5);
    EXPECT_GT(loudness(tone(1, 6000, -20)), -23.01 + 3);

    app::Samples late = tone(0.5, 440, -20);
    std::fill(late.begin(), late.begin() + rate / 10, int16_t(3)); // 100 ms of hiss at -80 dBFS
    EXPECT_NEAR(onset(late), 0.1, 0.011);
    EXPECT_NEAR(onset(tone(0.5, 440, -20)), 0.0, 1e-9);

    struct Case {
        const char* what;
        app::Samples sound;
        std::optional<double> stop;
    };
    app::Samples faded = tone(0.5, 440, -20);
    for (size_t i = 0; i < faded.size(); ++i)
        faded[i] = int16_t(faded[i] * std::min(1.0, std::min(double(i), double(faded.size() - 1 - i)) / 200));
    app::Samples cut = faded;
    std::fill(cut.begin() + rate / 4, cut.end(), int16_t(0));
    app::Samples gap = faded;
    std::fill(gap.begin() + rate / 10, gap.begin() + rate / 5, int16_t(0));
    const Case cases[] = {
        { "faded in and out", faded, std::nullopt },
        { "stops dead at the end", tone(0.5, 440, -20), 0.5 },
        { "cut to silence inside", cut, 0.25 },
        { "a gap of silence", gap, 0.1 },
    };
    for (const Case& c : cases) {
        auto stop = abrupt_stop(c.sound);
        ASSERT_EQ(stop.has_value(), c.stop.has_value()) << c.what;
        if (stop) EXPECT_NEAR(*stop, *c.stop, 0.002) << c.what;
    }
}

// Every cue has its file, in the one format the player reads, of a sensible
// length, heard at once, fading rather than stopping dead, with its peak under
// the ceiling; and the spoken numbers are the loudest sounds of the game, every
// one at least 2 LU (K-weighted) above every other sound.
TEST(SoundFiles, EveryCueIsHeardAtOnceCleanlyAndTheNumbersLead)
{
    constexpr int rate = app::SoundPlayer::sample_rate;
    struct Heard {
        std::string name;
        bool spoken;
        double loudness;
    };
    std::vector<Heard> heard;
    for (const window::Cue& cue : window::every_cue()) {
        std::string name = window::cue_file(cue);
        std::string bytes = file_bytes(std::string(MURVANE_SOUNDS_DIR) + "/" + name);
        ASSERT_FALSE(bytes.empty()) << name << " is missing";
        app::Samples samples = app::decode_wav(bytes, rate);
        ASSERT_FALSE(samples.empty()) << name << " is not 16-bit mono PCM WAV at " << rate << " Hz";

        double seconds = double(samples.size()) / rate;
        bool spoken = cue.kind == window::Cue::Kind::Say;
        EXPECT_GE(seconds, 0.25) << name;
        EXPECT_LE(seconds, spoken ? 1.0 : 1.5) << name;

        EXPECT_LE(hearing::onset(samples), 0.060) << name << ": heard late";
        auto stop = hearing::abrupt_stop(samples);
        EXPECT_FALSE(stop) << name << ": stops dead at " << stop.value_or(0) << " s";
        int peak = 0;
        for (int16_t sample : samples) peak = std::max(peak, std::abs(int(sample)));
        EXPECT_LE(decibels(peak / 32768.0), -1.0) << name << ": peak";
        heard.push_back({ name, spoken, hearing::loudness(samples) });
    }
    // The quietest number against the loudest other sound.
    const Heard* quietest_number = nullptr;
    const Heard* loudest_other = nullptr;
    for (const Heard& sound : heard) {
        const Heard*& extreme = sound.spoken ? quietest_number : loudest_other;
        if (!extreme
            || (sound.spoken ? sound.loudness < extreme->loudness : sound.loudness > extreme->loudness))
            extreme = &sound;
    }
    ASSERT_TRUE(quietest_number && loudest_other);
    EXPECT_GE(quietest_number->loudness - loudest_other->loudness, 2.0)
        << quietest_number->name << " (" << quietest_number->loudness << " LUFS) is not 2 LU louder than "
        << loudest_other->name << " (" << loudest_other->loudness << " LUFS)";
}

// A minimal WAV file: RIFF header, fmt chunk, data chunk with `data_bytes` of zeros.
std::string wav(int format, int channels, int rate, int bits, uint32_t data_bytes, size_t data_present)
{
    auto le = [](uint32_t value, int width) {
        std::string bytes;
        for (int i = 0; i < width; ++i) bytes += char(value >> (8 * i) & 0xFF);
        return bytes;
    };
    std::string fmt = le(format, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * bits / 8, 4)
        + le(channels * bits / 8, 2) + le(bits, 2);
    std::string body
        = "WAVEfmt " + le(16, 4) + fmt + "data" + le(data_bytes, 4) + std::string(data_present, '\0');
    return "RIFF" + le(uint32_t(body.size()), 4) + body;
}

TEST(SoundFiles, TheReaderTakesOnlyWhatThePlayerPlays)
{
    constexpr int rate = app::SoundPlayer::sample_rate;
    EXPECT_EQ(app::decode_wav(wav(1, 1, rate, 16, 8, 8), rate).size(), 4u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case refused[] = {
        { "stereo", wav(1, 2, rate, 16, 8, 8) },
        { "another rate", wav(1, 1, 44100, 16, 8, 8) },
        { "8-bit", wav(1, 1, rate, 8, 8, 8) },
        { "floating point", wav(3, 1, rate, 16, 8, 8) },
        { "data cut short", wav(1, 1, rate, 16, 800, 8) },
        { "no RIFF", "RIFX" + wav(1, 1, rate, 16, 8, 8).substr(4) },
        { "empty", "" },
    };
    for (const Case& c : refused) EXPECT_TRUE(app::decode_wav(c.bytes, rate).empty()) << c.what;
}

} // namespace
