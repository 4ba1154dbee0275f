// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture the window definition carries: its file format, pixel size and the
// details of its format that the engine's decoder and the artists rely on.
#include <engine/qt/picture_store.h>
#include <game/game_window.h>

#include <QGuiApplication>
#include <QImage>
#include <QSet>

#include "qt_application.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// One picture's file bytes, labelled with what carries it.
struct Carried {
    std::string carrier; // the member, or GameWindow for the background and icon
    QByteArray bytes;
};

// Collects the background, then the icon, then each Image control's picture in control order.
// dynamic_cast skips controls that are not Images.
std::vector<Carried> all_pictures(const game::GameWindow& window)
{
    std::vector<Carried> pictures;
    pictures.push_back({ "GameWindow.background", engine::picture_bytes(*window.background) });
    pictures.push_back({ "GameWindow.icon", engine::picture_bytes(*window.icon) });
    for (auto& control : window.controls())
        if (auto* image = dynamic_cast<const engine::Image*>(control.get()))
            pictures.push_back({ image->member_name(), engine::picture_bytes(*image->picture()) });
    return pictures;
}

// Reads a little-endian 16-bit value. The uint8_t casts stop char bytes from sign-extending: bytes
// 0x10 0x00 give 16.
int u16le(const QByteArray& b, int at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; }
// Reads a big-endian value, the byte order of JPEG segment lengths.
int u16be(const QByteArray& b, int at) { return uint8_t(b[at]) << 8 | uint8_t(b[at + 1]); }

// The JFIF header and the frame type of a JPEG file.
struct JpegFacts {
    bool jfif = false;
    // units stays -1 when no JFIF header was found.
    int major = 0, minor = 0, units = -1, x_density = 0, y_density = 0;
    bool baseline = false, progressive = false;
};

JpegFacts jpeg_facts(const QByteArray& b)
{
    JpegFacts facts;
    // Walking starts after the two start-of-image bytes. Each segment is FF, a marker byte and a
    // big-endian length that counts itself but not the marker, so the next segment starts at at +
    // 2 + length.
    for (int at = 2; at + 4 <= b.size();) {
        // A byte other than FF here means the walk is no longer on a segment, so it stops.
        if (uint8_t(b[at]) != 0xFF) break;
        int marker = uint8_t(b[at + 1]);
        int length = u16be(b, at + 2);
        // An APP0 segment with the JFIF identifier holds the version at bytes 9 and 10, the
        // density units at 11 and the two densities at 12 and 14.
        if (marker == 0xE0 && b.mid(at + 4, 5) == QByteArray("JFIF\0", 5)) {
            facts.jfif = true;
            facts.major = uint8_t(b[at + 9]);
            facts.minor = uint8_t(b[at + 10]);
            facts.units = uint8_t(b[at + 11]);
            facts.x_density = u16be(b, at + 12);
            facts.y_density = u16be(b, at + 14);
        }
        // SOF0 marks a baseline frame and SOF2 a progressive one.
        if (marker == 0xC0) facts.baseline = true;
        if (marker == 0xC2) facts.progressive = true;
        // Past start of scan there are no more length-prefixed segments to walk.
        if (marker == 0xDA) break; // the image data follows
        at += 2 + length;
    }
    return facts;
}

class Pictures : public ::testing::Test {
protected:
    // The Qt application is ensured before any fixture builds its GameWindow.
    static void SetUpTestSuite() { ensure_qt_application(); }

    game::GameWindow window;
};

TEST_F(Pictures, DefinitionCarries158PicturesOf101DistinctFiles)
{
    auto pictures = all_pictures(window);
    // 158 pictures are carried. Pictures whose bytes are identical count once in the set, giving
    // 101 distinct files.
    EXPECT_EQ(pictures.size(), 158u);
    QSet<QByteArray> distinct;
    for (auto& picture : pictures) {
        EXPECT_FALSE(picture.bytes.isEmpty()) << picture.carrier << " carries no file";
        distinct.insert(picture.bytes);
    }
    EXPECT_EQ(distinct.size(), 101);
}

