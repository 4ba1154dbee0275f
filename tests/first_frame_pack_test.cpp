// SPDX-License-Identifier: GPL-3.0-or-later
// The first frame the build drew and the programs carry (app/first_frame_pack,
// engine/qt/prerendered): it draws the window as live drawing does, serves only what
// it carries, and a damaged pack carries nothing rather than something wrong.
#include <app/first_frame_pack.h>
#include <engine/control_cast.h>
#include <engine/qt/form_painter.h>
#include <engine/qt/picture_store.h>
#include <engine/qt/prerendered.h>
#include <game/game_window.h>

#include "shown_game_window.h"

#include <engine/properties.h>

#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The largest difference of any colour channel of any pixel; -1 if the sizes differ.
int largest_difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
        }
    return largest;
}

// A copy of some bytes on the 64-byte boundary a pack is read from.
struct AlignedBytes {
    std::unique_ptr<unsigned char, decltype(&std::free)> data { nullptr, &std::free };
    size_t size = 0;
    explicit AlignedBytes(const std::vector<unsigned char>& bytes)
        : data(static_cast<unsigned char*>(std::aligned_alloc(64, (bytes.size() + 64) / 64 * 64)), &std::free)
        , size(bytes.size())
    {
        if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
    }
};

int32_t word_at(const std::vector<unsigned char>& pack, size_t at)
{
    int32_t word = 0;
    std::memcpy(&word, pack.data() + at, 4);
    return word;
}

// Where the first caption's format word lies in a pack: its index read record by
// record (a kind, a key's length and the key padded to a word, then the payload).
size_t first_caption_format(const std::vector<unsigned char>& pack)
{
    size_t at = 16; // the magic, where the pixels start and the digest
    const size_t end = size_t(word_at(pack, 4));
    while (at < end) {
        int32_t kind = word_at(pack, at);
        size_t key = size_t(word_at(pack, at + 4));
        at += 8 + (key + 3) / 4 * 4;
        auto past_pixels
            = [&](size_t pixels) { return pixels + 4 * (6 + size_t(word_at(pack, pixels + 16))); };
        switch (kind) {
        case 1:
            at = past_pixels(at);
            break; // a picture
        case 2:
            at += 8;
            break; // an own size
        case 3:
            at += 4;
            break; // a fitted size
        case 4:
            return at + 8 + 8; // a caption: its offset, then its width and height
        default:
            return 0;
        }
    }
    return 0;
}

// Where the pack's pixels start: the word after its magic.
size_t pixels_start(const std::vector<unsigned char>& pack)
{
    int32_t start = 0;
    std::memcpy(&start, pack.data() + 4, 4);
    return size_t(start);
}

// The pack sealed again after a change, as the build would have sealed it.
std::vector<unsigned char> sealed(std::vector<unsigned char> pack)
{
    std::memset(pack.data() + 8, 0, 8);
    uint64_t digest = engine::prerendered::pack_digest(pack.data(), pack.size());
    std::memcpy(pack.data() + 8, &digest, 8);
    return pack;
}

class FirstFramePack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensure_qt_application(); }
    void SetUp() override { window.load(clock); }
    void TearDown() override { engine::prerendered::use_pack(nullptr, 0); }

    // The window drawn live and drawn with the carried pack, each from no decoded copies.
    std::pair<QImage, QImage> live_and_carried(qreal ratio)
    {
        engine::prerendered::use_pack(nullptr, 0);
        engine::reset_decoded_pictures();
        QImage live = engine::render_form(window, ratio);
        app::use_first_frame_pack();
        engine::reset_decoded_pictures();
        QImage carried = engine::render_form(window, ratio);
        return { live, carried };
    }

    game::GameWindow window;
    engine::VirtualClock clock { window };
};

TEST_F(FirstFramePack, CarriesTheFirstFramesPicturesAndCaptions)
{
    app::use_first_frame_pack();
    auto count = engine::prerendered::carried_count();
    EXPECT_GE(count.pictures, 3); // the background, the theme picture, the card back
    EXPECT_GE(count.captions, 12); // ten options, Replay and Exit
    EXPECT_GE(count.fitted_sizes, 12);
}

