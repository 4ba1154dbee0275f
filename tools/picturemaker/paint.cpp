#include "paint.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pm {

QImage canvas(int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void smooth(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF())), float(lerp(a.greenF(), b.greenF())),
                            float(lerp(a.blueF(), b.blueF())), float(lerp(a.alphaF(), b.alphaF())));
}

// ---------------------------------------------------------------- noise

double Noise::lattice(int x, int y) const
{
    std::uint32_t h = seed_ ^ (std::uint32_t(x) * 0x8da6b343u) ^ (std::uint32_t(y) * 0xd8163841u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return double(h & 0xffffff) / double(0xffffff);
}

double Noise::value(double x, double y) const
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * sx;
    const double bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

double Noise::fractal(double x, double y, int octaves) const
{
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += value(x, y) * weight;
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    return sum / total;
}

double Random::next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_ & 0xffffff) / double(0x1000000);
}

// ---------------------------------------------------------------- grounds

namespace {

template <typename ColourAt>
void paintPixels(QImage& image, const QRect& rect, ColourAt colourAt)
{
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] = colourAt(x - rect.left(), y - rect.top()).rgba();
    }
}

} // namespace

void paintWood(QImage& image, const QRect& rect, const QColor& dark, const QColor& light,
               std::uint32_t seed, double ringScale)
{
    const Noise warp(seed), fibre(seed * 7 + 3);
    paintPixels(image, rect, [&](int x, int y) {
        // Growth rings run along the board, bent by slow noise; fine fibres cross them.
        const double bend = warp.fractal(x / (170.0 * ringScale), y / (30.0 * ringScale), 3);
        const double ring = (y / (9.0 * ringScale)) + bend * 3.5;
        const double band = 0.5 + 0.5 * std::sin(ring * 2 * M_PI);
        const double fine = fibre.fractal(x / 60.0, y / 1.3, 2);
        const double t = 0.12 + 0.50 * std::pow(band, 3.0) + 0.38 * fine;
        return mix(dark, light, t);
    });
}

void paintMarble(QImage& image, const QRect& rect, const QColor& base, const QColor& vein,
                 std::uint32_t seed, double scale)
{
    const Noise turbulence(seed), cloud(seed * 31 + 11);
    paintPixels(image, rect, [&](int x, int y) {
        const double sx = x / scale, sy = y / scale;
        const double turb = turbulence.fractal(sx / 30.0, sy / 30.0, 3);
        const double wave = std::sin((sx * 0.03 + sy * 0.045 + turb * 5.0) * M_PI);
        const double veins = std::pow(1.0 - std::abs(wave), 4.0);
        const double shade = cloud.fractal(sx / 40.0, sy / 40.0, 3);
        QColor c = mix(base, vein, 0.30 * shade);
        return mix(c, vein, veins * 0.75);
    });
}

void paintMottle(QImage& image, const QRect& rect, const QColor& light, const QColor& dark,
                 std::uint32_t seed, double scale)
{
    const Noise blots(seed);
    paintPixels(image, rect, [&](int x, int y) {
        const double n = blots.fractal(x / (14.0 * scale), y / (14.0 * scale), 4);
        const double t = std::clamp((n - 0.35) * 2.2, 0.0, 1.0);
        return mix(light, dark, t * t);
    });
}

// ---------------------------------------------------------------- fonts and text

namespace {

struct FontFile {
    const char* path;
    QString family;
};

FontFile latinFile{"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", {}};
FontFile naskhFile{"/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf", {}};
FontFile arabicSansFile{"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", {}};

void load(FontFile& file)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(file.path));
    if (id < 0)
        throw std::runtime_error(std::string("font file missing: ") + file.path);
    file.family = QFontDatabase::applicationFontFamilies(id).value(0);
}

QFont boldFont(const FontFile& file, int pixelSize)
{
    QFont font(file.family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return font;
}

} // namespace

void loadFonts()
{
    load(latinFile);
    load(naskhFile);
    load(arabicSansFile);
}

QFont latinBold(int pixelSize) { return boldFont(latinFile, pixelSize); }
QFont naskhBold(int pixelSize) { return boldFont(naskhFile, pixelSize); }
QFont arabicSansBold(int pixelSize) { return boldFont(arabicSansFile, pixelSize); }

QFont creditFont(int pixelSize)
{
    QFont font = boldFont(naskhFile, pixelSize);
    font.setFamilies({naskhFile.family, latinFile.family});
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QPainterPath textPath(const QString& text, const QFont& font, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();

    QPainterPath path;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const auto indexes = run.glyphIndexes();
        const auto positions = run.positions();
        for (int i = 0; i < indexes.size(); ++i)
            path.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i]));
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath fitPath(const QPainterPath& path, const QRectF& box)
{
    const QRectF ink = path.boundingRect();
    if (ink.isEmpty())
        return path;
    const double scale = std::min(box.width() / ink.width(), box.height() / ink.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-ink.center().x(), -ink.center().y());
    return t.map(path);
}

void paintText(QPainter& painter, const QPainterPath& path, const TextStyle& style)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (style.shadow.alpha() > 0) {
        QPen shadowPen(style.shadow, style.haloWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(shadowPen);
        painter.setBrush(style.shadow);
        painter.drawPath(path.translated(style.shadowOffset));
    }
    if (style.haloWidth > 0) {
        painter.setPen(QPen(style.halo, style.haloWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(style.halo);
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.fill);
    painter.drawPath(path);
    painter.restore();
}

QString creditLine()
{
    return QString::fromUtf8("إعداد: أ/ Orvessin");
}

} // namespace pm
