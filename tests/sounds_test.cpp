// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds: which face says which number, every cue has its file in the one
// format the player reads, each of a sensible length at the common loudness, and
// the WAV reader turns away what it cannot play.
#include <app/sound_player.h>
#include <game/game_window.h>
#include <window/sound_cues.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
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

TEST(SoundFiles, EveryCueHasAShortFileAtTheCommonLoudness)
{
    constexpr int rate = app::SoundPlayer::sample_rate;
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

        double sum = 0;
        int peak = 0;
        for (int16_t sample : samples) {
            sum += double(sample) * sample;
            peak = std::max(peak, std::abs(int(sample)));
        }
        double rms_db = decibels(std::sqrt(sum / samples.size()) / 32768);
        EXPECT_NEAR(rms_db, -20.0, 0.5) << name << ": loudness";
        EXPECT_LE(decibels(peak / 32768.0), -1.0) << name << ": peak";
    }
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
