#include "sheet.h"

#include "paint.h"

#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace pm {

namespace {

constexpr int kColumns = 8;
constexpr int kCellWidth = 230;
constexpr int kCellHeight = 250;
constexpr int kThumbWidth = 210;
constexpr int kThumbHeight = 190;

// Reads back every image of a file (an icon holds two), as the game will see them.
std::vector<QImage> readBack(const QString& path)
{
    QImageReader reader(path);
    std::vector<QImage> images;
    do {
        QImage image = reader.read();
        if (image.isNull())
            break;
        images.push_back(image);
    } while (reader.jumpToNextImage());
    if (images.empty())
        throw std::runtime_error("cannot read back " + path.toStdString());
    return images;
}

void paintChequer(QPainter& p, const QRect& r)
{
    p.save();
    p.setClipRect(r);
    for (int y = r.top(); y < r.bottom(); y += 8)
        for (int x = r.left(); x < r.right(); x += 8)
            p.fillRect(x, y, 8, 8, ((x - r.left()) / 8 + (y - r.top()) / 8) % 2 ? QColor(200, 200, 200) : Qt::white);
    p.restore();
}

// Small pictures are enlarged by whole steps, pixel for pixel, so their pixels can be judged.
QImage thumbnail(const QImage& image, int width, int height)
{
    if (image.width() * 2 <= width && image.height() * 2 <= height) {
        const int step = std::max(1, std::min(width / image.width(), height / image.height()));
        return image.scaled(image.width() * step, image.height() * step, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void writeContactSheet(const std::vector<Picture>& pictures, const QString& folder, const QString& sheetPath)
{
    const int rows = int((pictures.size() + kColumns - 1) / kColumns);
    QImage sheet = canvas(kColumns * kCellWidth, rows * kCellHeight, QColor(236, 236, 236));
    QPainter p(&sheet);
    smooth(p);
    QFont label = latinBold(12);
    QFont small = latinBold(10);
    small.setBold(false);

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QRect cell(int(i % kColumns) * kCellWidth, int(i / kColumns) * kCellHeight, kCellWidth, kCellHeight);
        const QString path = folder + "/" + pictures[i].file;
        const std::vector<QImage> images = readBack(path);

        const int slotWidth = kThumbWidth / int(images.size());
        QString sizes;
        for (std::size_t j = 0; j < images.size(); ++j) {
            const QImage thumb = thumbnail(images[j], slotWidth - 6, kThumbHeight);
            const QRect box(cell.left() + 10 + int(j) * slotWidth + (slotWidth - thumb.width()) / 2,
                            cell.top() + 6 + (kThumbHeight - thumb.height()) / 2, thumb.width(), thumb.height());
            if (images[j].hasAlphaChannel())
                paintChequer(p, box);
            p.drawImage(box.topLeft(), thumb);
            p.setPen(QColor(120, 120, 120));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(0, 0, -1, -1));
            sizes += QStringLiteral("%1%2x%3").arg(j ? " + " : "").arg(images[j].width()).arg(images[j].height());
        }
        p.setPen(Qt::black);
        p.setFont(label);
        p.drawText(QRect(cell.left() + 4, cell.top() + kThumbHeight + 8, kCellWidth - 8, 18), Qt::AlignCenter,
                   pictures[i].file + "  " + sizes + "  " + QString::number(QFileInfo(path).size()) + " B");
        p.setFont(small);
        p.setPen(QColor(30, 60, 140));
        p.drawText(QRect(cell.left() + 4, cell.top() + kThumbHeight + 26, kCellWidth - 8, 30),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, pictures[i].members);
    }
    p.end();
    if (!sheet.save(sheetPath, "PNG"))
        throw std::runtime_error("cannot write " + sheetPath.toStdString());
}

} // namespace pm
