// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon a desktop shows in its menus, docks and software
// centres: the window icon's red pen, lying from the upper right down to its
// tip at the lower left, drawn smooth and rounded with light from the upper
// left. Small sizes keep only the shapes that still read at a few pixels.

#include "drawings.h"
#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <stdexcept>

namespace pm {

namespace {

    // Pen coordinates run along x, tip at -20, cap end at +20.5; the barrel is
    // 10 units thick (y from -5 to +5, +y being the shaded side once turned).
    constexpr double barrel_half = 5.0;

    QPainterPath silhouette()
    {
        QPainterPath path;
        path.moveTo(-20.3, 0);
        path.quadTo(-20.3, -0.9, -19.2, -1.4); // the rounded writing point
        path.lineTo(-12, -barrel_half);
        path.lineTo(18, -barrel_half);
        path.quadTo(20.8, -barrel_half, 20.8, -2.2);
        path.lineTo(20.8, 2.2);
        path.quadTo(20.8, barrel_half, 18, barrel_half);
        path.lineTo(-12, barrel_half);
        path.lineTo(-19.2, 1.4);
        path.quadTo(-20.3, 0.9, -20.3, 0);
        path.closeSubpath();
        return path;
    }

    // A gradient across the pen's thickness: lit on top, shaded underneath.
    QLinearGradient across(
        double top, double bottom, const QColor& light, const QColor& mid, const QColor& dark)
    {
        QLinearGradient g(0, top, 0, bottom);
        g.setColorAt(0, light);
        g.setColorAt(0.45, mid);
        g.setColorAt(1, dark);
        return g;
    }

    void turn_into_place(QPainter& p, int size, double scale)
    {
        p.translate(size / 2.0, size / 2.0);
        p.rotate(-45);
        p.scale(scale, scale);
    }

} // namespace

QImage draw_app_icon(int size)
{
    if (size < 16) throw std::invalid_argument("the application icon is drawn at 16 pixels or more");
    const bool detailed = size >= 32; // a shadow, a gleam and soft gradients
    const bool clipped = size >= 22; // the clip is lost below this
    // The turned pen spans (41 + 10) / sqrt(2) = 36 units; what is left is margin.
    const double scale = size / (detailed ? 41.0 : size > 16 ? 39.5 : 42.0);

    const QColor outline_colour(90, 0, 0);
    const QColor red_light(255, 120, 105), red(228, 28, 30), red_dark(150, 0, 8);
    const QColor cap_light(220, 40, 40), cap_dark(110, 0, 5);
    const QColor silver_light(250, 250, 252), silver(190, 192, 198), silver_dark(110, 112, 120);

    QImage image = canvas(size, size);
    QPainter p(&image);
    smooth(p);

    if (detailed) {
        // A soft shadow below and to the right: the silhouette drawn small and
        // scaled up smoothly, which blurs its edge.
        const int small = std::max(8, size / 6);
        QImage shade = canvas(small, small);
        {
            QPainter s(&shade);
            smooth(s);
            const double k = double(small) / size;
            s.translate(size * 0.035 * k, size * 0.05 * k);
            turn_into_place(s, small, scale * k);
            s.setPen(Qt::NoPen);
            s.setBrush(QColor(0, 0, 0, 85));
            s.drawPath(silhouette());
        }
        p.drawImage(QRect(0, 0, size, size),
            shade.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    p.save();
    turn_into_place(p, size, scale);
    const QPainterPath body = silhouette();
    p.setClipPath(body);
    p.setPen(Qt::NoPen);

    // The nib: a silver cone with a dark writing point.
    p.setBrush(detailed ? QBrush(across(-barrel_half, barrel_half, silver_light, silver, silver_dark))
                        : QBrush(silver));
    p.drawRect(QRectF(-21, -barrel_half, 10, 2 * barrel_half));
    p.setBrush(QColor(30, 30, 35));
    p.drawEllipse(QRectF(-21.5, -2.1, 5, 4.2));
    // The grip ring between nib and barrel.
    p.setBrush(detailed ? QBrush(across(-barrel_half, barrel_half, QColor(200, 200, 205),
                   QColor(140, 140, 148), QColor(80, 80, 88)))
                        : QBrush(QColor(128, 128, 128)));
    p.drawRect(QRectF(-12.5, -barrel_half, 3.5, 2 * barrel_half));
    // The barrel, and the cap end in a deeper red.
    p.setBrush(detailed ? QBrush(across(-barrel_half, barrel_half, red_light, red, red_dark)) : QBrush(red));
    p.drawRect(QRectF(-9, -barrel_half, 23, 2 * barrel_half));
    if (!detailed) {
        p.setBrush(red_dark);
        p.drawRect(QRectF(-9, 1.8, 23, barrel_half - 1.8));
    }
    p.setBrush(detailed ? QBrush(across(-barrel_half, barrel_half, cap_light, QColor(185, 10, 16), cap_dark))
                        : QBrush(red_dark));
    p.drawRect(QRectF(14, -barrel_half, 8, 2 * barrel_half));
    if (detailed) {
        // A band where the cap meets the barrel.
        p.setBrush(QColor(255, 210, 90));
        p.drawRect(QRectF(13.2, -barrel_half, 1.4, 2 * barrel_half));
        // A gleam of light along the lit side.
        QLinearGradient gleam(-7, 0, 11, 0);
        gleam.setColorAt(0, QColor(255, 255, 255, 0));
        gleam.setColorAt(0.25, QColor(255, 255, 255, 200));
        gleam.setColorAt(1, QColor(255, 255, 255, 60));
        p.setBrush(gleam);
        p.drawRoundedRect(QRectF(-7, -3.7, 18, 1.5), 0.75, 0.75);
    } else if (size > 16) {
        p.setBrush(QColor(255, 255, 255, 190));
        p.drawRect(QRectF(-7, -3.6, 17, 1.4));
    }
    p.setClipping(false);

    // The outline, thick enough to hold the shape at small sizes.
    const double pixel = 1.0 / scale; // one pixel in pen units
    p.setPen(QPen(outline_colour, std::max(0.75, pixel), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    p.setPen(QPen(outline_colour, std::max(0.35, 0.6 * pixel)));
    p.drawLine(QPointF(-12, -barrel_half), QPointF(-12, barrel_half));

    if (clipped) {
        // The clip lies on the lit side of the cap, with a round end.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(3, -7.2, 14, 2.4), 1.2, 1.2);
        p.setBrush(detailed ? QBrush(across(-7.2, -4.8, silver_light, silver, silver_dark)) : QBrush(silver));
        p.setPen(QPen(QColor(70, 70, 80), std::max(0.45, 0.8 * pixel)));
        p.drawPath(clip);
    }
    p.restore();
    return image;
}

} // namespace pm
