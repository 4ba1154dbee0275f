// SPDX-License-Identifier: GPL-3.0-or-later
// Motifs drawn with paths: the flowers, the horse, the tree and the bird of
// the card backs, and the pips of the counting faces.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace pm {

// A rose bloom with two leaves, filling `box` (square works best).
void draw_rose(QPainter& p, const QRectF& box, const QColor& petal, bool with_leaves = true);

// A sunflower head: golden petals around a brown seed disk, centred in `box`.
void draw_sunflower(QPainter& p, const QRectF& box);

// A horse standing on its hind legs, facing left, filling `box`.
void draw_rearing_horse(QPainter& p, const QRectF& box, const QColor& coat, const QColor& outline);

// A round green tree with a brown trunk, standing on the bottom of `box`.
void draw_tree(QPainter& p, const QRectF& box);

// A red cardinal perched on a twig, facing left, filling `box`.
void draw_cardinal(QPainter& p, const QRectF& box);

// A five-pointed star centred at `centre`.
QPainterPath star_path(
    const QPointF& centre, double outer_radius, double inner_radius, double turn_degrees = 0);

// Pips of the counting faces, `size` pixels tall, centred at `centre`.
enum class Pip { Diamond, Heart, Star, Ball };
void draw_pip(
    QPainter& p, Pip pip, const QPointF& centre, double size, bool upsideDown, const QColor& colour);

// A rounded frame: the band between the picture's edge and an inner rounded
// rectangle, with a light inner line and a dark outer line.
void draw_frame(QPainter& p, const QRectF& outer, double width, double radius, const QColor& colour);

} // namespace pm
