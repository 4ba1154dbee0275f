// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds: which face says which number, every cue has its file in the one
// format the player reads, each of a sensible length at the common loudness, and
// the WAV reader turns away what it cannot play.
#include <app/sound_cues.h>
#include <app/sound_player.h>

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

TEST(SoundCues, FacesSayTheirNumberInTheLanguageOfTheFace)
{
    struct Case {
        const char* resource;
        std::optional<app::SpokenNumber> expected;
    };
    using app::Language;
    const Case cases[] = {
        { ":/pictures/diamonds-4.jpg", app::SpokenNumber { Language::Arabic, 4 } },
        { ":/pictures/hearts-10.jpg", app::SpokenNumber { Language::Arabic, 10 } },
        { ":/pictures/balls-9.jpg", app::SpokenNumber { Language::Arabic, 9 } },
        { ":/pictures/indic-5.jpg", app::SpokenNumber { Language::Arabic, 5 } },
        { ":/pictures/western-2.jpg", app::SpokenNumber { Language::Arabic, 2 } },
        { ":/pictures/arabic-3.jpg", app::SpokenNumber { Language::Arabic, 3 } },
        { ":/pictures/stars-1.jpg", app::SpokenNumber { Language::Arabic, 1 } },
        { ":/pictures/english-7.jpg", app::SpokenNumber { Language::English, 7 } },
        { "english-1.jpg", app::SpokenNumber { Language::English, 1 } },
        { ":/pictures/back-3.jpg", std::nullopt },
        { ":/pictures/question.jpg", std::nullopt },
        { ":/pictures/star.gif", std::nullopt },
        { ":/pictures/english-11.jpg", std::nullopt },
        { ":/pictures/english-0.jpg", std::nullopt },
        { ":/pictures/english-x.jpg", std::nullopt },
    };
    for (const Case& c : cases) {
        engine::Picture picture { "Image1(1)", c.resource, "" };
        auto face = app::face_of(picture);
        ASSERT_EQ(face.has_value(), c.expected.has_value()) << c.resource;
        if (!face) continue;
        EXPECT_EQ(face->language, c.expected->language) << c.resource;
        EXPECT_EQ(face->number, c.expected->number) << c.resource;
    }
}

TEST(SoundFiles, EveryCueHasAShortFileAtTheCommonLoudness)
{
    constexpr int rate = app::SoundPlayer::sample_rate;
    for (const app::Cue& cue : app::every_cue()) {
        std::string name = app::cue_file(cue);
        std::string bytes = file_bytes(std::string(MURVANE_SOUNDS_DIR) + "/" + name);
        ASSERT_FALSE(bytes.empty()) << name << " is missing";
        app::Samples samples = app::decode_wav(bytes, rate);
        ASSERT_FALSE(samples.empty()) << name << " is not 16-bit mono PCM WAV at " << rate << " Hz";

        double seconds = double(samples.size()) / rate;
        bool spoken = cue.kind == app::Cue::Kind::Say;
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