TEST_F(Pictures, EveryJpegIsBaselineJfif101At150DotsPerInch)
{
    int jpegs = 0;
    for (auto& picture : all_pictures(window)) {
        // Files starting with FF D8 FF are JPEGs, and the rest are skipped.
        if (!picture.bytes.startsWith("\xFF\xD8\xFF")) continue;
        ++jpegs;
        JpegFacts facts = jpeg_facts(picture.bytes);
        EXPECT_TRUE(facts.jfif) << picture.carrier;
        // Version 1.01 gives 1 × 100 + 1 = 101.
        EXPECT_EQ(facts.major * 100 + facts.minor, 101) << picture.carrier;
        EXPECT_EQ(facts.units, 1) << picture.carrier << ": density in dots per inch";
        EXPECT_EQ(facts.x_density, 150) << picture.carrier;
        EXPECT_EQ(facts.y_density, 150) << picture.carrier;
        EXPECT_TRUE(facts.baseline && !facts.progressive) << picture.carrier;
    }
    // Of the 158 pictures, 124 are JPEGs.
    EXPECT_EQ(jpegs, 124);
}

TEST_F(Pictures, SizesAndFormatsByControl)
{
    struct Expected {
        const char* format;
        int width, height;
    };
    std::map<std::string, Expected> exact = {
        { "GameWindow.background", { "gif", 960, 720 } },
        { "Image9", { "gif", 100, 105 } },
        { "Image10", { "gif", 100, 105 } },
        { "Image2(0)", { "jpeg", 254, 254 } },
        { "Image3(0)", { "jpeg", 86, 119 } },
        { "Image3(1)", { "jpeg", 104, 142 } },
        { "Image3(2)", { "jpeg", 105, 144 } },
        { "Image3(3)", { "jpeg", 254, 254 } },
        { "Image3(4)", { "jpeg", 104, 142 } },
        { "Image3(5)", { "jpeg", 108, 141 } },
        { "Image3(6)", { "jpeg", 100, 138 } },
        { "Image3(7)", { "jpeg", 104, 142 } },
        { "Image3(8)", { "jpeg", 100, 137 } },
        { "Image3(9)", { "jpeg", 104, 142 } },
    };
    // Image1 members 0 to 20 are 21 card pictures, all 86 × 119 JPEGs.
    for (int k = 0; k <= 20; ++k) exact[engine::member_name("Image1", k)] = { "jpeg", 86, 119 };
    // Image12 members 0 to 29 are 30 small GIFs of 16 × 15.
    for (int k = 0; k <= 29; ++k) exact[engine::member_name("Image12", k)] = { "gif", 16, 15 };
    for (int k = 0; k <= 5; ++k) exact[engine::member_name("Image13", k)] = { "jpeg", 718, 577 };
    exact["Image11"] = { "jpeg", 718, 577 };

    for (auto& picture : all_pictures(window)) {
        // The icon is skipped here; IconHoldsTwo16ColourImages checks it byte by byte.
        if (picture.carrier == "GameWindow.icon") continue;
        // fromData finds the format from the bytes themselves.
        QImage image = QImage::fromData(picture.bytes);
        ASSERT_FALSE(image.isNull()) << picture.carrier << " does not decode";
        if (auto expected = exact.find(picture.carrier); expected != exact.end()) {
            EXPECT_EQ(image.size(), QSize(expected->second.width, expected->second.height))
                << picture.carrier;
            // The format is judged by the file signature, not by what Qt reports.
            bool gif = picture.bytes.startsWith("GIF");
            EXPECT_EQ(gif, std::string(expected->second.format) == "gif") << picture.carrier;
            continue;
        }
        // The face banks: JPEG portraits of 104 to 117 by 141 to 155 pixels.
        EXPECT_TRUE(picture.bytes.startsWith("\xFF\xD8\xFF")) << picture.carrier;
        EXPECT_TRUE(
            image.width() >= 104 && image.width() <= 117 && image.height() >= 141 && image.height() <= 155)
            << picture.carrier << " is " << image.width() << " x " << image.height();
    }
}

