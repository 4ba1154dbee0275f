#include <engine/qt/prerendered.h>

#include <QHash>

#include <cstdint>
#include <cstring>

namespace engine::prerendered {

namespace {

    // The pack: "MVP1", then records, each a kind, a key and its payload; pixels
    // start on 16-byte boundaries of the pack, which itself starts on one.
    enum class Kind : uint32_t { Picture = 1, OwnSize = 2, FittedSize = 3, Caption = 4 };
    constexpr char magic[4] = { 'M', 'V', 'P', '1' };

    struct Pixels {
        const unsigned char* data = nullptr;
        int width = 0, height = 0, bytes_per_line = 0;
        QImage::Format format = QImage::Format_Invalid;
        QList<QRgb> colours;
        QPoint offset;
    };

    struct Pack {
        QHash<QString, Pixels> pictures, captions;
        QHash<QString, QSize> own_sizes;
        QHash<QString, int> fitted_sizes;
    };

    Pack& carried()
    {
        static Pack pack;
        return pack;
    }

    QString picture_key(const std::string& resource, QSize size)
    {
        return QString::fromStdString(resource) + QChar('|') + QString::number(size.width()) + QChar('x')
            + QString::number(size.height());
    }

    // Reads the pack's records; stops at the first that does not fit, keeping those before.
    class Reader {
    public:
        Reader(const unsigned char* data, size_t size)
            : m_data(data)
            , m_size(size)
        {
        }
        bool at_end() const { return m_at >= m_size; }
        bool word(int32_t& value) { return take(&value, 4); }
        bool key(QString& key)
        {
            int32_t length = 0;
            if (!word(length) || length < 0 || size_t(length) > m_size - m_at) return false;
            key = QString::fromUtf8(reinterpret_cast<const char*>(m_data + m_at), length);
            m_at += size_t(length);
            return align(4);
        }
        bool pixels(Pixels& pixels)
        {
            int32_t format = 0, colours = 0;
            if (!word(pixels.width) || !word(pixels.height) || !word(format) || !word(pixels.bytes_per_line)
                || !word(colours) || colours < 0 || colours > 256)
                return false;
            pixels.format = QImage::Format(format);
            for (int32_t i = 0; i < colours; ++i) {
                int32_t colour = 0;
                if (!word(colour)) return false;
                pixels.colours.append(QRgb(colour));
            }
            if (!align(16) || pixels.width <= 0 || pixels.height <= 0 || pixels.bytes_per_line <= 0)
                return false;
            size_t bytes = size_t(pixels.bytes_per_line) * size_t(pixels.height);
            if (bytes > m_size - m_at) return false;
            pixels.data = m_data + m_at;
            m_at += bytes;
            return align(4);
        }

    private:
        bool take(void* into, size_t bytes)
        {
            if (bytes > m_size - m_at) return false;
            std::memcpy(into, m_data + m_at, bytes);
            m_at += bytes;
            return true;
        }
        bool align(size_t to)
        {
            m_at = (m_at + to - 1) / to * to;
            return m_at <= m_size;
        }
        const unsigned char* m_data;
        size_t m_size;
        size_t m_at = sizeof magic;
    };

    QImage image_of(const Pixels& pixels)
    {
        if (pixels.format == QImage::Format_Indexed8) {
            // Its colour table is the image's own; the pixels are only ever read.
            QImage image(const_cast<unsigned char*>(pixels.data), pixels.width, pixels.height,
                pixels.bytes_per_line, pixels.format);
            image.setColorTable(pixels.colours);
            return image;
        }
        return QImage(pixels.data, pixels.width, pixels.height, pixels.bytes_per_line, pixels.format);
    }

    // -- Recording.
    struct Recording {
        bool captions = false;
        bool pictures = false;
        QByteArray pack;
        QHash<QString, bool> keys;
    };

    Recording& recording()
    {
        static Recording r;
        return r;
    }

    void put_word(QByteArray& out, int32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }
    void pad(QByteArray& out, int to)
    {
        while (out.size() % to) out.append('\0');
    }

    // False if a record of that kind and key is already made.
    bool put_header(Kind kind, const QString& key)
    {
        Recording& r = recording();
        QString unique = QString::number(int(kind)) + QChar('/') + key;
        if (r.keys.contains(unique)) return false;
        r.keys.insert(unique, true);
        if (r.pack.isEmpty()) r.pack.append(magic, sizeof magic);
        QByteArray utf8 = key.toUtf8();
        put_word(r.pack, int32_t(kind));
        put_word(r.pack, int32_t(utf8.size()));
        r.pack.append(utf8);
        pad(r.pack, 4);
        return true;
    }

