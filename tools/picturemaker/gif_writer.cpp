// SPDX-License-Identifier: GPL-3.0-or-later
#include "writers.h"

#include <gif_lib.h>

#include <algorithm>
#include <stdexcept>

namespace pm {

namespace {

    // Returns the smallest power of two that is at least `colours`, and never less than 2: 1 gives
    // 2, 79 gives 128, 256 gives 256.
    int palette_size_for(std::size_t colours)
    {
        int size = 2;
        while (std::size_t(size) < colours) size *= 2;
        return size;
    }

    // Turns a giflib failure into an exception that names the step. A null handle reports error
    // code 0.
    void check(int status, GifFileType* gif, const char* step)
    {
        if (status == GIF_ERROR) {
            const int code = gif ? gif->Error : 0;
            throw std::runtime_error(std::string("GIF ") + step + " failed: " + GifErrorString(code));
        }
    }

} // namespace

void write_gif(const IndexedImage& image, const QString& path, bool gif89)
{
    // The palette must hold 1 to 256 colours, and the pixel buffer must hold exactly one index per
    // pixel.
    if (image.palette.empty() || image.palette.size() > 256
        || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
        throw std::runtime_error("bad indexed image for " + path.toStdString());

    // The colour table's size must be a power of two; unused entries repeat
    // the last colour so that the table holds no colour the picture lacks.
    const int table_size = palette_size_for(image.palette.size());
    std::vector<GifColorType> colours(table_size);
    for (int i = 0; i < table_size; ++i) {
        // For example, 80 colours in a 128-entry table: entries 80 to 127 all copy entry 79.
        const QRgb c = image.palette[std::min<std::size_t>(i, image.palette.size() - 1)];
        colours[i] = { GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c)) };
    }

    int error = 0;
    // Passing false opens the file even if it already exists, so an existing file is overwritten.
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif) throw std::runtime_error("cannot open " + path.toStdString() + ": " + GifErrorString(error));
    ColorMapObject* map = GifMakeMapObject(table_size, colours.data());
    try {
        // gif89 chooses between the 89a and 87a version marks written in the header.
        EGifSetGifVersion(gif, gif89);
        // Uses 8-bit colour resolution, background index 0, and the padded table as the global
        // colour map.
        check(EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map), gif, "screen");
        // Transparency needs a graphic control extension, which is written only when the image
        // names a transparent index.
        if (image.transparent_index >= 0) {
            GraphicsControlBlock control {};
            control.DisposalMode = DISPOSAL_UNSPECIFIED;
            control.UserInputFlag = false;
            control.DelayTime = 0;
            control.TransparentColor = image.transparent_index;
            GifByteType extension[4];
            EGifGCBToExtension(&control, extension);
            check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension), gif, "extension");
        }
        // Writes one full-size frame that is not interlaced and has no local map, so it uses the
        // global one.
        check(EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr), gif, "image");
        for (int y = 0; y < image.height; ++y) {
            // The const_cast is needed only because EGifPutLine takes a non-const row pointer.
            auto* row = const_cast<GifPixelType*>(image.pixels.data() + std::size_t(y) * image.width);
            check(EGifPutLine(gif, row, image.width), gif, "line");
        }
    } catch (...) {
        GifFreeMapObject(map);
        EGifCloseFile(gif, &error);
        throw;
    }
    GifFreeMapObject(map);
    // Closing writes the end of the stream, so a failure here is reported as well.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        throw std::runtime_error("cannot finish " + path.toStdString() + ": " + GifErrorString(error));
}

IndexedImage quantise_with_transparency(const QImage& source)
{
    // ARGB32 gives every pixel a 32-bit QRgb that can be read straight from the scan line.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const std::size_t n = std::size_t(w) * std::size_t(h);
    std::vector<GifByteType> red(n), green(n), blue(n), out(n);
    std::vector<bool> opaque(n);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            red[i] = GifByteType(qRed(line[x]));
            green[i] = GifByteType(qGreen(line[x]));
            blue[i] = GifByteType(qBlue(line[x]));
            // A pixel with alpha below 128 becomes transparent; every other pixel counts as fully
            // opaque.
            opaque[i] = qAlpha(line[x]) >= 128;
        }
    }
    // Transparent pixels borrow an opaque colour so they do not take palette room.
    const auto first_opaque = std::find(opaque.begin(), opaque.end(), true);
    // If no pixel is opaque, the colours stay as they are, and every pixel later maps to the
    // transparent entry.
    if (first_opaque != opaque.end()) {
        const std::size_t k = std::size_t(first_opaque - opaque.begin());
        for (std::size_t i = 0; i < n; ++i)
            if (!opaque[i]) {
                red[i] = red[k];
                green[i] = green[k];
                blue[i] = blue[k];
            }
    }
    // Asking for at most 255 colours leaves one slot for the transparent entry, so the palette
    // never exceeds the 256 that write_gif accepts.
    int map_size = 255;
    std::vector<GifColorType> map(256);
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &map_size, red.data(), green.data(), blue.data(),
            out.data(), map.data())
        == GIF_ERROR)
        throw std::runtime_error("colour quantisation failed");

    // Keep only the colours the picture uses, each once, then the transparent entry.
    IndexedImage result;
    result.width = w;
    result.height = h;
    std::vector<int> remap(256, -1);
    result.pixels.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!opaque[i]) continue;
        // Clamps the quantiser's index into the size of the map it returned.
        const int old = std::min<int>(out[i], map_size - 1);
        // Quantiser entries with identical colours share one palette index, so the palette holds
        // each colour once, in order of first use.
        if (remap[std::size_t(old)] < 0) {
            const QRgb colour
                = qRgb(map[std::size_t(old)].Red, map[std::size_t(old)].Green, map[std::size_t(old)].Blue);
            const auto same = std::find(result.palette.begin(), result.palette.end(), colour);
            remap[std::size_t(old)] = int(same - result.palette.begin());
            if (same == result.palette.end()) result.palette.push_back(colour);
        }
        result.pixels[i] = std::uint8_t(remap[std::size_t(old)]);
    }
    // The transparent entry comes right after the used colours. For example, 40 colours take
    // indices 0 to 39 and transparency takes 40, and write_gif pads those 41 entries to a 64-entry
    // table.
    result.transparent_index = int(result.palette.size());
    result.palette.push_back(qRgb(64, 144, 64)); // shown only by a reader that ignores transparency
    for (std::size_t i = 0; i < n; ++i)
        if (!opaque[i]) result.pixels[i] = std::uint8_t(result.transparent_index);
    return result;
}

} // namespace pm
