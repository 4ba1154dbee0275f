// SPDX-License-Identifier: GPL-3.0-or-later
#include "writers.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <cmath>
#include <stdexcept>

namespace pm {

namespace {

    // Goes both into Qt's density and into the APP0 header, so the file records 150 dpi.
    constexpr int jfif_dpi = 150;

    // Writes big-endian, high byte first, as the JFIF fields are stored.
    void put16(std::vector<std::uint8_t>& b, std::size_t at, int v)
    {
        b[at] = std::uint8_t((v >> 8) & 0xff);
        b[at + 1] = std::uint8_t(v & 0xff);
    }

} // namespace

void mark_jfif(std::vector<std::uint8_t>& bytes, int dpi)
{
    // Every JPEG stream starts with the SOI marker FF D8.
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8)
        throw std::runtime_error("not a JPEG stream");
    // An existing APP0 is recognised by its marker right after SOI and by five bytes from offset 6
    // matching "JFIF" with its terminating NUL.
    const bool has_app0 = bytes.size() > 11 && bytes[2] == 0xff && bytes[3] == 0xe0
        && std::equal(bytes.begin() + 6, bytes.begin() + 11, "JFIF");
    if (!has_app0) {
        const std::uint8_t app0[18] = { 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 };
        // The inserted segment has length 16, and the writes below then fill in its fields.
        bytes.insert(bytes.begin() + 2, std::begin(app0), std::end(app0));
    }
    // APP0 layout after the marker: length(2) "JFIF\0"(5) version(2) units(1) X(2) Y(2).
    bytes[11] = 1; // major version
    bytes[12] = 1; // minor version
    bytes[13] = 1; // units: dots per inch
    put16(bytes, 14, dpi);
    put16(bytes, 16, dpi);
}

void write_jpeg(const QImage& image, const QString& path, int quality)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // 150 dpi is about 5906 dots per metre.
    const int dots_per_meter = int(std::lround(jfif_dpi / 0.0254));
    rgb.setDotsPerMeterX(dots_per_meter);
    rgb.setDotsPerMeterY(dots_per_meter);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // Plain sequential encoding, with neither optimised tables nor progressive scans.
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(rgb))
        throw std::runtime_error("JPEG encoding failed: " + writer.errorString().toStdString());

    const QByteArray& data = buffer.data();
    std::vector<std::uint8_t> bytes(data.begin(), data.end());
    // The density is set in the header by hand after encoding, whatever the encoder wrote there.
    mark_jfif(bytes, jfif_dpi);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()))
            != qint64(bytes.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace pm
