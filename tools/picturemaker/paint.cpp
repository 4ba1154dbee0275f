// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pm {

// Premultiplied ARGB is the format QPainter draws into fastest; the fill is applied before any
// painting, so the default leaves every pixel fully transparent.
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
    // Out-of-range t is clamped, so mix(a, b, 1.4) returns b; mix(black, white, 0.25) gives 0.25
    // in each of red, green and blue.
    t = std::clamp(t, 0.0, 1.0);
    auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF())), float(lerp(a.greenF(), b.greenF())),
        float(lerp(a.blueF(), b.blueF())), float(lerp(a.alphaF(), b.alphaF())));
}

// ---------------------------------------------------------------- noise

double Noise::lattice(int x, int y) const
{
    // Hashes the seed with both coordinates, so each integer grid point gets a fixed value; the
    // low 24 bits over 0xffffff give a value in [0, 1], both ends included.
    std::uint32_t h = seed_ ^ (std::uint32_t(x) * 0x8da6b343u) ^ (std::uint32_t(y) * 0xd8163841u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return double(h & 0xffffff) / double(0xffffff);
}

double Noise::value(double x, double y) const
{
    // floor rather than truncation, so negatives land in the right cell: x = -0.3 gives ix = -1
    // and tx = 0.7.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = x - fx, ty = y - fy;
    // Smoothstep 3t² - 2t³ flattens the blend near the grid points, so the noise has no creases at
    // cell borders; tx = 0.25 gives sx = 0.15625.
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
        // 2.03 rather than 2 keeps each layer's grid points from falling on the previous layer's.
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    // Dividing by the summed weights (1 + 0.5 + 0.25 = 1.75 for three octaves) keeps the result in
    // [0, 1].
    return sum / total;
}

double Random::next()
{
    // Xorshift never turns a non-zero state into zero, and the constructor swaps a zero seed for a
    // non-zero one, so the sequence never sticks at zero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits over 2^24 give [0, 1) with 1 excluded, unlike lattice().
    return double(state_ & 0xffffff) / double(0x1000000);
}

// ---------------------------------------------------------------- grounds

namespace {

    // The rect is clipped to the image, but colour_at still gets coordinates relative to the
    // unclipped rect's corner, so a pattern does not shift when part of it falls off the image.
    // The scanline is read as QRgb, so the image must hold 32 bits per pixel, as canvas() makes.
    template<typename ColourAt> void paint_pixels(QImage& image, const QRect& rect, ColourAt colour_at)
    {
        const QRect area = rect.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = area.left(); x <= area.right(); ++x)
                line[x] = colour_at(x - rect.left(), y - rect.top()).rgba();
        }
    }

} // namespace

void paint_wood(QImage& image, const QRect& rect, const QColor& dark, const QColor& light, std::uint32_t seed,
    double ring_scale)
{
    const Noise warp(seed), fibre(seed * 7 + 3);
    paint_pixels(image, rect, [&](int x, int y) {
        // Growth rings run along the board, bent by slow noise; fine fibres cross them.
        const double bend = warp.fractal(x / (170.0 * ring_scale), y / (30.0 * ring_scale), 3);
        // Rings repeat every 9 × ring_scale pixels down the board before the noise bends them.
        const double ring = (y / (9.0 * ring_scale)) + bend * 3.5;
        const double band = 0.5 + 0.5 * std::sin(ring * 2 * M_PI);
        const double fine = fibre.fractal(x / 60.0, y / 1.3, 2);
        // Cubing the band narrows the light rings; the weights sum to 1.0, so t stays within
        // [0.12, 1].
        const double t = 0.12 + 0.50 * std::pow(band, 3.0) + 0.38 * fine;
        return mix(dark, light, t);
    });
}

void paint_marble(QImage& image, const QRect& rect, const QColor& base, const QColor& vein,
    std::uint32_t seed, double scale)
{
    const Noise turbulence(seed), cloud(seed * 31 + 11);
    paint_pixels(image, rect, [&](int x, int y) {
        const double sx = x / scale, sy = y / scale;
        const double turb = turbulence.fractal(sx / 30.0, sy / 30.0, 3);
        const double wave = std::sin((sx * 0.03 + sy * 0.045 + turb * 5.0) * M_PI);
        // Veins lie where the wave crosses zero: wave = 0 gives 1, and |wave| = 0.5 gives 0.0625.
        const double veins = std::pow(1.0 - std::abs(wave), 4.0);
        const double shade = cloud.fractal(sx / 40.0, sy / 40.0, 3);
        // The base is first clouded up to 30% toward the vein colour, then veins add up to 75%
        // more.
        QColor c = mix(base, vein, 0.30 * shade);
        return mix(c, vein, veins * 0.75);
    });
}

