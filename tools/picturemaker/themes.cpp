// SPDX-License-Identifier: GPL-3.0-or-later
// The six board pictures. They share one layout, made for the controls that
// lie over the board once the picture is stretched to the board's box.

#include "drawings.h"
#include "motifs.h"
#include "paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <stdexcept>

namespace pm {

namespace {

    constexpr int theme_width = 718;
    constexpr int theme_height = 577;

    // The board lies at Left 555, Top 180 and spans 11100 x 8835 twips; a control's
    // box in twips maps onto the picture like this.
    QRectF on_picture(double left, double top, double width, double height)
    {
        const double sx = theme_width / 11100.0, sy = theme_height / 8835.0;
        return QRectF((left - 555) * sx, (top - 180) * sy, width * sx, height * sy);
    }

    // The regions of the shared layout, in picture pixels.
    const QRectF chooser_column(10, 5, 35, 502);
    const QRectF card_panel(46, 5, 492, 510);
    const QRectF option_panel(538, 5, theme_width - 538, 502);
    const QRectF strip(0, 515, theme_width, theme_height - 515);

    struct Theme {
        std::function<void(QImage&)> ground; // the colouring of the whole picture
        QColor panel_tint; // laid over the panels
        int sheen; // the strength of the gloss over a glossy board, 0 on a matte one
        QColor credit;
        QColor credit_halo;
    };

    void gradient_ground(
        QImage& image, QPointF from, QPointF to, std::initializer_list<std::pair<double, QColor>> stops)
    {
        QPainter p(&image);
        QLinearGradient g(from, to);
        for (const auto& [at, colour] : stops) g.setColorAt(at, colour);
        p.fillRect(image.rect(), g);
    }

    // Soft diagonal bands of light, as on polished lacquer or metal.
    void sheen(QImage& image, int alpha)
    {
        QPainter p(&image);
        smooth(p);
        QLinearGradient g(0, 0, theme_width, theme_height);
        const double bands[] = { 0.08, 0.30, 0.55, 0.82 };
        for (double b : bands) {
            g.setColorAt(std::max(0.0, b - 0.07), QColor(255, 255, 255, 0));
            g.setColorAt(b, QColor(255, 255, 255, alpha));
            g.setColorAt(std::min(1.0, b + 0.07), QColor(255, 255, 255, 0));
        }
        p.fillRect(image.rect(), g);
    }

    Theme theme(int i)
    {
        switch (i) {
        case 0:
            return { [](QImage& im) {
                        paint_wood(im, im.rect(), QColor(50, 24, 8), QColor(125, 72, 34), 700, 1.8);
                    },
                QColor(0, 0, 0, 70), 0, QColor(255, 150, 30), QColor(40, 15, 0) };
        case 1:
            return { [](QImage& im) {
                        gradient_ground(im, { 0, 0 }, { theme_width, theme_height },
                            { { 0, QColor(255, 110, 95) }, { 0.35, QColor(220, 20, 25) },
                                { 1, QColor(80, 0, 5) } });
                    },
                QColor(255, 255, 255, 28), 45, QColor(20, 60, 230), Qt::white };
        case 2:
            return { [](QImage& im) {
                        gradient_ground(im, { 0, 0 }, { theme_width, theme_height * 0.8 },
                            { { 0, QColor(235, 160, 105) }, { 0.25, QColor(185, 95, 45) },
                                { 0.5, QColor(215, 130, 75) }, { 0.75, QColor(140, 65, 25) },
                                { 1, QColor(95, 40, 12) } });
                    },
                QColor(255, 255, 255, 25), 40, QColor(20, 60, 230), Qt::white };
        case 3:
            return { [](QImage& im) {
                        gradient_ground(im, { 0, 0 }, { 0, theme_height },
                            { { 0, QColor(60, 225, 215) }, { 0.5, QColor(30, 150, 210) },
                                { 1, QColor(15, 60, 185) } });
                    },
                QColor(255, 255, 255, 35), 0, QColor(190, 230, 255), QColor(10, 40, 120) };
        case 4:
            return { [](QImage& im) {
                        gradient_ground(im, { 0, 0 }, { theme_width * 0.7, theme_height },
                            { { 0, QColor(170, 95, 235) }, { 0.45, QColor(85, 45, 160) },
                                { 1, QColor(12, 18, 70) } });
                    },
                QColor(255, 255, 255, 30), 0, QColor(60, 120, 255), Qt::white };
        case 5:
            return { [](QImage& im) {
                        gradient_ground(im, { 0, 0 }, { theme_width, theme_height },
                            { { 0, QColor(70, 175, 95) }, { 0.4, QColor(20, 115, 50) },
                                { 1, QColor(5, 50, 20) } });
                    },
                QColor(255, 255, 255, 25), 40, Qt::white, QColor(0, 40, 10) };
        }
        throw std::out_of_range("no theme " + std::to_string(i));
    }

