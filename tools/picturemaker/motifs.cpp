// SPDX-License-Identifier: GPL-3.0-or-later
#include "motifs.h"

#include "paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pm {

namespace {

    constexpr double pi = 3.14159265358979323846;

    // A smooth closed or open curve through the points (Catmull-Rom as cubic Béziers).
    QPainterPath smooth_curve(const std::vector<QPointF>& pts, bool closed)
    {
        QPainterPath path;
        const int n = int(pts.size());
        // Fewer than two points give an empty path.
        if (n < 2) return path;
        auto at = [&](int i) {
            // Closed curves wrap indices around; open curves clamp them, so the end segments reuse
            // the end points as their outer neighbours.
            if (closed) return pts[std::size_t((i % n + n) % n)];
            return pts[std::size_t(std::clamp(i, 0, n - 1))];
        };
        path.moveTo(pts[0]);
        // n points make n segments when the curve is closed and n - 1 when it is open.
        const int segments = closed ? n : n - 1;
        for (int i = 0; i < segments; ++i) {
            const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            // Each inner control point is the segment end plus or minus a sixth of the chord
            // between its neighbours, so the tangents agree on both sides of every joint.
            path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
        }
        if (closed) path.closeSubpath();
        return path;
    }

    // A tapering shape along a curve: `width0` at the start, `width1` at the end.
    QPainterPath taper(const std::vector<QPointF>& pts, double width0, double width1)
    {
        const QPainterPath spine = smooth_curve(pts, false);
        std::vector<QPointF> left, right;
        // The spine is sampled at 25 points, from t = 0 to 1.
        const int steps = 24;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            const QPointF p = spine.pointAtPercent(t);
            const double angle = spine.angleAtPercent(t) * pi / 180.0;
            const QPointF normal(-std::sin(angle), -std::cos(angle)); // Qt angles run counter-clockwise
            // Half of the linearly blended width goes to each side. For example, 4.5 to 1.0 at t =
            // 0.5 gives 1.375 on each side.
            const double w = (width0 + (width1 - width0) * t) / 2;
            left.push_back(p + normal * w);
            right.push_back(p - normal * w);
        }
        QPainterPath shape;
        shape.moveTo(left.front());
        for (const QPointF& q : left) shape.lineTo(q);
        // The left edge forward, then the right edge backward, traces the outline once around.
        for (auto it = right.rbegin(); it != right.rend(); ++it) shape.lineTo(*it);
        shape.closeSubpath();
        return shape;
    }

    QPainterPath ellipse_at(const QPointF& c, double rx, double ry, double degrees)
    {
        QPainterPath e;
        // The ellipse is built at the origin so that the rotation turns it about its own centre.
        e.addEllipse(QPointF(0, 0), rx, ry);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(degrees);
        return t.map(e);
    }

    // One petal pointing up from the origin to (0, -1), cupped at the tip.
    QPainterPath petal_path(double fatness)
    {
        QPainterPath p;
        // The petal starts and ends at the origin. Fatness sets how far its sides bulge, and the
        // tip curve peaks at y = -1.07.
        p.moveTo(0, 0);
        p.cubicTo(-fatness, -0.15, -fatness * 1.25, -0.85, -0.28, -1.0);
        p.quadTo(0, -1.07, 0.28, -1.0);
        p.cubicTo(fatness * 1.25, -0.85, fatness, -0.15, 0, 0);
        return p;
    }

    QPainterPath placed(const QPainterPath& unit, const QPointF& at, double scale, double degrees)
    {
        // Qt applies these in reverse order of the calls: the unit path is scaled, then rotated,
        // then moved to `at`.
        QTransform t;
        t.translate(at.x(), at.y());
        t.rotate(degrees);
        t.scale(scale, scale);
        return t.map(unit);
    }

    void draw_leaf(QPainter& p, const QPointF& base, double length, double degrees)
    {
        // A unit leaf pointing up from its base to (0, -1); placed scales it to `length` and turns
        // it by `degrees`.
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.cubicTo(-0.38, -0.25, -0.30, -0.75, 0, -1.0);
        leaf.cubicTo(0.30, -0.75, 0.38, -0.25, 0, 0);
        const QPainterPath shape = placed(leaf, base, length, degrees);
        const QRectF b = shape.boundingRect();
        QLinearGradient shade(b.topLeft(), b.bottomRight());
        shade.setColorAt(0, QColor(120, 200, 70));
        shade.setColorAt(1, QColor(30, 120, 40));
        // Pen widths are fractions of the length, so the outlines keep their proportion at any
        // size.
        p.setPen(QPen(QColor(20, 80, 25), length * 0.04));
        p.setBrush(shade);
        p.drawPath(shape);
        // The midrib runs from just above the base to 0.9 of the leaf's length with a slight bow.
        QPainterPath rib;
        rib.moveTo(0, -0.05);
        rib.quadTo(0.04, -0.5, 0, -0.9);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 90, 30, 200), length * 0.035, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(placed(rib, base, length, degrees));
    }

} // namespace