TEST_F(Pictures, GifVersionsTransparencyAndColours)
{
    QByteArray background = engine::picture_bytes(*window.background);
    EXPECT_TRUE(background.startsWith("GIF87a"));
    // Byte 10 is the packed field of the logical screen descriptor, and its top bit flags a global
    // colour table.
    EXPECT_EQ(uint8_t(background[10]) & 0x80, 0x80) << "a global colour table";
    // The low three bits n give 2^(n+1) entries. For example, n = 6 gives 128.
    int table = 1 << ((uint8_t(background[10]) & 0x07) + 1);
    // The image descriptor follows the global table directly in a GIF87a file.
    int descriptor = 13 + 3 * table;
    ASSERT_EQ(background[descriptor], ',');
    // Byte 9 of the image descriptor is its packed field, and bit 0x40 flags interlacing.
    EXPECT_EQ(uint8_t(background[descriptor + 9]) & 0x40, 0) << "not interlaced";
    QSet<QRgb> colours;
    QImage decoded = QImage::fromData(background);
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x) colours.insert(decoded.pixel(x, y));
    // Distinct decoded pixel colours are counted, at most 79.
    EXPECT_LE(colours.size(), 79);

    for (engine::Image* image : { &window.Image9(), &window.Image10(), &window.Image12(0) }) {
        std::string member = image->member_name();
        QByteArray bytes = engine::picture_bytes(*image->picture());
        EXPECT_TRUE(bytes.startsWith("GIF89a")) << member;
        // A graphic control extension whose transparency flag is set.
        int extension = bytes.indexOf(QByteArray("\x21\xF9\x04", 3));
        ASSERT_GE(extension, 0) << member;
        // The byte after the block size is the packed field, and its low bit flags a transparent
        // index.
        EXPECT_EQ(uint8_t(bytes[extension + 3]) & 0x01, 1) << member;
        EXPECT_TRUE(QImage::fromData(bytes).hasAlphaChannel()) << member;
    }
}

TEST_F(Pictures, IconHoldsTwo16ColourImages)
{
    QByteArray icon = engine::picture_bytes(*window.icon);
    // The file must hold at least the 6-byte header and two 16-byte directory entries.
    ASSERT_GE(icon.size(), 6 + 2 * 16);
    // The header holds a reserved zero, type 1 for an icon, then the image count, here 2.
    EXPECT_EQ(u16le(icon, 0), 0);
    EXPECT_EQ(u16le(icon, 2), 1) << "an icon, not a cursor";
    ASSERT_EQ(u16le(icon, 4), 2);
    std::set<int> sizes;
    for (int entry = 0; entry < 2; ++entry) {
        int at = 6 + 16 * entry;
        // Each directory entry starts with one-byte width and height.
        int width = uint8_t(icon[at]), height = uint8_t(icon[at + 1]);
        EXPECT_EQ(width, height);
        sizes.insert(width);
        EXPECT_EQ(uint8_t(icon[at + 2]), 16) << "16 colours";
        // The image's 32-bit little-endian offset, at bytes 12 to 15 of the entry, is built from
        // two 16-bit halves.
        int offset = int(uint32_t(u16le(icon, at + 12)) | uint32_t(u16le(icon, at + 14)) << 16);
        ASSERT_LT(offset + 16, icon.size());
        // At that offset, byte 14 of the bitmap header holds the bits per pixel.
        EXPECT_EQ(u16le(icon, offset + 14), 4) << "4 bits a pixel";
    }
    // One entry is 16 × 16 and the other 32 × 32.
    EXPECT_EQ(sizes, (std::set<int> { 16, 32 }));
}

} // namespace
