// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/prerendered.h>

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine::prerendered {

namespace {

    // The pack: "MVP4", where its pixels start, the digest of the pack's size, its
    // header and its index (as pack_digest makes it), then an index of records, each
    // a kind, a key and its payload, where a picture's or caption's payload names
    // where its pixels lie and their own digest; then the pixels, each on a 16-byte
    // boundary of the pack (which itself starts on one). A pack whose index does
    // not match its digest carries nothing; the pixels are checked as they are
    // first used, but for the large pictures, checked once the first frame shows
    // (checking them all at start would make the whole pack resident), and a record
    // whose pixels do not match its digest drops the whole pack from then on. A wrong word could make any
    // pixel or format, and drawing from it could read anywhere.
    enum class Kind : uint32_t { Picture = 1, OwnSize = 2, FittedSize = 3, Caption = 4 };
    constexpr char magic[4] = { 'M', 'V', 'P', '4' };
    // Where the digest lies: after the magic and the pixels' start.
    constexpr size_t digest_at = sizeof magic + 4;
    constexpr size_t header_size = digest_at + 8;

    struct Pixels {
        const unsigned char* data = nullptr;
        int width = 0, height = 0, bytes_per_line = 0;
        QImage::Format format = QImage::Format_Invalid;
        QList<QRgb> colours;
        QPoint offset;
        uint64_t digest = 0;
        mutable bool checked = false; // its bytes found to match its digest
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

    QString picture_key(const std::string& file, QSize size)
    {
        return QString::fromStdString(file) + QChar('|') + QString::number(size.width()) + QChar('x')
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
        bool pixels(Pixels& pixels, size_t pixels_start, size_t whole_size)
        {
            int32_t format = 0, colours = 0, offset = 0;
            if (!word(pixels.width) || !word(pixels.height) || !word(format) || !word(pixels.bytes_per_line)
                || !word(colours) || colours < 0 || colours > 256 || format <= QImage::Format_Invalid
                || format >= QImage::NImageFormats)
                return false;
            pixels.format = QImage::Format(format);
            for (int32_t i = 0; i < colours; ++i) {
                int32_t colour = 0;
                if (!word(colour)) return false;
                pixels.colours.append(QRgb(colour));
            }
            if (!word(offset) || !take(&pixels.digest, 8) || offset < 0 || pixels.width <= 0
                || pixels.height <= 0 || pixels.bytes_per_line <= 0
                || (int64_t(pixels.width) * QImage::toPixelFormat(pixels.format).bitsPerPixel() + 7) / 8
                    > pixels.bytes_per_line)
                return false;
            size_t at = pixels_start + size_t(offset);
            size_t bytes = size_t(pixels.bytes_per_line) * size_t(pixels.height);
            if (at % 16 != 0 || at > whole_size || bytes > whole_size - at) return false;
            pixels.data = m_data + at;
            return true;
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
        size_t m_at = header_size;
    };

    // Where the pixels start; the index ends there.
    constexpr size_t pixels_alignment = 64;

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

    void put_word(QByteArray& out, int32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }

    // FNV-1a's step on 64-bit words, in four lanes so that the multiplications
    // overlap; each step is one to one in its lane, so one damaged word always
    // changes the digest. `length` starts it, so that a cut or a longer pack differs
    // too; the word at `skip` (the digest's own place) is read as zeros.
    uint64_t digest_of(const unsigned char* data, size_t size, uint64_t length, size_t skip)
    {
        constexpr uint64_t prime = 0x100000001b3;
        uint64_t lanes[4]
            = { 0xcbf29ce484222325, 0x84222325cbf29ce4, 0x9ce484222325cbf2, 0x2325cbf29ce48422 };
        auto word_at = [&](size_t at) {
            uint64_t word = 0;
            if (at != skip) std::memcpy(&word, data + at, std::min<size_t>(8, size - at));
            return word;
        };
        size_t at = 0;
        for (; at + 32 <= size; at += 32)
            for (int lane = 0; lane < 4; ++lane)
                lanes[lane] = (lanes[lane] ^ word_at(at + 8 * size_t(lane))) * prime;
        for (int lane = 0; at < size; at += 8, ++lane) lanes[lane] = (lanes[lane] ^ word_at(at)) * prime;
        uint64_t digest = length;
        for (uint64_t lane : lanes) {
            digest = (digest ^ lane) * prime;
            digest ^= digest >> 29;
        }
        return digest;
    }

    uint64_t pixels_digest(const unsigned char* data, size_t size)
    {
        return digest_of(data, size, size, SIZE_MAX);
    }
    void pad(QByteArray& out, int to)
    {
        while (out.size() % to) out.append('\0');
    }

} // namespace

uint64_t pack_digest(const unsigned char* data, size_t size)
{
    // The header and the index, up to where the pixels start, and the pack's size.
    static_assert(digest_at % 8 == 0, "the digest is one word of the pack");
    int32_t pixels_start = 0;
    if (size >= header_size) std::memcpy(&pixels_start, data + sizeof magic, sizeof pixels_start);
    size_t covered = pixels_start >= int32_t(header_size) && size_t(pixels_start) <= size
        ? size_t(pixels_start)
        : std::min(size, header_size);
    return digest_of(data, covered, size, digest_at);
}

void use_pack(const unsigned char* data, size_t size)
{
    Pack pack;
    int32_t pixels_start = 0;
    uint64_t digest = 0;
    if (data && size >= header_size) std::memcpy(&digest, data + digest_at, sizeof digest);
    if (data && size >= header_size && std::memcmp(data, magic, sizeof magic) == 0
        && reinterpret_cast<uintptr_t>(data) % pixels_alignment == 0 && digest == pack_digest(data, size)) {
        std::memcpy(&pixels_start, data + sizeof magic, sizeof pixels_start);
    }
    if (pixels_start >= int32_t(header_size) && size_t(pixels_start) <= size) {
        Reader index(data, size_t(pixels_start));
        while (!index.at_end()) {
            int32_t kind = 0;
            QString key;
            if (!index.word(kind) || !index.key(key)) break;
            bool read = true;
            switch (Kind(kind)) {
            case Kind::Picture:
            case Kind::Caption: {
                Pixels pixels;
                int32_t dx = 0, dy = 0;
                if (Kind(kind) == Kind::Caption) read = index.word(dx) && index.word(dy);
                read = read && index.pixels(pixels, size_t(pixels_start), size);
                pixels.offset = QPoint(dx, dy);
                if (read) (Kind(kind) == Kind::Picture ? pack.pictures : pack.captions).insert(key, pixels);
                break;
            }
            case Kind::OwnSize: {
                int32_t w = 0, h = 0;
                read = index.word(w) && index.word(h);
                if (read) pack.own_sizes.insert(key, QSize(w, h));
                break;
            }
            case Kind::FittedSize: {
                int32_t fitted = 0;
                read = index.word(fitted);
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

namespace {

    // Whether a record's pixels may be drawn: they match their digest. A record that
    // does not shows the pack damaged, and the pack is dropped whole.
    bool matches(const Pixels& pixels)
    {
        return pixels.checked
            || (pixels.checked
                = pixels_digest(pixels.data, size_t(pixels.bytes_per_line) * size_t(pixels.height))
                    == pixels.digest);
    }

    // A large picture (the board's theme, the background) is drawn only where it
    // shows, and reading it whole to check it would make all of it resident before
    // the first frame: it is checked once that frame is shown (check_the_rest).
    constexpr size_t checked_later = 256 * 1024;

    bool usable(const Pixels& pixels)
    {
        if (size_t(pixels.bytes_per_line) * size_t(pixels.height) > checked_later) return true;
        if (matches(pixels)) return true;
        carried() = Pack();
        return false;
    }

    const Pixels* usable_picture(const std::string& file, QSize size)
    {
        auto found = carried().pictures.constFind(picture_key(file, size));
        if (found == carried().pictures.constEnd() || !usable(*found)) return nullptr;
        return &*found;
    }

} // namespace

std::optional<QImage> picture(const std::string& file, QSize size)
{
    const Pixels* found = usable_picture(file, size);
    if (!found) return std::nullopt;
    return image_of(*found);
}

bool has_picture(const std::string& file, QSize size) { return usable_picture(file, size) != nullptr; }

std::optional<QSize> own_size(const std::string& file)
{
    auto found = carried().own_sizes.constFind(QString::fromStdString(file));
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
    if (found == carried().captions.constEnd() || !usable(*found)) return std::nullopt;
    return CaptionLayer { image_of(*found), found->offset };
}

bool check_the_rest()
{
    const Pack& pack = carried();
    for (const auto* records : { &pack.pictures, &pack.captions })
        for (const Pixels& pixels : *records)
            if (!matches(pixels)) {
                carried() = Pack();
                return false;
            }
    return true;
}

CarriedCount carried_count()
{
    const Pack& pack = carried();
    return { pack.pictures.size(), pack.own_sizes.size(), pack.fitted_sizes.size(), pack.captions.size() };
}

// -- Recording.
struct Recording::Records {
    QByteArray index, pixels;
    QHash<QString, bool> keys;
    // Pictures are written last: one may yet be replaced by its stretched copy.
    QHash<QString, QImage> pictures_kept;
    QStringList picture_order;

    // False if a record of that kind and key is already made.
    bool put_header(Kind kind, const QString& key)
    {
        QString unique = QString::number(int(kind)) + QChar('/') + key;
        if (keys.contains(unique)) return false;
        keys.insert(unique, true);
        QByteArray utf8 = key.toUtf8();
        put_word(index, int32_t(kind));
        put_word(index, int32_t(utf8.size()));
        index.append(utf8);
        pad(index, 4);
        return true;
    }

    void put_pixels(const QImage& image)
    {
        put_word(index, image.width());
        put_word(index, image.height());
        put_word(index, int32_t(image.format()));
        put_word(index, int32_t(image.bytesPerLine()));
        put_word(index, int32_t(image.colorTable().size()));
        for (QRgb colour : image.colorTable()) put_word(index, int32_t(colour));
        pad(pixels, 16);
        qsizetype start = pixels.size();
        put_word(index, int32_t(start));
        for (int y = 0; y < image.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.bytesPerLine());
        uint64_t digest = pixels_digest(reinterpret_cast<const unsigned char*>(pixels.constData()) + start,
            size_t(pixels.size() - start));
        index.append(reinterpret_cast<const char*>(&digest), sizeof digest);
    }
};

Recording::Recording()
    : m_records(std::make_unique<Records>())
{
}
Recording::~Recording() = default;

void Recording::record_picture(const std::string& file, QSize size, const QImage& image)
{
    if (!m_pictures || image.isNull()) return;
    QString key = picture_key(file, size);
    if (!m_records->pictures_kept.contains(key)) m_records->picture_order.append(key);
    m_records->pictures_kept.insert(key, image);
}

void Recording::forget_picture(const std::string& file, QSize size)
{
    m_records->pictures_kept.remove(picture_key(file, size));
}

void Recording::record_own_size(const std::string& file, QSize size)
{
    if (!m_pictures || !size.isValid()) return;
    if (!m_records->put_header(Kind::OwnSize, QString::fromStdString(file))) return;
    put_word(m_records->index, size.width());
    put_word(m_records->index, size.height());
}

void Recording::record_fitted_size(const QString& key, int size)
{
    if (m_records->put_header(Kind::FittedSize, key)) put_word(m_records->index, size);
}

void Recording::record_caption(const QString& key, const CaptionLayer& layer)
{
    if (layer.image.isNull() || !m_records->put_header(Kind::Caption, key)) return;
    put_word(m_records->index, layer.offset.x());
    put_word(m_records->index, layer.offset.y());
    m_records->put_pixels(layer.image);
}

QByteArray Recording::pack()
{
    Records& r = *m_records;
    for (const QString& key : std::exchange(r.picture_order, {})) {
        if (!r.pictures_kept.contains(key) || !r.put_header(Kind::Picture, key)) continue;
        const QImage& image = r.pictures_kept[key];
        // A large opaque picture (the board's theme) is carried in three bytes a pixel,
        // not four: a quarter less of the program becomes resident, for a conversion
        // of the lines drawn to the same pixels.
        constexpr qsizetype large = 256 * 1024;
        bool opaque = image.format() == QImage::Format_RGB32;
        r.put_pixels(
            opaque && image.sizeInBytes() > large ? image.convertToFormat(QImage::Format_RGB888) : image);
    }
    QByteArray pack(magic, sizeof magic);
    size_t pixels_start
        = (header_size + size_t(r.index.size()) + pixels_alignment - 1) / pixels_alignment * pixels_alignment;
    put_word(pack, int32_t(pixels_start));
    pack.append(8, '\0'); // the digest, once the pack is whole
    pack.append(r.index);
    pad(pack, int(pixels_alignment));
    pack.append(r.pixels);
    uint64_t digest
        = pack_digest(reinterpret_cast<const unsigned char*>(pack.constData()), size_t(pack.size()));
    std::memcpy(pack.data() + digest_at, &digest, sizeof digest);
    return pack;
}

} // namespace engine::prerendered