// ---------------------------------------------------------------- rose

void draw_rose(QPainter& p, const QRectF& box, const QColor& petal, bool with_leaves)
{
    p.save();
    const double size = std::min(box.width(), box.height());
    // With leaves, the bloom moves up by 6% of the size and its radius shrinks from 0.46 to 0.36
    // of it, leaving room below for the leaves.
    const QPointF c = box.center() - QPointF(0, with_leaves ? size * 0.06 : 0);
    const double r = size * (with_leaves ? 0.36 : 0.46);
    // Three tints are derived from the petal colour: a deeper, orange-leaning one for petal bases,
    // a dark outline and a light tip.
    const QColor deep = mix(petal, QColor(240, 120, 0), 0.55);
    const QColor edge = mix(petal.darker(170), QColor(170, 80, 0), 0.6);
    const QColor light = mix(petal, Qt::white, 0.55);

    if (with_leaves) {
        // Qt rotates clockwise with y pointing down, so 125 degrees turns the up-pointing leaf
        // down and right, and -125 turns it down and left, each from a base below the bloom.
        draw_leaf(p, c + QPointF(-r * 0.55, r * 0.75), r * 0.95, -125);
        draw_leaf(p, c + QPointF(r * 0.55, r * 0.75), r * 0.95, 125);
    }

    // Draws `count` petals evenly spaced from start_degrees. `shade` blends the base colours
    // toward black, most in the outer layer.
    auto petal_layer = [&](int count, double radius, double start_degrees, double fatness, double shade) {
        for (int i = 0; i < count; ++i) {
            const double a = start_degrees + 360.0 * i / count;
            const QPainterPath shape = placed(petal_path(fatness), c, radius, a);
            // The gradient is centred on the bloom, so every petal is dark at the heart and light
            // at its tip.
            QRadialGradient g(c, radius);
            g.setFocalPoint(c);
            g.setColorAt(0, mix(deep, Qt::black, shade));
            g.setColorAt(0.55, mix(petal, Qt::black, shade * 0.5));
            g.setColorAt(1, light);
            // The pen is at least 0.8 px so small roses keep a visible outline.
            p.setPen(QPen(edge, std::max(0.8, r * 0.035)));
            p.setBrush(g);
            p.drawPath(shape);
        }
    };
    // The outer layer is drawn first so the smaller layers cover it. The second layer's 36-degree
    // start, half of the 72-degree spacing, puts its petals between the five of the first.
    petal_layer(5, r * 1.00, 0, 0.62, 0.10);
    petal_layer(5, r * 0.80, 36, 0.58, 0.05);
    petal_layer(4, r * 0.60, 15, 0.55, 0.0);

    // The closed heart of the bloom: a bud wrapped by curling petal edges.
    QRadialGradient bud(c - QPointF(r * 0.1, r * 0.12), r * 0.45);
    bud.setColorAt(0, light);
    bud.setColorAt(0.6, petal);
    bud.setColorAt(1, deep);
    p.setPen(QPen(edge, std::max(0.8, r * 0.035)));
    p.setBrush(bud);
    // The bud is an ellipse slightly wider than tall, drawn over the bases of all the petals.
    p.drawEllipse(c, r * 0.38, r * 0.36);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, std::max(0.9, r * 0.05), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double rr = r * (0.30 - i * 0.09);
        const QRectF arc_box(c.x() - rr, c.y() - rr * 0.9, rr * 2, rr * 1.8);
        // Angles are in Qt's sixteenths of a degree. Each arc spans 200 degrees, starting at 40,
        // 160 and 280, on radii of 0.30, 0.21 and 0.12 of r.
        p.drawArc(arc_box, (40 + i * 120) * 16, 200 * 16);
    }
    p.restore();
}

