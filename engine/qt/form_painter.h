// Draws a window of the forms engine: the background at its own size, then every
// visible control from the bottom of the drawing order up, pictures stretched to
// their boxes, captions shaped and fitted to theirs.
#pragma once

#include "form.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace engine {

// The client area in pixels at 96 dots per inch.
QRectF to_pixels(const Rect& twips);
QSize client_size(const Form&);

// Paints the part of the client area inside `dirty` (pixels).
void paint_form(QPainter&, const Form&, const QRectF& dirty);

// The client area as a person sees it, at `scale` times its size.
QImage render_form(const Form&, qreal scale = 1.0);

} // namespace engine