// The carried first frame is the whole first frame: drawn from a fresh start, as the
// game starts, it shapes no caption, measures none and decodes no picture. Drawn so
// without the pack, the same frame does all of that live: a key the painter stops
// finding (a rounding changed) fails here rather than slowing the start unseen.
// At ratio 2 the pack carries the captions but not the pictures (they would make it
// five times as large): those are decoded live at the sizes they are drawn at.
TEST_F(FirstFramePack, FirstFrameDoesNothingLive)
{
    auto live_work = [this](qreal ratio) {
        engine::reset_decoded_pictures();
        engine::forget_fitted_sizes();
        engine::prerendered::LiveWork live;
        engine::render_form(window, ratio, { .live = &live });
        return live;
    };
    for (qreal ratio : { 1.0, 2.0 }) {
        engine::prerendered::use_pack(nullptr, 0);
        auto without = live_work(ratio);
        EXPECT_GE(without.captions_drawn, 12) << "ratio " << ratio; // ten options, Replay and Exit
        EXPECT_GE(without.sizes_measured, 12) << "ratio " << ratio;
        EXPECT_GE(without.pictures_decoded, 3)
            << "ratio " << ratio; // the background, the theme, the card back

        app::use_first_frame_pack();
        auto with = live_work(ratio);
        EXPECT_EQ(with.captions_drawn, 0) << "ratio " << ratio;
        EXPECT_EQ(with.sizes_measured, 0) << "ratio " << ratio;
        if (ratio == 1) EXPECT_EQ(with.pictures_decoded, 0);
        EXPECT_EQ(with.headers_read, 0) << "ratio " << ratio;
    }
}

// Captions drawn from carried pixels differ from live ones only by the rounding of
// blending them in two steps; pictures not at all.
TEST_F(FirstFramePack, DrawsAsLiveDrawingDoes)
{
    for (qreal ratio : { 1.0, 1.5, 2.0 }) {
        auto [live, carried] = live_and_carried(ratio);
        EXPECT_LE(largest_difference(live, carried), 2) << "ratio " << ratio;
    }
    window.click(window.member("Command4", 2)); // another colour theme
    auto [live, carried] = live_and_carried(1.0);
    EXPECT_LE(largest_difference(live, carried), 2);
}

// A caption set at run time is not in the pack: it is drawn live, exactly.
TEST_F(FirstFramePack, DrawsCaptionsItDoesNotCarryLive)
{
    window.run_as_event([this] {
        engine::control_cast<engine::OptionButton>(window.single("Option1")).set_caption("Set caption");
    });
    auto [live, carried] = live_and_carried(1.0);
    QRect option = engine::to_pixels(window.single("Option1").rect()).toAlignedRect();
    EXPECT_EQ(largest_difference(live.copy(option), carried.copy(option)), 0);
}