// ---------------------------------------------------------------- sunflower

void draw_sunflower(QPainter& p, const QRectF& box)
{
    p.save();
    const double size = std::min(box.width(), box.height());
    const QPointF c = box.center();
    // The radius is half the shorter side, so the longest petals reach just inside the box edge.
    const double r = size * 0.5;
    const QPainterPath unit_petal = petal_path(0.30);

    // Each ring holds `count` petals of `length` times r, all from the one unit petal.
    auto ring = [&](int count, double offset, const QColor& inner, const QColor& outer, double length) {
        for (int i = 0; i < count; ++i) {
            const double a = offset + 360.0 * i / count;
            const QPainterPath shape = placed(unit_petal, c, r * length, a);
            QRadialGradient g(c, r * length);
            g.setColorAt(0.3, inner);
            g.setColorAt(1, outer);
            p.setPen(QPen(QColor(190, 120, 0), std::max(0.6, r * 0.02)));
            p.setBrush(g);
            p.drawPath(shape);
        }
    };
    // The back ring is drawn first, slightly longer, and turned by 11.25 degrees, half the
    // 22.5-degree spacing, so its tips show between the front petals.
    ring(16, 11.25, QColor(240, 150, 0), QColor(255, 190, 20), 0.98);
    ring(16, 0, QColor(250, 170, 0), QColor(255, 225, 40), 0.92);

    const double disk = r * 0.42;
    // The disk gradient's centre is shifted up and left, so the disk is lightest there.
    QRadialGradient g(c - QPointF(disk * 0.3, disk * 0.3), disk * 1.3);
    g.setColorAt(0, QColor(140, 80, 30));
    g.setColorAt(1, QColor(60, 30, 10));
    p.setPen(QPen(QColor(70, 35, 5), std::max(0.8, r * 0.025)));
    p.setBrush(g);
    p.drawEllipse(c, disk, disk);
    // Seeds in the sunflower's own spiral.
    p.setPen(Qt::NoPen);
    // The golden angle in radians, about 137.5 degrees.
    const double golden = pi * (3 - std::sqrt(5.0));
    const int seeds = 70;
    for (int i = 1; i < seeds; ++i) {
        // The radius grows with the square root of the index, so the 69 seeds spread evenly over
        // the disk, the last one close to 0.9 of its radius.
        const double rr = disk * 0.9 * std::sqrt(double(i) / seeds);
        const QPointF s = c + QPointF(std::cos(i * golden) * rr, std::sin(i * golden) * rr);
        p.setBrush(QColor(190, 130, 50, 200));
        p.drawEllipse(s, disk * 0.06, disk * 0.06);
    }
    p.restore();
}

// ---------------------------------------------------------------- horse