    void put_pixels(const QImage& image)
    {
        QByteArray& out = recording().pack;
        put_word(out, image.width());
        put_word(out, image.height());
        put_word(out, int32_t(image.format()));
        put_word(out, int32_t(image.bytesPerLine()));
        put_word(out, int32_t(image.colorTable().size()));
        for (QRgb colour : image.colorTable()) put_word(out, int32_t(colour));
        pad(out, 16);
        for (int y = 0; y < image.height(); ++y)
            out.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.bytesPerLine());
        pad(out, 4);
    }

} // namespace

void use_pack(const unsigned char* data, size_t size)
{
    Pack pack;
    if (data && size >= sizeof magic && std::memcmp(data, magic, sizeof magic) == 0
        && reinterpret_cast<uintptr_t>(data) % 16 == 0) {
        Reader reader(data, size);
        while (!reader.at_end()) {
            int32_t kind = 0;
            QString key;
            if (!reader.word(kind) || !reader.key(key)) break;
            bool read = true;
            switch (Kind(kind)) {
            case Kind::Picture:
            case Kind::Caption: {
                Pixels pixels;
                int32_t dx = 0, dy = 0;
                if (Kind(kind) == Kind::Caption) read = reader.word(dx) && reader.word(dy);
                read = read && reader.pixels(pixels);
                pixels.offset = QPoint(dx, dy);
                if (read) (Kind(kind) == Kind::Picture ? pack.pictures : pack.captions).insert(key, pixels);
                break;
            }
            case Kind::OwnSize: {
                int32_t w = 0, h = 0;
                read = reader.word(w) && reader.word(h);
                if (read) pack.own_sizes.insert(key, QSize(w, h));
                break;
            }
            case Kind::FittedSize: {
                int32_t fitted = 0;
                read = reader.word(fitted);
                if (read) pack.fitted_sizes.insert(key, fitted);
                break;
            }
            default:
                read = false;
            }
            if (!read) break;
        }
    }
    carried() = std::move(pack);
}

std::optional<QImage> picture(const std::string& resource, QSize size)
{
    auto found = carried().pictures.constFind(picture_key(resource, size));
    if (found == carried().pictures.constEnd()) return std::nullopt;
    return image_of(*found);
}

std::optional<QSize> own_size(const std::string& resource)
{
    auto found = carried().own_sizes.constFind(QString::fromStdString(resource));
    if (found == carried().own_sizes.constEnd()) return std::nullopt;
    return *found;
}

std::optional<int> fitted_size(const QString& key)
{
    auto found = carried().fitted_sizes.constFind(key);
    if (found == carried().fitted_sizes.constEnd()) return std::nullopt;
    return *found;
}

std::optional<CaptionLayer> caption(const QString& key)
{
    auto found = carried().captions.constFind(key);
    if (found == carried().captions.constEnd()) return std::nullopt;
    return CaptionLayer { image_of(*found), found->offset };
}

CarriedCount carried_count()
{
    const Pack& pack = carried();
    return { pack.pictures.size(), pack.own_sizes.size(), pack.fitted_sizes.size(), pack.captions.size() };
}

void start_recording()
{
    recording() = Recording {};
    recording().captions = recording().pictures = true;
}
bool recording_captions() { return recording().captions; }
bool recording_pictures() { return recording().pictures; }
void stop_recording_pictures() { recording().pictures = false; }

void record_picture(const std::string& resource, QSize size, const QImage& image)
{
    if (!recording().pictures || image.isNull()) return;
    if (put_header(Kind::Picture, picture_key(resource, size))) put_pixels(image);
}

void record_own_size(const std::string& resource, QSize size)
{
    if (!recording().pictures || !size.isValid()) return;
    if (!put_header(Kind::OwnSize, QString::fromStdString(resource))) return;
    put_word(recording().pack, size.width());
    put_word(recording().pack, size.height());
}

void record_fitted_size(const QString& key, int size)
{
    if (!recording().captions) return;
    if (put_header(Kind::FittedSize, key)) put_word(recording().pack, size);
}

void record_caption(const QString& key, const CaptionLayer& layer)
{
    if (!recording().captions || layer.image.isNull()) return;
    if (!put_header(Kind::Caption, key)) return;
    put_word(recording().pack, layer.offset.x());
    put_word(recording().pack, layer.offset.y());
    put_pixels(layer.image);
}

QByteArray recorded_pack()
{
    QByteArray pack = recording().pack;
    if (pack.isEmpty()) pack.append(magic, sizeof magic);
    return pack;
}

} // namespace engine::prerendered
