#include "picture_store.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <string>
#include <unordered_map>

namespace engine {

QByteArray picture_bytes(const Picture& picture)
{
    QFile file(QString::fromStdString(picture.resource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

const QImage& picture_image(const Picture& picture)
{
    // Keyed by file: the many controls that show one picture share one decoded copy.
    static std::unordered_map<std::string, QImage> decoded;
    auto found = decoded.find(picture.resource);
    if (found != decoded.end()) return found->second;
    QImage image(QString::fromStdString(picture.resource));
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    return decoded.emplace(picture.resource, std::move(image)).first->second;
}

QIcon picture_icon(const Picture& picture)
{
    QIcon icon;
    QImageReader reader(QString::fromStdString(picture.resource));
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace engine