void draw_rearing_horse(QPainter& p, const QRectF& box, const QColor& coat, const QColor& outline)
{
    // Drawn in a 100 x 100 square, facing left, standing on its hind legs:
    // one smooth outline for the near side, the far legs behind it.
    QPainterPath body = smooth_curve(
        {
            { 13, 21 }, { 16, 24.5 }, { 22, 24 }, { 28, 22 }, { 32, 25 }, // muzzle, chin, throat
            { 35, 32 }, { 36, 38 }, // front of the neck, chest
            { 30, 37 }, { 24, 38 }, { 20, 43 }, { 19, 49 }, { 20, 52 },
            { 24, 51 }, // near foreleg, raised and bent
            { 24, 46 }, { 28, 43 }, { 36, 45 }, { 42, 55 }, { 49, 64 }, { 55, 70 }, // belly
            { 54, 78 }, { 50, 87 }, { 47, 94 }, { 46, 97 }, { 53, 97 }, // near hind leg
            { 55, 90 }, { 59, 81 }, { 64, 76 }, { 70, 70 }, { 74, 62 }, { 73, 53 },
            { 68, 45 }, // buttock, croup
            { 61, 37 }, { 53, 28 }, { 47, 20 }, // back, withers
            { 40, 14 }, { 35, 8 }, { 31, 6.5 }, { 26, 8 }, { 20, 12 }, { 15, 17 }, // crest, poll, face
        },
        true);
    // The ear is a separate tapered shape. WindingFill and simplified merge it with the body into
    // one outline, so no seam between them is stroked.
    body.addPath(taper({ { 31, 8 }, { 31, 1 } }, 4.5, 1.0)); // ear
    body.setFillRule(Qt::WindingFill);
    body = body.simplified();

    QPainterPath far_legs;
    far_legs.setFillRule(Qt::WindingFill);
    // The far legs narrow toward the hoof: 7.5 to 4.5 units for the foreleg, 9 to 4.5 for the hind
    // leg.
    far_legs.addPath(taper({ { 40, 48 }, { 32, 50 }, { 28, 56 }, { 28, 63 } }, 7.5, 4.5)); // far foreleg
    far_legs.addPath(taper({ { 64, 70 }, { 66, 80 }, { 61, 89 }, { 59, 96 } }, 9, 4.5)); // far hind leg
    far_legs = far_legs.simplified();

    QPainterPath hooves;
    // One hoof at the end of each of the four legs, filled later without a pen.
    hooves.addPath(ellipse_at({ 20.5, 51.5 }, 3.2, 2.0, -20));
    hooves.addPath(ellipse_at({ 28, 63.5 }, 2.8, 2.0, 0));
    hooves.addPath(ellipse_at({ 49.5, 97 }, 3.8, 2.0, 0));
    hooves.addPath(ellipse_at({ 59, 96.5 }, 3.2, 2.0, 0));

    QPainterPath mane;
    mane.setFillRule(Qt::WindingFill);
    mane.addPath(taper({ { 33, 7 }, { 40, 9 }, { 46, 13 }, { 52, 17 } }, 6, 1.5));
    mane.addPath(taper({ { 37, 11 }, { 44, 16 }, { 50, 21 }, { 55, 24 } }, 6, 1.5));
    mane.addPath(taper({ { 41, 17 }, { 48, 23 }, { 54, 28 }, { 58, 31 } }, 6, 1.5));
    mane.addPath(taper({ { 31, 7 }, { 27, 8 }, { 24, 11 } }, 3.5, 1.0)); // forelock
    QPainterPath tail;
    tail.setFillRule(Qt::WindingFill);
    tail.addPath(taper({ { 70, 49 }, { 79, 52 }, { 85, 62 }, { 88, 78 } }, 8, 2));
    tail.addPath(taper({ { 71, 52 }, { 78, 59 }, { 80, 70 }, { 83, 84 } }, 7, 1.5));
    tail.addPath(taper({ { 70, 50 }, { 80, 50 }, { 88, 56 }, { 93, 66 } }, 6, 1.5));

    p.save();
    // With combine set to true, the 100-unit square is scaled to the box and moved to its corner,
    // on top of any transform the painter already has.
    p.setTransform(QTransform::fromScale(box.width() / 100.0, box.height() / 100.0)
            * QTransform::fromTranslate(box.left(), box.top()),
        true);
    const double line = 1.4;
    // Mane and tail are merged into one shape, so the overlapping strands get a single outline.
    QPainterPath hair = mane.united(tail).simplified();
    QLinearGradient hair_shade(20, 0, 90, 90);
    hair_shade.setColorAt(0, coat.darker(108));
    hair_shade.setColorAt(1, coat.darker(125));
    p.setPen(QPen(outline, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(hair_shade);
    p.drawPath(hair);
    // Hair is drawn first, then the far legs, then the body, so each later layer covers the roots
    // of the earlier ones.
    p.setBrush(coat.darker(118));
    p.drawPath(far_legs);

    QLinearGradient shade(20, 10, 80, 90);
    shade.setColorAt(0, coat.lighter(105));
    shade.setColorAt(1, coat.darker(118));
    p.setBrush(shade);
    p.drawPath(body);
    p.setBrush(outline);
    p.setPen(Qt::NoPen);
    // The hooves are filled in the outline colour with no pen.
    p.drawPath(hooves);
    // Eye and nostril.
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(27, 12), 1.5, 1.5);
    p.drawEllipse(QPointF(15.5, 19.5), 0.9, 0.9);
    // The mane's strands, drawn over the neck.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(coat.darker(140), 0.8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(smooth_curve({ { 38, 10 }, { 45, 15 }, { 51, 20 } }, false));
    // This second stroke lies on the tail rather than the neck.
    p.drawPath(smooth_curve({ { 76, 55 }, { 82, 64 }, { 85, 76 } }, false));
    p.restore();
}

// ---------------------------------------------------------------- tree

void draw_tree(QPainter& p, const QRectF& box)
{
    p.save();
    p.setTransform(QTransform::fromScale(box.width() / 100.0, box.height() / 100.0)
            * QTransform::fromTranslate(box.left(), box.top()),
        true);
    // Trunk with two branches into the crown.
    QPainterPath trunk;
    trunk.setFillRule(Qt::WindingFill);
    // Trunk, two branches and two root flares overlap; simplifying them when they are drawn gives
    // a single outline.
    trunk.addPath(taper({ { 50, 100 }, { 50, 75 }, { 50, 52 } }, 16, 9));
    trunk.addPath(taper({ { 50, 66 }, { 40, 56 }, { 34, 48 } }, 6, 3));
    trunk.addPath(taper({ { 50, 62 }, { 60, 54 }, { 66, 46 } }, 6, 3));
    trunk.addPath(taper({ { 50, 100 }, { 42, 100 } }, 6, 2));
    trunk.addPath(taper({ { 50, 100 }, { 59, 100 } }, 6, 2));
    // The bark shades horizontally across the trunk from x 40 to 60, light on the left.
    QLinearGradient bark(40, 0, 60, 0);
    bark.setColorAt(0, QColor(150, 95, 45));
    bark.setColorAt(1, QColor(95, 55, 20));
    p.setPen(QPen(QColor(70, 40, 15), 1.0));
    p.setBrush(bark);
    p.drawPath(trunk.simplified());

    // The crown: overlapping round clumps of leaves, lit from the top left.
    struct Clump {
        double x, y, r;
    };
    // Each clump is (x, y, radius) in the 100-unit square; the central clump at (50, 40) is the
    // largest.
    const Clump clumps[] = {
        { 50, 40, 26 },
        { 30, 44, 17 },
        { 70, 44, 17 },
        { 38, 26, 18 },
        { 62, 26, 18 },
        { 50, 16, 17 },
        { 26, 32, 13 },
        { 74, 32, 13 },
        { 50, 52, 16 },
    };
    QPainterPath crown;
    crown.setFillRule(Qt::WindingFill);
    for (const Clump& k : clumps) crown.addEllipse(QPointF(k.x, k.y), k.r, k.r);
    // The union of the clumps gives one outline around the whole crown.
    crown = crown.simplified();
    // The crown gradient is centred up and left at (38, 20), so the crown is lightest there.
    QRadialGradient leaves(38, 20, 60);
    leaves.setColorAt(0, QColor(120, 210, 70));
    leaves.setColorAt(0.6, QColor(45, 150, 45));
    leaves.setColorAt(1, QColor(20, 95, 30));
    p.setPen(QPen(QColor(20, 80, 25), 1.3));
    p.setBrush(leaves);
    p.drawPath(crown);
    // Light on each clump.
    p.setPen(Qt::NoPen);
    for (const Clump& k : clumps) {
        // Each glow sits up and left of its clump's centre and fades to full transparency at its
        // rim.
        QRadialGradient glow(k.x - k.r * 0.35, k.y - k.r * 0.4, k.r * 0.7);
        glow.setColorAt(0, QColor(190, 245, 120, 150));
        glow.setColorAt(1, QColor(190, 245, 120, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(k.x - k.r * 0.2, k.y - k.r * 0.25), k.r * 0.7, k.r * 0.7);
    }
    p.restore();
}

// ---------------------------------------------------------------- cardinal

void draw_cardinal(QPainter& p, const QRectF& box)
{
    p.save();
    p.setTransform(QTransform::fromScale(box.width() / 100.0, box.height() / 100.0)
            * QTransform::fromTranslate(box.left(), box.top()),
        true);
    const QColor red(220, 25, 25), darkRed(150, 10, 15), outline(90, 0, 5);

    // Twig under the bird.
    p.setPen(QPen(QColor(100, 60, 25), 4.5, Qt::SolidLine, Qt::RoundCap));
    // The twig is drawn first so that the bird covers it.
    p.drawLine(QPointF(4, 82), QPointF(96, 76));
    p.setPen(QPen(QColor(100, 60, 25), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 78), QPointF(82, 68));

    // The tail is drawn before the body so that the body covers its root.
    QPainterPath tail = taper({ { 58, 62 }, { 72, 74 }, { 84, 90 } }, 12, 9);
    QPainterPath bird;
    bird.setFillRule(Qt::WindingFill);
    bird.addPath(smooth_curve(
        { { 30, 42 }, { 40, 32 }, { 58, 40 }, { 68, 56 }, { 62, 70 }, { 46, 74 }, { 32, 64 }, { 27, 52 } },
        true));
    bird.addPath(ellipse_at({ 34, 33 }, 13, 12, 0)); // head
    bird.addPath(taper({ { 36, 24 }, { 44, 14 }, { 52, 8 } }, 12, 1.5)); // crest
    // Body, head and crest are merged into one outlined shape.
    bird = bird.simplified();

    p.setPen(QPen(outline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient tail_shade(58, 62, 84, 90);
    tail_shade.setColorAt(0, darkRed);
    tail_shade.setColorAt(1, darkRed.darker(120));
    p.setBrush(tail_shade);
    p.drawPath(tail);

    QRadialGradient plumage(30, 36, 55);
    plumage.setColorAt(0, QColor(255, 80, 60));
    plumage.setColorAt(0.5, red);
    plumage.setColorAt(1, darkRed);
    p.setBrush(plumage);
    p.drawPath(bird);

    // Wing folded along the back.
    QPainterPath wing
        = smooth_curve({ { 44, 46 }, { 56, 44 }, { 68, 58 }, { 70, 68 }, { 58, 64 }, { 47, 56 } }, true);
    p.setBrush(darkRed);
    p.drawPath(wing);
    p.setPen(QPen(QColor(110, 5, 10), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smooth_curve({ { 50, 52 }, { 60, 55 }, { 66, 63 } }, false));

    // Black mask around the beak and the eye.
    QPainterPath mask;
    mask.addPath(ellipse_at({ 26, 38 }, 8, 7, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 15, 15));
    // Intersecting with the bird keeps the black mask inside the bird's outline.
    p.drawPath(mask.intersected(bird));
    // Beak: a stout orange cone.
    QPainterPath beak;
    beak.moveTo(24, 32);
    beak.quadTo(12, 35, 13, 39);
    beak.quadTo(20, 43, 26, 42);
    beak.closeSubpath();
    p.setPen(QPen(QColor(150, 70, 0), 0.9));
    p.setBrush(QColor(255, 150, 40));
    p.drawPath(beak);
    p.setPen(QPen(QColor(150, 70, 0), 0.7));
    // The line where the two halves of the beak meet.
    p.drawLine(QPointF(14, 38.5), QPointF(25, 37.5));
    // Eye with a spark of light.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(31, 32), 2.6, 2.6);
    p.setBrush(Qt::white);
    // A white spark up and left of the eye's centre.
    p.drawEllipse(QPointF(30.2, 31.2), 0.9, 0.9);
    // Feet gripping the twig.
    p.setPen(QPen(QColor(90, 50, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(44, 73), QPointF(42, 80));
    p.drawLine(QPointF(52, 73), QPointF(51, 79.5));
    p.restore();
}

// ---------------------------------------------------------------- pips

QPainterPath star_path(const QPointF& centre, double outer_radius, double inner_radius, double turn_degrees)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten points alternate between the outer and inner radius, 36 degrees apart.
        const double r = i % 2 ? inner_radius : outer_radius;
        // The first point is at -90 degrees, straight up with y pointing down, so with no turn the
        // star points up.
        const double a = (turn_degrees - 90 + 36.0 * i) * pi / 180.0;
        const QPointF q = centre + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    path.closeSubpath();
    return path;
}

namespace {

    QPainterPath unit_heart()
    {
        QPainterPath h;
        // The unit heart is 1.0 wide. Its tip is at y 0.47, its lobes reach up to -0.48 and the
        // notch between them is at -0.27.
        h.moveTo(0, 0.47);
        h.cubicTo(-0.30, 0.24, -0.50, 0.05, -0.50, -0.17);
        h.cubicTo(-0.50, -0.36, -0.37, -0.48, -0.25, -0.48);
        h.cubicTo(-0.12, -0.48, -0.03, -0.40, 0, -0.27);
        h.cubicTo(0.03, -0.40, 0.12, -0.48, 0.25, -0.48);
        h.cubicTo(0.37, -0.48, 0.50, -0.36, 0.50, -0.17);
        h.cubicTo(0.50, 0.05, 0.30, 0.24, 0, 0.47);
        h.closeSubpath();
        return h;
    }

    QPainterPath unit_diamond()
    {
        // The unit diamond is 1.0 tall and 0.8 wide, with its sides curving in toward the centre.
        QPainterPath d;
        d.moveTo(0, -0.5);
        d.quadTo(0.14, -0.16, 0.40, 0);
        d.quadTo(0.14, 0.16, 0, 0.5);
        d.quadTo(-0.14, 0.16, -0.40, 0);
        d.quadTo(-0.14, -0.16, 0, -0.5);
        d.closeSubpath();
        return d;
    }

    // Fills a pip shape with a lit gradient, a darker rim and a small shine.
    void paint_glossy(
        QPainter& p, const QPainterPath& shape, const QColor& colour, const QPointF& shine, double size)
    {
        const QRectF b = shape.boundingRect();
        // The gradient is centred up and left of the shape's middle, with a radius of 0.8 of its
        // larger side.
        QRadialGradient g(
            b.center() - QPointF(b.width() * 0.2, b.height() * 0.25), std::max(b.width(), b.height()) * 0.8);
        g.setColorAt(0, colour.lighter(135));
        g.setColorAt(0.6, colour);
        g.setColorAt(1, colour.darker(140));
        // The pen is at least 0.9 px so small pips keep a visible outline.
        p.setPen(QPen(
            colour.darker(190), std::max(0.9, size * 0.045), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(shape);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(shine, size * 0.09, size * 0.06);
    }

} // namespace

void draw_pip(QPainter& p, Pip pip, const QPointF& centre, double size, bool upsideDown, const QColor& colour)
{
    p.save();
    QTransform t;
    t.translate(centre.x(), centre.y());
    // Rotating about the centre turns the shape and its shine point together; an upside-down heart
    // has its shine at the lower right.
    if (upsideDown) t.rotate(180);
    // Unit shapes about one unit tall become `size` pixels tall.
    t.scale(size, size);
    switch (pip) {
    case Pip::Diamond: {
        const QPainterPath shape = t.map(unit_diamond());
        paint_glossy(p, shape, colour, t.map(QPointF(-0.09, -0.16)), size);
        break;
    }
    case Pip::Heart: {
        const QPainterPath shape = t.map(unit_heart());
        paint_glossy(p, shape, colour, t.map(QPointF(-0.26, -0.24)), size);
        break;
    }
    case Pip::Star: {
        const QPainterPath shape = t.map(star_path({ 0, 0.04 }, 0.54, 0.23));
        // The star's radial gradient is centred on the pip centre itself, so turning the star over
        // does not change its shading.
        QRadialGradient g(centre, size * 0.5);
        g.setColorAt(0, QColor(255, 230, 90));
        g.setColorAt(0.55, colour);
        g.setColorAt(1, colour.darker(125));
        p.setPen(QPen(
            colour.darker(170), std::max(0.9, size * 0.045), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(shape);
        break;
    }
    // The ball is drawn in pixel coordinates without t, so upsideDown does not change it. Its
    // diameter is 0.94 of size.
    case Pip::Ball: {
        QRadialGradient g(centre - QPointF(size * 0.16, size * 0.18), size * 0.62);
        g.setColorAt(0, colour.lighter(170));
        g.setColorAt(0.45, colour);
        g.setColorAt(1, colour.darker(190));
        p.setPen(QPen(colour.darker(230), std::max(0.8, size * 0.03)));
        p.setBrush(g);
        p.drawEllipse(centre, size * 0.47, size * 0.47);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(centre - QPointF(size * 0.17, size * 0.19), size * 0.1, size * 0.075);
        break;
    }
    }
    p.restore();
}

// ---------------------------------------------------------------- frames

void draw_frame(QPainter& p, const QRectF& outer, double width, double radius, const QColor& colour)
{
    p.save();
    QPainterPath band;
    // Odd-even fill keeps only the band between the outer rectangle and the inner rounded one.
    band.setFillRule(Qt::OddEvenFill);
    band.addRect(outer);
    band.addRoundedRect(outer.adjusted(width, width, -width, -width), radius, radius);
    QLinearGradient g(outer.topLeft(), outer.bottomRight());
    g.setColorAt(0, colour.lighter(130));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(band);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour.darker(160), 1.0));
    // The inset of half a pixel puts the 1 px dark line on whole pixels along the outer edge.
    p.drawRect(outer.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
    // A light line runs along the inner rounded edge, straddling the band's inner boundary.
    p.drawRoundedRect(outer.adjusted(width - 0.6, width - 0.6, -width + 0.6, -width + 0.6), radius, radius);
    p.restore();
}

} // namespace pm
