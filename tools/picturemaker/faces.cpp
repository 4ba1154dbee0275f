// SPDX-License-Identifier: GPL-3.0-or-later
// The card faces: pips laid out like playing cards, numerals and number words.
// Every face that shows the number m wears the frame and ground of m.

#include "drawings.h"
#include "motifs.h"
#include "paint.h"

#include <QRadialGradient>

#include <array>
#include <cmath>

namespace pm {

namespace {

    // Width of the frame band and corner radius of its inner edge, handed to draw_frame by
    // face_canvas for every framed face.
    constexpr double frame_width = 7;
    constexpr double frame_radius = 9;

    // Frame colours shared by several numbers: dark_green serves 1, 2 and 5, frame_blue serves 6,
    // 8 and 9, so those faces wear one frame colour each.
    const QColor dark_green(24, 110, 40);
    const QColor frame_orange(245, 140, 20);
    const QColor frame_blue(30, 85, 215);
    const QColor frame_brown(130, 70, 25);
    const QColor dark_red(160, 15, 30);

    // The frame colour of the number m; an invalid colour means no frame.
    QColor frame_colour(int m)
    {
        // Three has no case and falls to the default, so its marble ground is left without a
        // frame; so is any m outside 1..10.
        switch (m) {
        case 1:
        case 2:
        case 5:
            return dark_green;
        case 4:
            return frame_orange;
        case 6:
        case 8:
        case 9:
            return frame_blue;
        case 7:
            return frame_brown;
        case 10:
            return dark_red;
        default:
            return {};
        }
    }

    // Fills the whole image with a radial blend from the centre. The radius is half the diagonal
    // times reach, so on a 115 x 148 face (diagonal about 187.4) the default 0.75 gives about 70.3
    // px, and beyond that the edge colour fills the corners.
    void radial_ground(QImage& image, const QColor& centre, const QColor& edge, double reach = 0.75)
    {
        QPainter p(&image);
        smooth(p);
        const QPointF c(image.width() / 2.0, image.height() / 2.0);
        QRadialGradient g(c, std::hypot(image.width(), image.height()) * reach / 2);
        g.setColorAt(0, centre);
        // Holding the centre colour out to a quarter of the radius keeps a flat bright core behind
        // the pips or word.
        g.setColorAt(0.25, centre);
        g.setColorAt(1, edge);
        p.fillRect(image.rect(), g);
    }

