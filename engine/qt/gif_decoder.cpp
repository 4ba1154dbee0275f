// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/gif_decoder.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine {

namespace {

    // Where read_from stands in the file: giflib hands it back through UserData, and `at` moves
    // forward with each read.
    struct Source {
        const QByteArray& file;
        qsizetype at = 0;
    };

    // Gives giflib up to `wanted` bytes; near the end it gives fewer, and 0 once all of the file
    // is read.
    int read_from(GifFileType* gif, GifByteType* into, int wanted)
    {
        auto* source = static_cast<Source*>(gif->UserData);
        qsizetype count = std::min<qsizetype>(wanted, source->file.size() - source->at);
        std::memcpy(into, source->file.constData() + source->at, size_t(count));
        source->at += count;
        return int(count);
    }

    // Lets unique_ptr close the decoder on every return; the close's error code is ignored.
    struct CloseGif {
        void operator()(GifFileType* gif) const
        {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    };

} // namespace

QImage decode_gif(const QByteArray& file)
{
    Source source { file };
    int error = 0;
    std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&source, read_from, &error));
    // DGifSlurp reads every frame into memory; only the first is drawn.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return {};

    const SavedImage& frame = gif->SavedImages[0];
    const GifImageDesc& place = frame.ImageDesc;
    // A frame's own colour map comes before the screen's; with neither, the indices cannot be
    // mapped to colours.
    const ColorMapObject* colours = place.ColorMap ? place.ColorMap : gif->SColorMap;
    if (!colours || gif->SWidth <= 0 || gif->SHeight <= 0) return {};

    // Used as is when the first frame has no graphics control extension: no transparent colour.
    GraphicsControlBlock control { 0, false, 0, NO_TRANSPARENT_COLOR };
    DGifSavedExtensionToGCB(gif.get(), 0, &control);

    QList<QRgb> table;
    for (int i = 0; i < colours->ColorCount; ++i) {
        const GifColorType& c = colours->Colors[i];
        table.append(i == control.TransparentColor ? qRgba(0, 0, 0, 0) : qRgb(c.Red, c.Green, c.Blue));
    }
    // Pixels of the screen that the image does not cover show the screen's
    // background colour, or nothing where that colour is the transparent one.
    int screen_colour = gif->SBackGroundColor < table.size() ? gif->SBackGroundColor : 0;
    // Example: a 100×100 screen with a 50×50 frame compares 2500 < 10000, so the uncovered pixels
    // get a new, last table entry that is transparent.
    if (control.TransparentColor >= 0 && place.Width * place.Height < gif->SWidth * gif->SHeight) {
        screen_colour = int(table.size());
        table.append(qRgba(0, 0, 0, 0));
    }

    QImage image(gif->SWidth, gif->SHeight, QImage::Format_Indexed8);
    if (image.isNull()) return {};
    image.setColorTable(table);
    image.fill(uint(screen_colour));
    for (int y = 0; y < place.Height; ++y) {
        int row = place.Top + y;
        // Rows and columns off the screen are clipped; `from` skips the frame's columns left of
        // the screen, so a frame at Left -3 starts at its fourth pixel.
        if (row < 0 || row >= image.height()) continue;
        int left = std::max(0, place.Left);
        int right = std::min(image.width(), place.Left + place.Width);
        if (right <= left) continue;
        const GifByteType* from
            = frame.RasterBits + size_t(y) * size_t(place.Width) + size_t(left - place.Left);
        uchar* to = image.scanLine(row) + left;
        // An index past the colour table is drawn as the screen colour.
        for (int x = 0; x < right - left; ++x)
            to[x] = from[x] < table.size() ? from[x] : uchar(screen_colour);
    }
    return image;
}

} // namespace engine
