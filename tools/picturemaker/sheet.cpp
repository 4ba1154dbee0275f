// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet.h"

#include "paint.h"

#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace pm {

namespace {

    // Each cell is 230 x 250 pixels, so a sheet is 1840 pixels wide; the 210 x 190 thumbnail band
    // leaves room below it for the label line at thumb_height + 8 and the members' text at
    // thumb_height + 26.
    constexpr int columns = 8;
    constexpr int cell_width = 230;
    constexpr int cell_height = 250;
    constexpr int thumb_width = 210;
    constexpr int thumb_height = 190;

    // Reads back every image of a file (an icon holds two), as the game will see them.
    std::vector<QImage> read_back(const QString& path)
    {
        QImageReader reader(path);
        std::vector<QImage> images;
        // Reads until a read yields a null image or there is no next image, so a file that holds
        // two images gives two entries.
        do {
            QImage image = reader.read();
            if (image.isNull()) break;
            images.push_back(image);
        } while (reader.jumpToNextImage());
        // A file that yields no image at all stops the whole sheet with an exception.
        if (images.empty()) throw std::runtime_error("cannot read back " + path.toStdString());
        return images;
    }

    void paint_chequer(QPainter& p, const QRect& r)
    {
        // The clip keeps the last partial square inside the box, and save/restore stops that clip
        // from applying to later drawing.
        p.save();
        p.setClipRect(r);
        // The 8-pixel squares are counted from the box's own corner, so every box starts with a
        // white square.
        for (int y = r.top(); y < r.bottom(); y += 8)
            for (int x = r.left(); x < r.right(); x += 8)
                p.fillRect(x, y, 8, 8,
                    ((x - r.left()) / 8 + (y - r.top()) / 8) % 2 ? QColor(200, 200, 200) : Qt::white);
        p.restore();
    }

    // Small pictures are enlarged by whole steps, pixel for pixel, so their pixels can be judged.
    QImage thumbnail(const QImage& image, int width, int height)
    {
        // With two icon images, each slot is 105 wide and gets width 99, so a 16 x 16 image takes
        // step min(99/16, 190/16) = 6 and becomes 96 x 96.
        if (image.width() * 2 <= width && image.height() * 2 <= height) {
            const int step = std::max(1, std::min(width / image.width(), height / image.height()));
            return image.scaled(
                image.width() * step, image.height() * step, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        return image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

} // namespace

void write_contact_sheet(
    const std::vector<Picture>& pictures, const QString& folder, const QString& sheet_path)
{
    // Rounds up, so 17 pictures give (17 + 7) / 8 = 3 rows.
    const int rows = int((pictures.size() + columns - 1) / columns);
    QImage sheet = canvas(columns * cell_width, rows * cell_height, QColor(236, 236, 236));
    QPainter p(&sheet);
    smooth(p);
    QFont label = latin_bold(12);
    QFont small = latin_bold(10);
    small.setBold(false);

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Cells fill row by row, so picture 9 lands in column 1 of row 1, at (230, 250).
        const QRect cell(
            int(i % columns) * cell_width, int(i / columns) * cell_height, cell_width, cell_height);
        const QString path = folder + "/" + pictures[i].file;
        const std::vector<QImage> images = read_back(path);

        const int slot_width = thumb_width / int(images.size());
        QString sizes;
        for (std::size_t j = 0; j < images.size(); ++j) {
            const QImage thumb = thumbnail(images[j], slot_width - 6, thumb_height);
            // Centres the thumbnail in its slot across and within the 190-pixel band down.
            const QRect box(cell.left() + 10 + int(j) * slot_width + (slot_width - thumb.width()) / 2,
                cell.top() + 6 + (thumb_height - thumb.height()) / 2, thumb.width(), thumb.height());
            // The chequer shows through only where the image has transparent pixels.
            if (images[j].hasAlphaChannel()) paint_chequer(p, box);
            p.drawImage(box.topLeft(), thumb);
            p.setPen(QColor(120, 120, 120));
            p.setBrush(Qt::NoBrush);
            // The outline is shrunk by one pixel so it lies on the thumbnail's last row and
            // column, not outside it.
            p.drawRect(box.adjusted(0, 0, -1, -1));
            // Builds text such as "32x32 + 16x16", with " + " only between entries.
            sizes += QStringLiteral("%1%2x%3")
                         .arg(j ? " + " : "")
                         .arg(images[j].width())
                         .arg(images[j].height());
        }
        p.setPen(Qt::black);
        p.setFont(label);
        p.drawText(QRect(cell.left() + 4, cell.top() + thumb_height + 8, cell_width - 8, 18), Qt::AlignCenter,
            pictures[i].file + "  " + sizes + "  " + QString::number(QFileInfo(path).size()) + " B");
        p.setFont(small);
        p.setPen(QColor(30, 60, 140));
        p.drawText(QRect(cell.left() + 4, cell.top() + thumb_height + 26, cell_width - 8, 30),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, pictures[i].members);
    }
    // The painter must be ended before the image is saved.
    p.end();
    if (!sheet.save(sheet_path, "PNG")) throw std::runtime_error("cannot write " + sheet_path.toStdString());
}

} // namespace pm
