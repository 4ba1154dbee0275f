// SPDX-License-Identifier: GPL-3.0-or-later
#include "writers.h"

#include <QFile>

#include <limits>
#include <stdexcept>

namespace pm {

// The fixed palette every icon image is written with; nearest_colour matches pixels against it in
// this order.
const std::vector<QRgb>& standard_sixteen_colours()
{
    static const std::vector<QRgb> colours = {
        qRgb(0, 0, 0),
        qRgb(128, 0, 0),
        qRgb(0, 128, 0),
        qRgb(128, 128, 0),
        qRgb(0, 0, 128),
        qRgb(128, 0, 128),
        qRgb(0, 128, 128),
        qRgb(192, 192, 192),
        qRgb(128, 128, 128),
        qRgb(255, 0, 0),
        qRgb(0, 255, 0),
        qRgb(255, 255, 0),
        qRgb(0, 0, 255),
        qRgb(255, 0, 255),
        qRgb(0, 255, 255),
        qRgb(255, 255, 255),
    };
    return colours;
}

namespace {

    // Little-endian writers: put16 writes the low byte first and put32 the low half first, so
    // put32(out, 40) appends 28 00 00 00.
    void put8(QByteArray& out, int v) { out.append(char(v & 0xff)); }
    void put16(QByteArray& out, int v)
    {
        put8(out, v);
        put8(out, v >> 8);
    }
    void put32(QByteArray& out, quint32 v)
    {
        put16(out, int(v & 0xffff));
        put16(out, int(v >> 16));
    }

    int nearest_colour(QRgb c)
    {
        const auto& palette = standard_sixteen_colours();
        int best = 0;
        long best_distance = std::numeric_limits<long>::max();
        for (int i = 0; i < int(palette.size()); ++i) {
            const long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                       db = qBlue(c) - qBlue(palette[i]);
            // Squared distance weighted 3, 4 and 2 for red, green and blue. The strict less-than
            // keeps the lower index on a tie. For example, (200, 200, 200) is 576 from (192, 192,
            // 192) but 27225 from white, so it becomes index 7.
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < best_distance) {
                best_distance = d;
                best = i;
            }
        }
        return best;
    }

    // Rows are padded to a multiple of 4 bytes. A 32 px row takes 16 bytes of 4-bit colour and 4
    // bytes of mask; a 16 px row takes 8 and 4.
    int row_bytes(int bits_per_row) { return ((bits_per_row + 31) / 32) * 4; }

    // One BMP-in-ICO image: header, palette, 4-bit colour rows, 1-bit AND mask,
    // both bottom row first.
    QByteArray encode_image(const QImage& source)
    {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        const int w = image.width(), h = image.height();
        const int colour_row = row_bytes(w * 4), mask_row = row_bytes(w);

        QByteArray out;
        put32(out, 40);
        put32(out, quint32(w));
        put32(out, quint32(h * 2)); // colour rows and mask rows together
        put16(out, 1);
        put16(out, 4);
        put32(out, 0); // uncompressed
        put32(out, quint32((colour_row + mask_row) * h));
        // The resolution and colour-count fields are left zero.
        put32(out, 0);
        put32(out, 0);
        put32(out, 0);
        put32(out, 0);
        // Palette entries are stored as blue, green, red, then a zero byte.
        for (QRgb c : standard_sixteen_colours()) {
            put8(out, qBlue(c));
            put8(out, qGreen(c));
            put8(out, qRed(c));
            put8(out, 0);
        }
        for (int y = h - 1; y >= 0; --y) {
            QByteArray row(colour_row, '\0');
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                // Transparent pixels take index 0 in the colour rows; the mask bit set further
                // down hides them.
                const int index = qAlpha(line[x]) >= 128 ? nearest_colour(line[x]) : 0;
                // Even columns go in the high nibble and odd columns in the low nibble.
                row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
            }
            out.append(row);
        }
        for (int y = h - 1; y >= 0; --y) {
            QByteArray row(mask_row, '\0');
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x]) < 128) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            out.append(row);
        }
        return out;
    }

} // namespace

void write_ico(const std::vector<QImage>& images, const QString& path)
{
    QByteArray out;
    put16(out, 0); // reserved
    put16(out, 1); // icon
    put16(out, int(images.size()));
    std::vector<QByteArray> encoded;
    for (const QImage& image : images) {
        // The directory holds width and height in one byte each, hence the 255 limit.
        if (image.width() > 255 || image.height() > 255) throw std::runtime_error("icon image too large");
        encoded.push_back(encode_image(image));
    }
    // The first image follows the 6-byte header and one 16-byte entry per image. For 32 and 16 px
    // icons the first starts at 38 and is 40 + 64 + 640 = 744 bytes long, so the second starts at
    // 782.
    quint32 offset = quint32(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        put8(out, images[i].width());
        put8(out, images[i].height());
        put8(out, 16); // colours in the palette
        // Reserved byte.
        put8(out, 0);
        put16(out, 1); // planes
        put16(out, 4); // bits a pixel
        put32(out, quint32(encoded[i].size()));
        put32(out, offset);
        offset += quint32(encoded[i].size());
    }
    for (const QByteArray& e : encoded) out.append(e);

    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace pm
