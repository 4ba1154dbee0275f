// SPDX-License-Identifier: GPL-3.0-or-later
// Shared drawing helpers of the picture maker: canvases, colours, noise for
// wood, marble and mottled grounds, text as outlines, and fonts.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace pm {

// A premultiplied ARGB canvas filled with `fill` (transparent by default).
QImage canvas(int width, int height, QColor fill = Qt::transparent);

// Turns on anti-aliasing for shapes, text and scaled pictures.
void smooth(QPainter& painter);

// Linear mix of two colours, t = 0 gives a, t = 1 gives b (alpha mixed too).
QColor mix(const QColor& a, const QColor& b, double t);

// Smooth value noise in [0, 1]: the same seed always gives the same picture.
class Noise {
public:
    explicit Noise(std::uint32_t seed)
        : seed_(seed)
    {
    }
    double value(double x, double y) const;
    // Sum of `octaves` layers of value noise, each twice as fine and half as strong.
    double fractal(double x, double y, int octaves) const;

private:
    double lattice(int x, int y) const;
    std::uint32_t seed_;
};

// A small reproducible random sequence (xorshift) for drops and scattered motifs.
class Random {
public:
    explicit Random(std::uint32_t seed)
        : state_(seed ? seed : 0x9e3779b9u)
    {
    }
    double next(); // in [0, 1)
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    std::uint32_t state_;
};

// Grounds painted pixel by pixel into `rect` of the image.
void paint_wood(QImage& image, const QRect& rect, const QColor& dark, const QColor& light, std::uint32_t seed,
    double ring_scale = 1.0);
void paint_marble(QImage& image, const QRect& rect, const QColor& base, const QColor& vein,
    std::uint32_t seed, double scale = 1.0);
void paint_mottle(QImage& image, const QRect& rect, const QColor& light, const QColor& dark,
    std::uint32_t seed, double scale = 1.0);

// Fonts shipped by Debian packages; load_fonts() must run once after the
// application object exists and fails loudly when a font file is missing.
void load_fonts();
QFont latin_bold(int pixelSize); // Liberation Sans Bold
QFont naskh_bold(int pixelSize); // Noto Naskh Arabic Bold
QFont arabic_sans_bold(int pixelSize); // Noto Sans Arabic Bold
QFont credit_font(int pixelSize); // Noto Naskh Arabic with Liberation Sans for Latin letters

// The outline of a shaped line of text (Arabic joined and right to left).
QPainterPath text_path(
    const QString& text, const QFont& font, Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);

// Scales and moves `path` so that its ink fills `box` as far as it can while
// keeping its proportions, centred in the box.
QPainterPath fit_path(const QPainterPath& path, const QRectF& box);

// Paints text outlines for a child's eye: a soft shadow, a halo, then the fill.
struct TextStyle {
    QColor fill;
    QColor halo = Qt::white;
    double halo_width = 3.0;
    QColor shadow = QColor(0, 0, 0, 70);
    QPointF shadow_offset = { 1.2, 1.6 };
};
void paint_text(QPainter& painter, const QPainterPath& path, const TextStyle& style);

// The makers of the program, as the window caption names them.
QString credit_line();

} // namespace pm
