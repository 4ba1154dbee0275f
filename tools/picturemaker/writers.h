// SPDX-License-Identifier: GPL-3.0-or-later
// Encoders for the four picture formats the window carries.
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

namespace pm {

// Baseline JPEG, JFIF 1.01, density 150 dots per inch. Throws on failure.
void write_jpeg(const QImage& image, const QString& path, int quality = 92);

// Sets the JFIF header of encoded JPEG bytes to version 1.01 with a density of
// `dpi` dots per inch, adding the header when the encoder left it out.
void mark_jfif(std::vector<std::uint8_t>& bytes, int dpi);

// An image of palette indexes, one byte a pixel, rows top to bottom.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<QRgb> palette; // at most 256 entries
    int transparent_index = -1; // -1: none
};

// GIF87a (no transparency) or GIF89a with a Graphic Control Extension naming
// the transparent index; never interlaced. Throws on failure.
void write_gif(const IndexedImage& image, const QString& path, bool gif89);

// Reduces an ARGB picture to at most 255 colours with giflib's median cut;
// pixels less than half opaque take the transparent index 255.
IndexedImage quantise_with_transparency(const QImage& image);

// The sixteen colours of the standard 4-bit palette.
const std::vector<QRgb>& standard_sixteen_colours();

// An icon file of 16-colour images (4 bits a pixel, with an AND mask). Each
// image is ARGB; pixels less than half opaque are transparent, the others
// take the nearest colour of the standard palette.
void write_ico(const std::vector<QImage>& images, const QString& path);

} // namespace pm