// A pack cut short keeps the records before the cut; a wrong header keeps none.
// Either way the window draws as it does live.
TEST_F(FirstFramePack, DamagedPackCarriesNothingWrong)
{
    auto pack = app::first_frame_pack();
    std::vector<unsigned char> whole(pack.begin(), pack.end());
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool keeps_nothing = false; // no record of it can be read (else: not the changed caption)
    };
    auto changed = [&](size_t at, uint8_t by) {
        std::vector<unsigned char> bytes = whole;
        bytes.at(at) ^= by;
        return bytes;
    };
    size_t format = first_caption_format(whole);
    ASSERT_GT(format, 0u) << "the pack carries a caption";
    auto format_set = [&](int32_t value) {
        std::vector<unsigned char> bytes = whole;
        std::memcpy(bytes.data() + format, &value, 4);
        return bytes;
    };
    const Case cases[] = {
        { "empty", {}, true },
        { "header alone", { whole.begin(), whole.begin() + 4 }, true },
        { "cut in its first record", { whole.begin(), whole.begin() + 10 }, true },
        { "cut in half", { whole.begin(), whole.begin() + whole.size() / 2 }, true },
        { "cut one byte short", { whole.begin(), whole.end() - 1 }, true },
        { "wrong header", changed(0, 'X' ^ 'M'), true },
        { "where the pixels start changed", changed(4, 0x40), true },
        { "its digest changed", changed(8, 1), true },
        { "a caption's format one more", changed(format, 1), true },
        { "a caption's format out of range", format_set(1000), true },
        { "a caption's format negative", format_set(-1), true },
        { "a byte of the index changed", changed(format + 24, 0x80), true },
        // Pixels are checked as they are first drawn, the large pictures' once the
        // first frame shows: either way a damaged record drops the whole pack.
        { "a byte of the pixels changed", changed(whole.size() / 2, 0x01), true },
        { "its last byte changed", changed(whole.size() - 1, 0x10), true },
        { "the pixels changed throughout",
            [&] {
                auto bytes = whole;
                for (size_t at = pixels_start(whole); at < bytes.size(); at += 4096) bytes[at] ^= 0x01;
                return bytes;
            }(),
            true },
        { "a byte added",
            [&] {
                auto bytes = whole;
                bytes.push_back(0);
                return bytes;
            }(),
            true },
        // Sealed again: the digest matches, and the reader's own checks hold.
        { "a caption's format out of range, sealed", sealed(format_set(1000)) },
        { "a caption's format negative, sealed", sealed(format_set(-7)) },
        { "a caption's format invalid, sealed", sealed(format_set(0)) },
        { "a caption's lines too short for its format, sealed", sealed([&] {
             auto bytes = whole;
             int32_t too_short = 1;
             std::memcpy(bytes.data() + format + 4, &too_short, 4);
             return bytes;
         }()) },
    };
    app::use_first_frame_pack();
    const auto all = engine::prerendered::carried_count();
    engine::prerendered::use_pack(nullptr, 0);
    engine::reset_decoded_pictures();
    QImage live = engine::render_form(window);
    for (const Case& c : cases) {
        AlignedBytes bytes(c.bytes);
        engine::prerendered::use_pack(bytes.data.get(), bytes.size);
        engine::reset_decoded_pictures();
        // The first frame draws the large pictures before they are checked, as the
        // game does; the check that follows it leaves nothing damaged to draw.
        engine::render_form(window);
        engine::prerendered::check_the_rest();
        engine::reset_decoded_pictures();
        EXPECT_LE(largest_difference(live, engine::render_form(window)), 2) << c.what;
        auto count = engine::prerendered::carried_count();
        if (c.keeps_nothing) {
            EXPECT_EQ(count.pictures + count.captions + count.fitted_sizes + count.own_sizes, 0) << c.what;
        } else {
            EXPECT_LT(count.captions, all.captions) << c.what << ": the caption is not carried";
        }
    }
}

// The real window repaints only what changed, draws nothing under opaque pictures
// and, unscaled, no margin round a changed box: what it shows after a game's worth
// of changes is what drawing it whole shows.
class RepaintedWindow : public ShownGameWindow<> {
protected:
    static void SetUpTestSuite()
    {
        ShownGameWindow<>::SetUpTestSuite();
        app::use_first_frame_pack();
    }
    static void TearDownTestSuite() { engine::prerendered::use_pack(nullptr, 0); }

    // What the window shows: the offscreen screen's copy of its backing store.
    QImage shown()
    {
        return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(RepaintedWindow, ShowsWhatDrawingItWholeShows)
{
    ASSERT_EQ(view.size(), engine::client_size(window)) << "unscaled";
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "a card turned", [&] { click(window.Image1(3)); } },
        { "its partner turned", [&] { click(window.Image1(13)); } },
        { "a third card", [&] { click(window.Image1(7)); } },
        { "another set", [&] { click(window.single("Option4")); } },
        { "another theme", [&] { click(window.member("Command4", 3)); } },
        { "a re-deal",
            [&] {
                window.run_as_event([&] {
                    engine::write_property(window.single("Command7"), engine::Property::Value, true);
                });
            } },
    };
    for (const auto& [what, change] : changes) {
        change();
        QApplication::processEvents(); // the repaint it asked for
        EXPECT_EQ(largest_difference(shown(), engine::render_form(window)), 0) << "after " << what;
    }
}

} // namespace