    // A panel sunk into the board: tinted, lit on its lower right edge and
    // shaded on its upper left, with a gloss over its top on glossy boards.
    void panel(QPainter& p, const QRectF& r, double radius, const Theme& t)
    {
        p.save();
        QPainterPath shape;
        shape.addRoundedRect(r, radius, radius);
        p.setPen(Qt::NoPen);
        p.setBrush(t.panel_tint);
        p.drawPath(shape);
        if (t.sheen) {
            QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.45));
            gloss.setColorAt(0, QColor(255, 255, 255, 80));
            gloss.setColorAt(1, QColor(255, 255, 255, 0));
            p.setBrush(gloss);
            p.drawPath(shape);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 120), 2.5));
        p.drawPath(shape.translated(-1.0, -1.0));
        p.setPen(QPen(QColor(255, 255, 255, 100), 2.0));
        p.drawPath(shape.translated(1.2, 1.2));
        p.restore();
    }

    // The ten cells of the chooser column, one behind each card-back picture,
    // in their order from top to bottom.
    std::array<QRectF, 10> chooser_cells()
    {
        // Top and height (twips) of Image3(8), (0), (1) .. (7), (9).
        const double boxes[10][2] = { { 380, 585 }, { 1080, 620 }, { 1860, 630 }, { 2580, 630 },
            { 3320, 630 }, { 4080, 630 }, { 4860, 630 }, { 5640, 630 }, { 6420, 630 }, { 7200, 630 } };
        std::array<QRectF, 10> cells;
        double top = chooser_column.top();
        for (int i = 0; i < 10; ++i) {
            const QRectF box = on_picture(765, boxes[i][0], 390, boxes[i][1]);
            const QRectF next = i < 9 ? on_picture(765, boxes[i + 1][0], 390, boxes[i + 1][1]) : QRectF();
            const double bottom = i < 9 ? (box.bottom() + next.top()) / 2 : chooser_column.bottom();
            cells[std::size_t(i)] = QRectF(chooser_column.left(), top, chooser_column.width(), bottom - top);
            top = bottom;
        }
        return cells;
    }

} // namespace

QImage draw_theme(int i)
{
    const Theme t = theme(i);
    QImage image = canvas(theme_width, theme_height, Qt::black);
    t.ground(image);
    if (t.sheen) sheen(image, t.sheen);

    QPainter p(&image);
    smooth(p);
    for (const QRectF& cell : chooser_cells()) panel(p, cell.adjusted(0.5, 0.5, -0.5, -0.5), 4, t);
    panel(p, card_panel.adjusted(2, 1, -2, -1), 10, t);
    panel(p, option_panel.adjusted(2, 1, -4, -1), 22, t);
    panel(p, strip.adjusted(6, 3, -6, -5), 12, t);

    // The set options and the swatches stand on a lighter shelf each.
    panel(p, on_picture(9120, 1080, 2400, 4710).adjusted(-6, -6, 6, 6), 10, t);
    panel(p, on_picture(9240, 7500, 2115, 315).adjusted(-6, -5, 6, 5), 8, t);

    TextStyle credit { t.credit };
    credit.halo = t.credit_halo;
    credit.halo_width = 1.6;
    credit.shadow = QColor(0, 0, 0, 90);
    const QRectF credit_box(theme_width / 2.0 - 170, strip.top() + 15, 340, 30);
    paint_text(p, fit_path(text_path(credit_line(), credit_font(60), Qt::RightToLeft), credit_box), credit);
    return image;
}

} // namespace pm
