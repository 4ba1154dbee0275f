// SPDX-License-Identifier: GPL-3.0-or-later
// The ten card backs of the chooser column, each at its own pixel size.

#include "drawings.h"
#include "motifs.h"
#include "paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <functional>
#include <stdexcept>

namespace pm {

namespace {

    // Greens shared by the frames and rings of several oval backs.
    const QColor frame_green(30, 135, 50);
    const QColor ring_green(20, 110, 40);

    // The plain blue back: a bright blue centre fading to pale blue in a blue frame.
    void paint_plain_blue(QPainter& p, const QRectF& r)
    {
        // The radius is half the diagonal, so the gradient reaches the corners. An 86 by 119 card
        // gives hypot = 146.8 and a radius of 73.4.
        QRadialGradient g(r.center(), std::hypot(r.width(), r.height()) * 0.5);
        g.setColorAt(0, QColor(20, 110, 255));
        g.setColorAt(0.25, QColor(40, 125, 255));
        g.setColorAt(1, QColor(190, 220, 255));
        p.fillRect(r, g);
        // The frame is at least 4 wide, otherwise 6 percent of the width. For back0's 86 pixels
        // that is 5.16.
        draw_frame(p, r, std::max(4.0, r.width() * 0.06), 6, QColor(25, 70, 200));
    }

    // Describes one back for oval_back. ground paints the whole card, and inside is called with
    // the oval's rectangle while clipped to it.
    struct OvalBack {
        QSize size;
        QColor frame;
        std::function<void(QPainter&, const QRectF&)> ground; // behind the oval
        QColor ring;
        double ring_width;
        std::function<void(QPainter&, const QRectF&)> inside; // clipped to the oval
    };

    // A back made of a ground, an oval with a ring holding the motif, and a frame.
    QImage oval_back(const OvalBack& b)
    {
        QImage image = canvas(b.size.width(), b.size.height(), Qt::white);
        QPainter p(&image);
        smooth(p);
        const QRectF all(image.rect());
        b.ground(p, all);
        const double frame = 6;
        // The oval is inset 12 at the sides and 13 at top and bottom. A 104 by 142 card gives an
        // 80 by 116 oval at (12, 13).
        const QRectF oval = all.adjusted(frame + 6, frame + 7, -frame - 6, -frame - 7);
        QPainterPath oval_path;
        oval_path.addEllipse(oval);
        // A soft shadow under the oval lifts it from the ground.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 45));
        // The shadow is painted before the inside and shifted 1.5 right and 2 down. Only its
        // lower-right edge stays visible beside the oval.
        p.drawEllipse(oval.translated(1.5, 2));
        // save and restore end the clip, so the ring and frame after it are not cut to the oval.
        p.save();
        p.setClipPath(oval_path);
        b.inside(p, oval);
        p.restore();
        p.setBrush(Qt::NoBrush);
        // The ring is stroked on the oval's edge, half inside it and half outside.
        p.setPen(QPen(b.ring, b.ring_width));
        p.drawEllipse(oval);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
        // A pale hairline just outside the ring. It is the oval grown by half the ring's width
        // plus 0.5.
        p.drawEllipse(oval.adjusted(-b.ring_width / 2 - 0.5, -b.ring_width / 2 - 0.5, b.ring_width / 2 + 0.5,
            b.ring_width / 2 + 0.5));
        // The frame is painted last, so it covers the outer edge of the ground.
        draw_frame(p, all, frame, 7, b.frame);
        return image;
    }

    void fill(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom)
    {
        // A vertical gradient from the top colour to the bottom colour.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(r, g);
    }

    // A ground sprinkled with small lighter dots, for a gentle pattern.
    void dotted(QPainter& p, const QRectF& r, const QColor& base, const QColor& dot)
    {
        p.fillRect(r, base);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        // Dots sit on an 8-pixel grid, and every other row is shifted by 4. With top 0, row y = 4
        // starts at x = 4 and row y = 12 starts at x = 8.
        for (double y = r.top() + 4; y < r.bottom(); y += 8)
            for (double x = r.left() + 4 + (int(y) / 8 % 2) * 4; x < r.right(); x += 8)
                p.drawEllipse(QPointF(x, y), 1.3, 1.3);
    }

