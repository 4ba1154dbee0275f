// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding pictures for the real window: GIF files made here, pixel by pixel, come
// back as the indexed pixels, colours and transparency they were written with; and
// the decoded copies stay within their memory budget, least recently used first out.
#include <engine/qt/gif_decoder.h>
#include <engine/qt/picture_store.h>

#include <QColor>
#include <QTemporaryDir>

#include "qt_application.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One image descriptor's rectangle on the logical screen, with its pixels. make_gif reads them as
// pixels[y * width + x], so the vector must hold at least width × height indexes.
struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<GifPixelType> pixels; // width × height colour indexes, row by row
};

// Output callback that giflib calls with each chunk of encoded bytes. UserData is the QByteArray
// given to EGifOpen, so the whole file builds up in memory. Returning count reports every byte as
// written.
int append_to(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

// A GIF89a file with a four-colour palette: red, green, blue, white; one frame on a
// `screen_width` × `screen_height` screen; `transparent` marks a colour index as
// transparent (-1 for none).
QByteArray make_gif(
    int screen_width, int screen_height, int background, int transparent, const GifFrame& frame)
{
    QByteArray file;
    int error = 0;
    // Passing &file as the user data sends every write through append_to into file.
    GifFileType* gif = EGifOpen(&file, append_to, &error);
    EXPECT_NE(gif, nullptr);
    const GifColorType colours[] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 } };
    ColorMapObject* palette = GifMakeMapObject(4, colours);
    // Selecting GIF89a lets the file carry the graphic control extension that holds the
    // transparent index.
    EGifSetGifVersion(gif, true);
    // The screen takes a colour resolution of 2 bits and the background index. The four-entry
    // palette becomes the global colour table that every frame here uses.
    EXPECT_EQ(EGifPutScreenDesc(gif, screen_width, screen_height, 2, background, palette), GIF_OK);
    if (transparent >= 0) {
        // The fields are disposal, the user-input flag, a delay of 0 and the transparent colour
        // index.
        GraphicsControlBlock control { DISPOSAL_UNSPECIFIED, false, 0, transparent };
        GifByteType extension[4];
        // The block is packed into the four extension bytes. It is written before the image
        // descriptor, which is the image it applies to.
        EGifGCBToExtension(&control, extension);
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension), GIF_OK);
    }
    // The frame is not interlaced and has no local colour map, so its indexes refer to the global
    // palette.
    EXPECT_EQ(
        EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr), GIF_OK);
    // One row buffer is reused. EGifPutLine takes one row per call, and all frame.height rows must
    // be written before the file is closed.
    std::vector<GifPixelType> row(size_t(frame.width));
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) row[size_t(x)] = frame.pixels[size_t(y * frame.width + x)];
        EXPECT_EQ(EGifPutLine(gif, row.data(), frame.width), GIF_OK);
    }
    // Closing writes the remaining data and the trailer into file. The palette is freed only after
    // the close.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(palette);
    return file;
}

TEST(GifDecoder, IndexedPixelsPaletteAndTransparentIndex)
{
    // Every colour once in the first row, the transparent blue among them.
    GifFrame frame { 0, 0, 4, 2, { 0, 1, 2, 3, 3, 2, 1, 0 } };
    // This is a 4 × 2 screen with background index 0 and transparent index 2 (blue), and the frame
    // covers all of it.
    QImage image = engine::decode_gif(make_gif(4, 2, 0, 2, frame));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.size(), QSize(4, 2));
    // Four palette entries come back unchanged. Only a frame that leaves part of the screen
    // uncovered adds a fifth colour, as the next tests show.
    ASSERT_EQ(image.colorCount(), 4) << "the frame covers the screen: no colour is added";
    EXPECT_EQ(image.color(0), qRgb(255, 0, 0));
    EXPECT_EQ(image.color(1), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(image.color(2)), 0) << "the transparent index is fully transparent";
    EXPECT_EQ(image.color(3), qRgb(255, 255, 255));
    // Each decoded index must equal the one written, so the decoder keeps the GIF's own indexes
    // rather than remapping colours.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixelIndex(x, y), frame.pixels[size_t(y * 4 + x)]) << "pixel " << x << ", " << y;
    // The image has an alpha channel because palette entry 2 has alpha 0.
    EXPECT_TRUE(image.hasAlphaChannel());
}

TEST(GifDecoder, WithoutATransparentIndexEveryColourIsOpaque)
{
    GifFrame frame { 0, 0, 2, 2, { 2, 2, 2, 2 } };
    // With -1, no graphic control extension is written at all.
    QImage image = engine::decode_gif(make_gif(2, 2, 0, -1, frame));
    ASSERT_FALSE(image.isNull());
    for (int i = 0; i < image.colorCount(); ++i) EXPECT_EQ(qAlpha(image.color(i)), 255) << "colour " << i;
    // Pixel (1, 1) holds index 2, so it reads back as opaque blue.
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
}

