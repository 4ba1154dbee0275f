// Decoded pictures: each embedded file is decoded the first time it is drawn, and
// one decoded copy serves every control that shows it.
#pragma once

#include "picture.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace engine {

// The encoded file that carries the picture, byte for byte (empty if missing).
QByteArray picture_bytes(const Picture&);

// The decoded picture; a null image if the file is missing or does not decode.
const QImage& picture_image(const Picture&);

// All the images of an icon file, for the window's title bar and task bar.
QIcon picture_icon(const Picture&);

} // namespace engine