    // Scatters 26 drops. Each centre stays at least 4 px inside the edges, and each radius lies
    // between 2.2 and 6 px.
    void water_drops(QImage& image, std::uint32_t seed)
    {
        QPainter p(&image);
        smooth(p);
        Random random(seed);
        for (int i = 0; i < 26; ++i) {
            const QPointF c(random.between(4, image.width() - 4), random.between(4, image.height() - 4));
            const double r = random.between(2.2, 6.0);
            // A drop: clear body, darker rim on the shadow side, bright spark on the lit side.
            QRadialGradient body(c + QPointF(r * 0.3, r * 0.35), r * 1.1);
            body.setColorAt(0, QColor(255, 255, 255, 150));
            body.setColorAt(0.7, QColor(150, 225, 230, 120));
            body.setColorAt(1, QColor(40, 140, 160, 170));
            p.setPen(QPen(QColor(40, 130, 150, 120), 0.6));
            p.setBrush(body);
            p.drawEllipse(c, r, r * 1.08);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 230));
            // The spark sits up and left of the drop's centre, opposite the body gradient's
            // centre, which is shifted down and right. The drop itself is 8% taller than wide.
            p.drawEllipse(c - QPointF(r * 0.35, r * 0.4), r * 0.28, r * 0.22);
        }
    }

    void paint_ground(QImage& image, int m)
    {
        // Each number gets its own seed value, 1000 + m (for example 1009 for nine), for the
        // marble, mottle and drop patterns.
        const std::uint32_t seed = 1000 + std::uint32_t(m);
        // An m without a case leaves the canvas exactly as face_canvas created it.
        switch (m) {
        case 1:
            radial_ground(image, Qt::white, QColor(150, 228, 140));
            break;
        case 2:
            radial_ground(image, Qt::white, QColor(140, 125, 235));
            break;
        case 3:
            paint_marble(image, image.rect(), QColor(248, 248, 248), QColor(150, 150, 156), seed, 1.6);
            break;
        case 4:
            radial_ground(image, Qt::white, QColor(255, 190, 140));
            break;
        case 5: {
            QPainter p(&image);
            QLinearGradient g(0, 0, 0, image.height());
            g.setColorAt(0, QColor(200, 245, 180));
            g.setColorAt(1, QColor(170, 232, 150));
            p.fillRect(image.rect(), g);
            break;
        }
        case 6:
            paint_mottle(image, image.rect(), QColor(242, 234, 252), QColor(200, 180, 238), seed, 0.9);
            break;
        case 7:
            radial_ground(image, QColor(255, 196, 120), QColor(255, 222, 190), 0.8);
            break;
        case 8:
            radial_ground(image, QColor(95, 150, 255), QColor(218, 234, 255), 0.7);
            break;
        case 9: {
            QPainter p(&image);
            QLinearGradient g(0, 0, image.width(), image.height());
            g.setColorAt(0, QColor(205, 248, 244));
            g.setColorAt(1, QColor(170, 235, 232));
            p.fillRect(image.rect(), g);
            // The painter must end here because water_drops opens its own QPainter on the same
            // image, and Qt lets only one painter paint a device at a time.
            p.end();
            water_drops(image, seed);
            break;
        }
        case 10:
            paint_marble(image, image.rect(), QColor(255, 218, 230), QColor(225, 110, 150), seed, 1.6);
            break;
        }
    }

    // The ground and frame of the number m; returns the canvas.
    QImage face_canvas(int m)
    {
        // The ground is painted before the frame, so the frame band covers the ground's outer
        // edge.
        QImage image = canvas(face_width, face_height, Qt::white);
        paint_ground(image, m);
        const QColor frame = frame_colour(m);
        if (frame.isValid()) {
            QPainter p(&image);
            smooth(p);
            draw_frame(p, QRectF(image.rect()), frame_width, frame_radius, frame);
        }
        return image;
    }

    // The area inside the frame: 12 px in from each side, giving 91 x 124 px at (12, 12).
    QRectF content_box() { return QRectF(12, 12, face_width - 24, face_height - 24); }

    // ---------------------------------------------------------------- pips

    struct Spot {
        double u; // 0 left column, 0.5 middle, 1 right column
        double v; // 0 top row .. 1 bottom row
    };

    // Pip places of the playing cards, one to ten.
    const std::vector<Spot>& layout(int m)
    {
        // Index 0 is empty, so the index equals the number of pips. Columns sit at u 0, 0.5 and 1
        // and rows run from v 0 to 1; ten, for example, keeps its two middle pips at v = 1/6 and
        // 5/6 in the centre column.
        static const std::array<std::vector<Spot>, 11> layouts = { {
            {},
            { { 0.5, 0.5 } },
            { { 0.5, 0 }, { 0.5, 1 } },
            { { 0.5, 0 }, { 0.5, 0.5 }, { 0.5, 1 } },
            { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } },
            { { 0, 0 }, { 1, 0 }, { 0.5, 0.5 }, { 0, 1 }, { 1, 1 } },
            { { 0, 0 }, { 1, 0 }, { 0, 0.5 }, { 1, 0.5 }, { 0, 1 }, { 1, 1 } },
            { { 0, 0 }, { 1, 0 }, { 0.5, 0.25 }, { 0, 0.5 }, { 1, 0.5 }, { 0, 1 }, { 1, 1 } },
            { { 0, 0 }, { 1, 0 }, { 0.5, 0.25 }, { 0, 0.5 }, { 1, 0.5 }, { 0.5, 0.75 }, { 0, 1 }, { 1, 1 } },
            { { 0, 0 }, { 1, 0 }, { 0, 1.0 / 3 }, { 1, 1.0 / 3 }, { 0.5, 0.5 }, { 0, 2.0 / 3 },
                { 1, 2.0 / 3 }, { 0, 1 }, { 1, 1 } },
            { { 0, 0 }, { 1, 0 }, { 0.5, 1.0 / 6 }, { 0, 1.0 / 3 }, { 1, 1.0 / 3 }, { 0, 2.0 / 3 },
                { 1, 2.0 / 3 }, { 0.5, 5.0 / 6 }, { 0, 1 }, { 1, 1 } },
        } };
        // at() throws std::out_of_range for an index past 10 instead of reading beyond the array.
        return layouts.at(std::size_t(m));
    }

    // Pip height in pixels: few pips are drawn large, ten still fit three abreast.
    double pip_size(int m)
    {
        // Indexed by m like layout, so entry 0 is unused. A face with one pip draws it 64 px high,
        // and ten pips are 25 px each.
        static const double sizes[] = { 0, 64, 42, 38, 36, 34, 31, 27, 27, 25, 25 };
        return sizes[m];
    }

    void draw_pips(QImage& image, Pip pip, int m, const QColor& colour, bool lower_upside_down)
    {
        QPainter p(&image);
        smooth(p);
        const double s = pip_size(m);
        // The pip area is the content box widened by 2 px and heightened by 1 px on each side,
        // running from (10, 11) to (105, 137).
        const QRectF box = content_box().adjusted(-2, -1, 2, 1);
        // Centres are kept half a pip inside that area so no pip crosses it. For ten 25 px pips, x
        // runs from 22.5 to 92.5 and y from 23.5 to 124.5, so the spot (0.5, 1/6) lands at (57.5,
        // about 40.3).
        const double left = box.left() + s / 2, right = box.right() - s / 2;
        const double top = box.top() + s / 2, bottom = box.bottom() - s / 2;
        for (const Spot& spot : layout(m)) {
            const QPointF c(left + (right - left) * spot.u, top + (bottom - top) * spot.v);
            // Only pips strictly below the middle are turned over; a pip on the middle row at v =
            // 0.5 stays upright.
            draw_pip(p, pip, c, s, lower_upside_down && spot.v > 0.5, colour);
        }
    }

    // ---------------------------------------------------------------- words and numerals

    // Fits text ink into `box`, never larger than the font's own size times `max_scale`.
    void draw_word(
        QImage& image, const QPainterPath& path, const QRectF& box, double max_scale, const TextStyle& style)
    {
        const QRectF ink = path.boundingRect();
        // The smallest of the width fit, the height fit and the cap wins. For example, ink 50 x 70
        // in a 91 x 96 box gives 1.82, 1.37 and the cap 0.8, so the scale is 0.8.
        double scale = std::min({ box.width() / ink.width(), box.height() / ink.height(), max_scale });
        QTransform t;
        // Qt applies these steps in reverse order of the calls: the ink centre moves to the
        // origin, is scaled there, and is then moved onto the box centre.
        t.translate(box.center().x(), box.center().y());
        t.scale(scale, scale);
        t.translate(-ink.center().x(), -ink.center().y());
        QPainter p(&image);
        smooth(p);
        paint_text(p, t.map(path), style);
    }

    // Index 0 of each table is empty so that m picks its own number directly.
    const char* const arabic_words[]
        = { "", "واحد", "اثنان", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة", "عشرة" };
    const char* const english_words[]
        = { "", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten" };
    const char* const indic_numerals[] = { "", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩", "١٠" };

    const QColor pip_red(225, 20, 25);
    const QColor orange_brown(200, 95, 10);

} // namespace

QImage draw_face(Bank bank, int m)
{
    QImage image = face_canvas(m);
    // Box for the number words: the content box 3 px wider on each side and 20 px shorter at top
    // and bottom, running from (9, 32) to (106, 116).
    const QRectF word_box = content_box().adjusted(-3, 20, 3, -20);
    // One red style with a 2.5 px halo width serves the Western, Indic and English faces.
    TextStyle red { pip_red };
    red.halo_width = 2.5;
    switch (bank) {
    case Bank::Diamonds:
        draw_pips(image, Pip::Diamond, m, pip_red, false);
        break;
    case Bank::Hearts:
        // Only the two and four of hearts turn their lower pips upside down; every other heart
        // face keeps all its pips upright.
        draw_pips(image, Pip::Heart, m, pip_red, m == 2 || m == 4);
        break;
    case Bank::Stars:
        draw_pips(image, Pip::Star, m, QColor(255, 140, 0), false);
        break;
    case Bank::Balls:
        // The two of balls uses a cyan blue; every other ball face uses a deeper blue.
        draw_pips(image, Pip::Ball, m, m == 2 ? QColor(20, 195, 200) : QColor(30, 90, 230), false);
        break;
    case Bank::Western:
        // Numerals get the content box less 14 px at top and bottom, from (12, 26) to (103, 122),
        // and may grow to at most 0.8 times the font's own size.
        draw_word(image, text_path(QString::number(m), latin_bold(100)),
            content_box().adjusted(0, 14, 0, -14), 0.8, red);
        break;
    case Bank::Indic:
        draw_word(image, text_path(QString::fromUtf8(indic_numerals[m]), arabic_sans_bold(100)),
            content_box().adjusted(0, 14, 0, -14), 0.95, red);
        break;
    case Bank::Arabic: {
        TextStyle style { orange_brown };
        style.halo_width = 2.5;
        // The Arabic word is laid out right to left in its own orange-brown style and capped at
        // 0.55. The English word below shares word_box but is capped at 0.36.
        draw_word(image, text_path(QString::fromUtf8(arabic_words[m]), naskh_bold(100), Qt::RightToLeft),
            word_box, 0.55, style);
        break;
    }
    case Bank::English:
        draw_word(
            image, text_path(QString::fromUtf8(english_words[m]), latin_bold(100)), word_box, 0.36, red);
        break;
    }
    return image;
}

} // namespace pm
