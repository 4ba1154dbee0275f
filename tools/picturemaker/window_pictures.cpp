// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own pictures (background and icon), the rose of the face
// holders, the gold star of the star grid, and the question picture.

#include "drawings.h"
#include "motifs.h"
#include "paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace pm {

// ---------------------------------------------------------------- background

IndexedImage draw_background()
{
    // A vertical gradient in 79 steps from dark green to very pale green. An
    // 8 x 8 ordered dither between neighbouring steps hides the bands.
    constexpr int colour_limit = 79;
    const QColor top(8, 78, 24), middle(70, 165, 75), bottom(236, 250, 230);
    IndexedImage image;
    image.width = 960;
    image.height = 720;
    for (int i = 0; i < colour_limit; ++i) {
        const double t = double(i) / (colour_limit - 1);
        const QColor c = t < 0.45 ? mix(top, middle, t / 0.45) : mix(middle, bottom, (t - 0.45) / 0.55);
        image.palette.push_back(c.rgb());
    }
    static const int bayer[8][8] = {
        { 0, 32, 8, 40, 2, 34, 10, 42 },
        { 48, 16, 56, 24, 50, 18, 58, 26 },
        { 12, 44, 4, 36, 14, 46, 6, 38 },
        { 60, 28, 52, 20, 62, 30, 54, 22 },
        { 3, 35, 11, 43, 1, 33, 9, 41 },
        { 51, 19, 59, 27, 49, 17, 57, 25 },
        { 15, 47, 7, 39, 13, 45, 5, 37 },
        { 63, 31, 55, 23, 61, 29, 53, 21 },
    };
    image.pixels.resize(std::size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const double level = double(y) / (image.height - 1) * (colour_limit - 1);
        for (int x = 0; x < image.width; ++x) {
            const double threshold = (bayer[y % 8][x % 8] + 0.5) / 64.0;
            const int index = std::min(colour_limit - 1, int(std::floor(level + threshold * 0.999)));
            image.pixels[std::size_t(y) * image.width + x] = std::uint8_t(index);
        }
    }
    return image;
}

// ---------------------------------------------------------------- icon

namespace {

    // A red pen lying from the upper right down to its tip at the lower left,
    // drawn along the x axis and turned into place.
    QImage pen_icon(int size)
    {
        QImage image = canvas(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, size > 16);
        const double s = size / (size > 16 ? 35.0 : 38.0); // the small pen keeps a pixel clear of the edges
        p.translate(size / 2.0, size / 2.0);
        p.rotate(-45);
        p.scale(s, s);
        // Along x: tip at -19, cap end at +19; the barrel is 8 units thick.
        const QColor black(0, 0, 0), darkRed(128, 0, 0), red(255, 0, 0), silver(192, 192, 192),
            white(255, 255, 255), grey(128, 128, 128);
        QPainterPath nib;
        nib.moveTo(-19.5, 0);
        nib.lineTo(-11, -4);
        nib.lineTo(-11, 4);
        nib.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(silver);
        p.drawPath(nib);
        p.setBrush(black);
        p.drawRect(QRectF(-20, -1.2, 4, 2.4)); // the writing point
        p.setBrush(grey);
        p.drawRect(QRectF(-12, -4.5, 3, 9)); // the grip ring
        p.setBrush(red);
        p.drawRect(QRectF(-9, -4.5, 24, 9)); // the barrel
        p.setBrush(darkRed);
        p.drawRect(QRectF(-9, 1.5, 24, 3)); // its shaded side
        p.drawRoundedRect(QRectF(13, -4.5, 7, 9), 2.5, 2.5); // the cap end
        p.setBrush(white);
        p.drawRect(QRectF(-7, -3.2, 17, 1.4)); // a gleam of light
        p.setBrush(silver);
        p.drawRect(QRectF(4, -6.0, 11, 1.8)); // the clip
        p.setPen(QPen(black, size > 16 ? 1.0 : 1.4));
        p.setBrush(Qt::NoBrush);
        QPainterPath outline;
        outline.moveTo(-19.5, 0);
        outline.lineTo(-12, -4.5);
        outline.lineTo(19, -4.5);
        outline.quadTo(20.5, -4.5, 20.5, -2);
        outline.lineTo(20.5, 2);
        outline.quadTo(20.5, 4.5, 19, 4.5);
        outline.lineTo(-12, 4.5);
        outline.closeSubpath();
        p.drawPath(outline);
        return image;
    }

} // namespace

