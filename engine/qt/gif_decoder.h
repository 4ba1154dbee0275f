// SPDX-License-Identifier: GPL-3.0-or-later
// GIF pictures decoded to 8-bit indexed images: a quarter of the memory of the
// 32-bit images Qt's own reader makes, which matters for the large background.
#pragma once

#include <QByteArray>
#include <QImage>

namespace engine {

// The first image of a GIF87a or GIF89a file on its logical screen, with the
// transparent colour (if any) fully transparent; a null image if it does not decode.
QImage decode_gif(const QByteArray& file);

} // namespace engine