    // A sunflower with its stem and two leaves.
    void sunflower_plant(QPainter& p, const QRectF& r)
    {
        // The flower's head sits 38 percent of the way down, and the flower is 78 percent of the
        // width.
        const QPointF head(r.center().x(), r.top() + r.height() * 0.38);
        const double size = r.width() * 0.78;
        p.setPen(QPen(QColor(40, 120, 35), size * 0.07, Qt::SolidLine, Qt::RoundCap));
        // The stem runs from the head to the bottom, leaning slightly right.
        p.drawLine(head, QPointF(r.center().x() + size * 0.04, r.bottom()));
        for (int side : { -1, 1 }) {
            QPainterPath leaf;
            // The left leaf grows higher (72 percent) than the right (80 percent), and side
            // mirrors each leaf's shape.
            const QPointF base(r.center().x(), r.top() + r.height() * (side < 0 ? 0.72 : 0.80));
            leaf.moveTo(base);
            // The first curve runs out to the leaf's tip, about half the flower's size from the
            // base. The second curve returns below it, closing the leaf.
            leaf.cubicTo(base + QPointF(side * size * 0.15, -size * 0.22),
                base + QPointF(side * size * 0.45, -size * 0.2),
                base + QPointF(side * size * 0.5, -size * 0.05));
            leaf.cubicTo(base + QPointF(side * size * 0.4, size * 0.08),
                base + QPointF(side * size * 0.15, size * 0.1), base);
            p.setPen(QPen(QColor(20, 80, 25), 1.0));
            p.setBrush(QColor(60, 150, 45));
            p.drawPath(leaf);
        }
        // The flower is drawn after the stem and leaves, so it covers the top of the stem.
        draw_sunflower(p, QRectF(head.x() - size / 2, head.y() - size / 2, size, size));
    }

    // The plain blue back at 86 by 119 pixels.
    QImage back0()
    {
        QImage image = canvas(86, 119, Qt::white);
        QPainter p(&image);
        smooth(p);
        paint_plain_blue(p, QRectF(image.rect()));
        return image;
    }

    QImage back1()
    {
        // Pink dotted ground, red frame and orange ring round a rose on white.
        return oval_back({ { 104, 142 }, QColor(215, 25, 40),
            [](QPainter& p, const QRectF& r) { dotted(p, r, QColor(255, 190, 215), QColor(255, 225, 238)); },
            QColor(250, 140, 20), 4.5,
            [](QPainter& p, const QRectF& r) {
                p.fillRect(r, Qt::white);
                // The bloom is square, as wide as the oval less 2, and starts 8 below the oval's
                // top.
                const QRectF bloom(r.left() + 1, r.top() + 8, r.width() - 2, r.width() - 2);
                QPainterPath stem;
                stem.moveTo(bloom.center());
                // The stem curves from the bloom's centre to near the oval's bottom. It is drawn
                // before the rose, which covers its upper end.
                stem.quadTo(bloom.center() + QPointF(6, bloom.height() * 0.6),
                    QPointF(bloom.center().x() + 2, r.bottom() - 4));
                p.setPen(QPen(QColor(40, 120, 35), 3.2, Qt::SolidLine, Qt::RoundCap));
                p.drawPath(stem);
                draw_rose(p, bloom, QColor(255, 215, 0));
            } });
    }

    QImage back2()
    {
        // A white rearing horse in a green oval on a pale green ground.
        return oval_back({ { 105, 144 }, frame_green,
            [](QPainter& p, const QRectF& r) { fill(p, r, QColor(225, 245, 210), QColor(190, 230, 170)); },
            QColor(15, 95, 35), 3.5,
            [](QPainter& p, const QRectF& r) {
                // The gradient's centre is raised 15 percent of the height, so the lightest green
                // sits above the middle.
                QRadialGradient g(r.center() - QPointF(0, r.height() * 0.15), r.height() * 0.7);
                g.setColorAt(0, QColor(80, 190, 80));
                g.setColorAt(1, QColor(20, 110, 40));
                p.fillRect(r, g);
                const double w = r.width() * 0.98;
                // The horse's box is almost the oval's width and sits slightly left of centre
                // (0.52 of its width).
                draw_rearing_horse(p,
                    QRectF(r.center().x() - w * 0.52, r.top() + r.height() * 0.14, w, w * 1.05), Qt::white,
                    QColor(30, 60, 30));
            } });
    }

    QImage back3()
    {
        // A square back filled entirely by paint_wood, with its arguments as given.
        QImage image = canvas(254, 254, Qt::black);
        paint_wood(image, image.rect(), QColor(45, 22, 8), QColor(120, 70, 35), 303, 1.6);
        return image;
    }

    QImage back4()
    {
        // A sunflower against a sky gradient inside the oval.
        return oval_back({ { 104, 142 }, frame_green,
            [](QPainter& p, const QRectF& r) { fill(p, r, QColor(235, 250, 200), QColor(200, 235, 160)); },
            QColor(10, 80, 30), 5,
            [](QPainter& p, const QRectF& r) {
                fill(p, r, QColor(120, 195, 255), QColor(215, 240, 255));
                sunflower_plant(p, r.adjusted(4, 6, -4, 0));
            } });
    }