std::vector<QImage> draw_icon() { return { pen_icon(32), pen_icon(16) }; }

// ---------------------------------------------------------------- rose and star

QImage draw_rose_holder()
{
    QImage image = canvas(100, 105);
    QPainter p(&image);
    smooth(p);
    draw_rose(p, QRectF(0, 2, 100, 103), QColor(255, 212, 0));
    return image;
}

QImage draw_gold_star()
{
    // Drawn eight times larger and scaled down, so the tiny star stays round and even.
    constexpr int supersample = 8;
    QImage big = canvas(16 * supersample, 15 * supersample);
    QPainter p(&big);
    smooth(p);
    const QPointF centre(8.0 * supersample, 8.1 * supersample);
    const QPainterPath star = star_path(centre, 8.0 * supersample, 3.4 * supersample);
    QRadialGradient g(centre - QPointF(1.5 * supersample, 2 * supersample), 9 * supersample);
    g.setColorAt(0, QColor(255, 250, 170));
    g.setColorAt(0.45, QColor(255, 210, 30));
    g.setColorAt(1, QColor(215, 140, 0));
    p.setPen(QPen(QColor(150, 90, 0), 0.9 * supersample, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(star);
    p.end();
    return big.scaled(16, 15, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// ---------------------------------------------------------------- question

QImage draw_question()
{
    QImage image = canvas(254, 254, Qt::white);
    QPainter p(&image);
    smooth(p);
    QLinearGradient paper(0, 0, 0, 254);
    paper.setColorAt(0, QColor(255, 252, 235));
    paper.setColorAt(1, QColor(255, 240, 205));
    p.fillRect(image.rect(), paper);

    TextStyle ask { QColor(20, 50, 150) };
    ask.halo_width = 2;
    paint_text(p,
        fit_path(text_path(QString::fromUtf8("كم كرة هنا؟"), naskh_bold(80), Qt::RightToLeft),
            QRectF(30, 10, 194, 54)),
        ask);

    // The tilted card with a group of three and a group of seven balls.
    p.save();
    p.translate(127, 145);
    p.rotate(-7);
    const QRectF card(-100, -62, 200, 124);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(card.translated(3, 4), 12, 12);
    p.setPen(QPen(QColor(40, 130, 50), 3));
    p.setBrush(QColor(185, 240, 170));
    p.drawRoundedRect(card, 12, 12);
    const QColor ball_colour(35, 35, 40);
    const double ball = 26;
    const QPointF three[] = { { -68, -12 }, { -42, -12 }, { -55, 12 } };
    for (const QPointF& c : three) draw_pip(p, Pip::Ball, c, ball, false, ball_colour);
    p.setPen(QPen(QColor(40, 130, 50, 150), 2, Qt::DashLine));
    p.drawLine(QPointF(-18, -50), QPointF(-18, 50));
    const QPointF seven[]
        = { { 14, -13 }, { 40, -13 }, { 66, -13 }, { 1, 13 }, { 27, 13 }, { 53, 13 }, { 79, 13 } };
    for (const QPointF& c : seven) draw_pip(p, Pip::Ball, c, ball, false, ball_colour);
    p.restore();

    TextStyle credit { QColor(90, 60, 20) };
    credit.halo_width = 0;
    credit.shadow = Qt::transparent;
    paint_text(p,
        fit_path(text_path(credit_line(), credit_font(40), Qt::RightToLeft), QRectF(60, 226, 134, 20)),
        credit);
    return image;
}

} // namespace pm
