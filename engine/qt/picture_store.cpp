// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/picture_store.h>

#include <engine/qt/gif_decoder.h>
#include <engine/qt/prerendered.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

    // The window's pictures are embedded as Qt resources in one folder; a name that
    // is a path of its own (a test's picture) is read where it says.
    QString embedded_path(const Picture& picture)
    {
        QString name = QString::fromStdString(picture.file);
        return name.startsWith('/') || name.startsWith(':') ? name : QStringLiteral(":/pictures/") + name;
    }

} // namespace

QByteArray picture_bytes(const Picture& picture)
{
    QFile file(embedded_path(picture));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

namespace {

    std::optional<std::string> g_undecodable;

    QImage decode(const Picture& picture, QSize size)
    {
        QImage image;
        QByteArray file = picture_bytes(picture);
        if (file.startsWith("GIF")) {
            // Kept indexed at its own size: the painter expands only what it draws.
            image = decode_gif(file);
            if (!image.isNull() && (!size.isValid() || image.size() == size)) return image;
        } else {
            QBuffer buffer(&file);
            QImageReader reader(&buffer);
            if (size.isValid()) reader.setScaledSize(size);
            image = reader.read();
        }
        if (image.isNull()) {
            if (!g_undecodable) g_undecodable = picture.file;
            return image;
        }
        if (image.size() != size && size.isValid())
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // One of the two formats the raster painter blends fastest.
        QImage::Format fast
            = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        return image.format() == fast ? image : image.convertToFormat(fast);
    }

    // Decoded copies by file and size, most recently used last.
    class DecodedPictures {
    public:
        QImage get(const Picture& picture, QSize size, const prerendered::PaintContext& context)
        {
            Key key { picture.file, size.width(), size.height() };
            // Every repaint asks for each picture it draws: found by hash, not by a walk.
            if (auto found = m_index.find(key); found != m_index.end()) {
                m_entries.splice(m_entries.end(), m_entries, found->second);
                return m_entries.back().second;
            }
            // Carried decoded when the first frame draws it so: read in place, no copy.
            auto carried = prerendered::picture(picture.file, size);
            QImage image = carried ? *carried : decode(picture, size);
            if (!carried && context.live) ++context.live->pictures_decoded;
            if (!carried && context.recording) context.recording->record_picture(picture.file, size, image);
            m_bytes += image.sizeInBytes();
            m_entries.emplace_back(key, image);
            m_index[key] = std::prev(m_entries.end());
            while (m_bytes > m_budget && m_entries.size() > 1) {
                m_bytes -= m_entries.front().second.sizeInBytes();
                m_index.erase(m_entries.front().first);
                m_entries.pop_front();
            }
            return image;
        }

        // A copy kept at `size`, if any, without counting as a use.
        std::optional<QImage> find(const Picture& picture, QSize size) const
        {
            auto found = m_index.find(Key { picture.file, size.width(), size.height() });
            if (found == m_index.end()) return std::nullopt;
            return found->second->second;
        }

        // The picture's own size, read once from its file's header.
        QSize own_size(const Picture& picture, const prerendered::PaintContext& context)
        {
            auto [at, added] = m_own_sizes.try_emplace(picture.file);
            if (!added) return at->second;
            if (auto carried = prerendered::own_size(picture.file)) return at->second = *carried;
            at->second = QImageReader(embedded_path(picture)).size();
            if (context.live) ++context.live->headers_read;
            if (context.recording) context.recording->record_own_size(picture.file, at->second);
            return at->second;
        }

        DecodedPictureCount count() const { return { m_entries.size(), m_bytes }; }

        void reset(qsizetype budget)
        {
            m_entries.clear();
            m_index.clear();
            m_own_sizes.clear();
            m_bytes = 0;
            m_budget = budget;
        }

    private:
        using Key = std::tuple<std::string, int, int>;
        // Enough for the background, a board, a chooser column, the cards and their faces.
        qsizetype m_budget = decoded_pictures_budget;
        struct KeyHash {
            size_t operator()(const Key& key) const
            {
                auto [file, width, height] = key;
                return std::hash<std::string>()(file)
                    ^ (size_t(uint32_t(width)) << 32 | uint32_t(height)) * 0x9E3779B97F4A7C15u;
            }
        };
        std::list<std::pair<Key, QImage>> m_entries;
        std::unordered_map<Key, std::list<std::pair<Key, QImage>>::iterator, KeyHash> m_index;
        std::map<std::string, QSize> m_own_sizes;
        qsizetype m_bytes = 0;
    };

    DecodedPictures& decoded_pictures()
    {
        static DecodedPictures pictures;
        return pictures;
    }

} // namespace

QImage picture_image(const Picture& picture, const prerendered::PaintContext& context)
{
    return decoded_pictures().get(picture, QSize(), context);
}

QImage picture_image(const Picture& picture, QSize device_size, const prerendered::PaintContext& context)
{
    // Every repaint asks again: a copy kept at this very size answers at once.
    if (auto kept = decoded_pictures().find(picture, device_size)) return *kept;
    // Growing a picture in memory would only cost memory: the painter scales it up.
    QSize own = decoded_pictures().own_size(picture, context);
    bool smaller = own.isValid() && device_size.isValid() && device_size.width() <= own.width()
        && device_size.height() <= own.height();
    // Unless it is carried already stretched to that size.
    bool carried = device_size.isValid() && prerendered::has_picture(picture.file, device_size);
    return decoded_pictures().get(picture, smaller || carried ? device_size : QSize(), context);
}

std::vector<std::string> missing_picture_files(const Form& form)
{
    std::vector<std::string> missing;
    // Twenty cards show one back: each file is looked for once.
    std::unordered_map<std::string, bool> checked;
    auto check = [&](const PictureHandle& picture) {
        if (!picture || !checked.emplace(picture->file, true).second) return;
        if (!QFile::exists(embedded_path(*picture))) missing.push_back(picture->file);
    };
    check(form.background);
    check(form.icon);
    for (Image* image : form.controls_of<Image>()) check(image->picture());
    return missing;
}

std::optional<std::string> take_undecodable_picture() { return std::exchange(g_undecodable, std::nullopt); }

DecodedPictureCount decoded_picture_count() { return decoded_pictures().count(); }

void reset_decoded_pictures(qsizetype budget) { decoded_pictures().reset(budget); }

QIcon picture_icon(const Picture& picture)
{
    QIcon icon;
    QImageReader reader(QString::fromStdString(picture.file));
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace engine