void paint_mottle(QImage& image, const QRect& rect, const QColor& light, const QColor& dark,
    std::uint32_t seed, double scale)
{
    const Noise blots(seed);
    paint_pixels(image, rect, [&](int x, int y) {
        const double n = blots.fractal(x / (14.0 * scale), y / (14.0 * scale), 4);
        // Noise below 0.35 stays fully light, and t reaches 1 near n = 0.805; n = 0.6 gives t =
        // 0.55, and squaring gives 0.3025 for a soft edge.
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

    // Each family stays empty until load_fonts() fills it, so the font getters need load_fonts()
    // first.
    FontFile latin_file { "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", {} };
    FontFile naskh_file { "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf", {} };
    FontFile arabic_sans_file { "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", {} };

    void load(FontFile& file)
    {
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(file.path));
        if (id < 0) throw std::runtime_error(std::string("font file missing: ") + file.path);
        // Takes the first family the file registers, or an empty string if it lists none.
        file.family = QFontDatabase::applicationFontFamilies(id).value(0);
    }

    QFont bold_font(const FontFile& file, int pixelSize)
    {
        QFont font(file.family);
        font.setPixelSize(pixelSize);
        font.setBold(true);
        font.setHintingPreference(QFont::PreferNoHinting);
        // NoFontMerging stops Qt drawing glyphs missing from this font with another font.
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
        return font;
    }

} // namespace

void load_fonts()
{
    load(latin_file);
    load(naskh_file);
    load(arabic_sans_file);
}

QFont latin_bold(int pixelSize) { return bold_font(latin_file, pixelSize); }
QFont naskh_bold(int pixelSize) { return bold_font(naskh_file, pixelSize); }
QFont arabic_sans_bold(int pixelSize) { return bold_font(arabic_sans_file, pixelSize); }

QFont credit_font(int pixelSize)
{
    QFont font = bold_font(naskh_file, pixelSize);
    // Lists Naskh first and Liberation second, and drops NoFontMerging so that letters Naskh lacks
    // can come from the second family.
    font.setFamilies({ naskh_file.family, latin_file.family });
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QPainterPath text_path(const QString& text, const QFont& font, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A very wide line with NoWrap keeps the whole string on one line; QTextLayout does the
    // shaping and right-to-left ordering, and each glyph outline is moved to its laid-out
    // position.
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
    // Winding fill keeps the overlapping outlines of joined glyphs solid instead of punching holes
    // where they cross.
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath fit_path(const QPainterPath& path, const QRectF& box)
{
    const QRectF ink = path.boundingRect();
    // An empty ink box is returned unchanged, so there is no division by zero.
    if (ink.isEmpty()) return path;
    // Ink 200×50 in a 100×100 box gives min(0.5, 2) = 0.5.
    const double scale = std::min(box.width() / ink.width(), box.height() / ink.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    // Applied last to first: the ink centre moves to the origin, is scaled, then moves to the box
    // centre.
    t.translate(-ink.center().x(), -ink.center().y());
    return t.map(path);
}

void paint_text(QPainter& painter, const QPainterPath& path, const TextStyle& style)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (style.shadow.alpha() > 0) {
        // A stroke straddles the outline, so a pen 2 × halo_width wide reaches halo_width outside
        // the glyphs; the shadow uses the same pen to match the halo's outline.
        QPen shadow_pen(style.shadow, style.halo_width * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(shadow_pen);
        painter.setBrush(style.shadow);
        painter.drawPath(path.translated(style.shadow_offset));
    }
    if (style.halo_width > 0) {
        painter.setPen(QPen(style.halo, style.halo_width * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(style.halo);
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.fill);
    // The fill comes last so that it covers the inner half of the halo stroke.
    painter.drawPath(path);
    painter.restore();
}

// The line mixes Arabic and Latin letters, so draw it with credit_font(), which carries both
// families.
QString credit_line() { return QString::fromUtf8("إعداد: أ/ Orvessin"); }

} // namespace pm