TEST(GifDecoder, TheScreenOutsideTheFrameShowsTheBackgroundOrNothing)
{
    // A 2 × 1 frame at (1, 1) on a 4 × 3 screen whose background colour is white.
    GifFrame frame { 1, 1, 2, 1, { 0, 1 } };

    // There is no transparency here, so uncovered pixels take background index 3, which is white.
    QImage opaque = engine::decode_gif(make_gif(4, 3, 3, -1, frame));
    ASSERT_EQ(opaque.size(), QSize(4, 3));
    EXPECT_EQ(opaque.pixel(0, 0), qRgb(255, 255, 255)) << "uncovered: the background colour";
    EXPECT_EQ(opaque.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(opaque.pixel(2, 1), qRgb(0, 255, 0));
    EXPECT_EQ(opaque.pixel(3, 2), qRgb(255, 255, 255));

    // Transparent index 1 (green) makes the uncovered screen transparent instead of white. A fifth
    // colour is added for it: 4 palette entries + 1 = 5.
    QImage transparent = engine::decode_gif(make_gif(4, 3, 3, 1, frame));
    ASSERT_EQ(transparent.size(), QSize(4, 3));
    EXPECT_EQ(transparent.colorCount(), 5) << "a transparent colour added for the uncovered screen";
    EXPECT_EQ(qAlpha(transparent.pixel(0, 0)), 0) << "uncovered: nothing";
    EXPECT_EQ(qAlpha(transparent.pixel(3, 2)), 0);
    EXPECT_EQ(transparent.pixel(1, 1), qRgb(255, 0, 0));
    // Pixel (2, 1) is the frame's index 1, which is transparent in this file.
    EXPECT_EQ(qAlpha(transparent.pixel(2, 1)), 0) << "the frame's own transparent pixel";
}

TEST(GifDecoder, WhatDoesNotDecodeIsANullImage)
{
    // 20 bytes is less than the 6-byte signature, the 7-byte screen descriptor and the 12 palette
    // bytes together (25). The cut copy therefore ends inside the colour table.
    QByteArray whole = make_gif(4, 2, 0, -1, GifFrame { 0, 0, 4, 2, { 0, 1, 2, 3, 3, 2, 1, 0 } });
    // Empty input and a bare GIF89a signature followed by junk must both give a null image.
    EXPECT_TRUE(engine::decode_gif(QByteArray()).isNull());
    EXPECT_TRUE(engine::decode_gif("GIF89a not a picture").isNull());
    EXPECT_TRUE(engine::decode_gif(whole.left(20)).isNull()) << "cut off before the image";
}

// Decoded copies of PNG files written for the test, each 100 × 100 pixels.
class DecodedPictures : public ::testing::Test {
protected:
    // ensure_qt_application runs once, before the first test of the suite.
    static void SetUpTestSuite() { ensure_qt_application(); }

    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // Resetting after every test keeps one test's copies and budget from carrying into the next.
    void TearDown() override { engine::reset_decoded_pictures(); }

    engine::Picture picture(const QString& name, QColor colour)
    {
        // RGB32 uses 4 bytes a pixel, so one full-size copy is 100 × 100 × 4 = 40000 bytes, the
        // one_copy of the tests.
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(colour);
        QString path = folder.filePath(name + ".png");
        EXPECT_TRUE(image.save(path));
        return engine::Picture { name.toStdString(), path.toStdString(), "" };
    }

    QTemporaryDir folder;
};

TEST_F(DecodedPictures, OneCopyServesEveryDrawAndTheLeastRecentlyUsedLeavesFirst)
{
    engine::Picture red = picture("red", Qt::red), green = picture("green", Qt::green),
                    blue = picture("blue", Qt::blue);
    const qsizetype one_copy = 100 * 100 * 4;
    // The budget is 80000 bytes: red and green fit, and a third copy would bring the total to
    // 120000.
    engine::reset_decoded_pictures(2 * one_copy); // room for two copies, not three

    // A cacheKey names a QImage's data. The same key on a later draw means the stored copy was
    // returned, not decoded again.
    const qint64 red_key = engine::picture_image(red).cacheKey();
    const qint64 green_key = engine::picture_image(green).cacheKey();
    EXPECT_EQ(engine::picture_image(red).cacheKey(), red_key) << "drawn again: the same copy";
    EXPECT_EQ(engine::decoded_picture_count().copies, 2u);
    EXPECT_EQ(engine::decoded_picture_count().bytes, 2 * one_copy);

    // Red was used last, so the third picture pushes green out.
    engine::picture_image(blue);
    // Blue pushes the total over the budget, and green is evicted because red was drawn after it.
    EXPECT_EQ(engine::decoded_picture_count().copies, 2u);
    EXPECT_LE(engine::decoded_picture_count().bytes, 2 * one_copy);
    EXPECT_EQ(engine::picture_image(red).cacheKey(), red_key) << "red stays";
    // Drawing red again made it the most recent. Decoding green anew then evicts blue, so there
    // are still two copies.
    EXPECT_NE(engine::picture_image(green).cacheKey(), green_key) << "green was decoded anew";
    EXPECT_EQ(engine::decoded_picture_count().copies, 2u);
}

TEST_F(DecodedPictures, EachDrawnSizeIsACopyOfItsOwnAndOneCopyStaysWhateverTheBudget)
{
    engine::Picture red = picture("red", Qt::red);
    engine::reset_decoded_pictures();
    // The 50 × 40 copy matches the box exactly and is kept beside any full-size copy.
    QImage small = engine::picture_image(red, QSize(50, 40));
    EXPECT_EQ(small.size(), QSize(50, 40)) << "a smaller box keeps a smaller copy";
    EXPECT_EQ(engine::picture_image(red, QSize(200, 200)).size(), QSize(100, 100)) << "never grown in memory";
    // The two copies are the 50 × 40 one and the 100 × 100 one returned for the 200 × 200 box.
    EXPECT_EQ(engine::decoded_picture_count().copies, 2u);

    // The budget is 1000 bytes, below both the 8000 bytes of the 50 × 40 copy and the 40000 of the
    // full one.
    engine::reset_decoded_pictures(1000); // less than any one copy
    EXPECT_FALSE(engine::picture_image(red).isNull());
    engine::picture_image(red, QSize(50, 40));
    // Of the two sizes drawn, only the newest, 50 × 40, remains.
    EXPECT_EQ(engine::decoded_picture_count().copies, 1u) << "the newest copy is kept even over the budget";
}

} // namespace