    QImage back5()
    {
        // A dark blue border 9 pixels wide round a plain blue centre, with a credit band near the
        // bottom.
        QImage image = canvas(108, 141, QColor(15, 25, 75));
        QPainter p(&image);
        smooth(p);
        const QRectF all(image.rect());
        draw_frame(p, all, 9, 4, QColor(18, 28, 80));
        paint_plain_blue(p, all.adjusted(9, 9, -9, -9));
        // The makers' credit across the lower part.
        const QRectF band(11, 104, 86, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(15, 25, 75, 150));
        p.drawRoundedRect(band, 5, 5);
        // Orange text with a dark halo and its shadow turned off, so it reads against the band.
        TextStyle orange { QColor(255, 150, 30) };
        orange.halo = QColor(20, 20, 60);
        orange.halo_width = 1.0;
        orange.shadow = Qt::transparent;
        // The text is laid out right to left and fitted into the band, less margins of 6 at the
        // sides, 3 at the top and 2 at the bottom.
        paint_text(p,
            fit_path(text_path(QString::fromUtf8("أ/ Orvessin"), credit_font(40), Qt::RightToLeft),
                band.adjusted(6, 3, -6, -2)),
            orange);
        return image;
    }

    QImage back6()
    {
        QImage image = canvas(100, 138, Qt::white);
        QPainter p(&image);
        smooth(p);
        const QRectF all(image.rect());
        sunflower_plant(p, all.adjusted(10, 16, -10, -8));
        // The frame is drawn after the plant, so it covers any part reaching the edge.
        draw_frame(p, all, 7, 8, QColor(120, 120, 225));
        return image;
    }

    QImage back7()
    {
        return oval_back({ { 104, 142 }, frame_green,
            [](QPainter& p, const QRectF& r) { dotted(p, r, QColor(185, 225, 255), QColor(215, 240, 255)); },
            ring_green, 4.5,
            [](QPainter& p, const QRectF& r) {
                // Three equal bands fill the oval.
                const double h = r.height() / 3;
                p.fillRect(QRectF(r.left(), r.top(), r.width(), h), QColor(220, 25, 35));
                p.fillRect(QRectF(r.left(), r.top() + h, r.width(), h), Qt::white);
                // The last band is one pixel taller, so rounding cannot leave a strip uncovered at
                // the bottom.
                p.fillRect(QRectF(r.left(), r.top() + 2 * h, r.width(), h + 1), QColor(20, 20, 20));
                // A little gloss across the bands.
                QLinearGradient gloss(r.topLeft(), r.topRight());
                gloss.setColorAt(0, QColor(255, 255, 255, 0));
                gloss.setColorAt(0.3, QColor(255, 255, 255, 60));
                gloss.setColorAt(0.6, QColor(255, 255, 255, 0));
                p.fillRect(r, gloss);
            } });
    }

    QImage back8()
    {
        QImage image = canvas(100, 137, Qt::white);
        QPainter p(&image);
        smooth(p);
        const QRectF all(image.rect());
        // From 0 to 0.55 the sky is blue. Green starts at 0.72, so the horizon blends between the
        // two.
        QLinearGradient sky(0, 0, 0, all.height());
        sky.setColorAt(0, QColor(95, 180, 255));
        sky.setColorAt(0.55, QColor(185, 225, 250));
        sky.setColorAt(0.72, QColor(130, 205, 90));
        sky.setColorAt(1, QColor(55, 160, 45));
        p.fillRect(all, sky);
        draw_tree(p, QRectF(8, 14, 84, 110));
        return image;
    }

    QImage back9()
    {
        return oval_back({ { 104, 142 }, frame_green,
            [](QPainter& p, const QRectF& r) { fill(p, r, QColor(225, 245, 210), QColor(190, 230, 170)); },
            ring_green, 4.5,
            [](QPainter& p, const QRectF& r) {
                fill(p, r, QColor(200, 235, 255), QColor(240, 250, 235));
                const double w = r.width() * 1.0;
                // The bird's box is as wide as the oval and 1.1 times that high, raised a little
                // above centre.
                draw_cardinal(p, QRectF(r.center().x() - w / 2, r.center().y() - w * 0.55, w, w * 1.1));
            } });
    }

} // namespace

QImage draw_back(int k)
{
    // One drawing function per back, indexed by k.
    constexpr QImage (*backs[])() = { back0, back1, back2, back3, back4, back5, back6, back7, back8, back9 };
    // Any k outside 0 to 9 throws std::out_of_range, and its message gives the number.
    if (k >= 0 && k < int(std::size(backs))) return backs[k]();
    throw std::out_of_range("no card back " + std::to_string(k));
}

} // namespace pm
