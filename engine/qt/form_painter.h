// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a window of the forms engine: the background at its own size, then every
// visible control from the bottom of the drawing order up, pictures stretched to
// their boxes, captions shaped and fitted to theirs.
#pragma once

#include <engine/form.h>
#include <engine/frame.h>
#include <engine/qt/prerendered.h>

#include <QImage>
#include <QRectF>

class QPainter;

namespace engine {

// A box in twips as pixels at 96 dots per inch.
QRectF to_pixels(const Rect& twips);

// The part of a box (twips) that lies on the client area, in whole pixels: empty for
// a box that lies elsewhere, or whose position or size is not a finite number.
QRect on_client(const Form&, const Rect& twips);
QSize client_size(const Form&);

// Carries out the steps of a frame that touch `dirty` (pixels); what it does live,
// not from the carried pack, is counted and recorded in `context` if it asks.
void paint_frame(
    QPainter&, const FrameDescription&, const QRectF& dirty, const prerendered::PaintContext& = {});

// Paints the part of the client area inside `dirty` (pixels).
void paint_form(QPainter&, const Form&, const QRectF& dirty, const prerendered::PaintContext& = {});

// The client area as a person sees it, at `scale` times its size; a null image
// for a client area of no width or no height.
QImage render_form(const Form&, qreal scale = 1.0, const prerendered::PaintContext& = {});

// For tests of the carried first frame: forgets the sizes captions were fitted at,
// so that the next frame fits them anew (from the pack, or by measuring them).
void forget_fitted_sizes();

} // namespace engine
