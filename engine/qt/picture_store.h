// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded pictures: each embedded file is decoded the first time it is drawn, at the
// size it is drawn at, and one decoded copy serves every control that shows it so.
#pragma once

#include <engine/form.h>
#include <engine/picture.h>
#include <engine/qt/prerendered.h>

#include <QByteArray>
#include <QIcon>
#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The encoded file that carries the picture, byte for byte (empty if missing).
QByteArray picture_bytes(const Picture&);

// The picture decoded at its own size; a null image if the file is missing or does
// not decode. A picture decoded or a header read is counted in the context's live
// work and kept in its recording, if it has them.
QImage picture_image(const Picture&, const prerendered::PaintContext& = {});

// The picture for a control that stretches it to `device_size` pixels: decoded at
// that size when it is smaller than the picture's own, so that small boxes keep
// small copies and drawing them scales nothing; at its own size otherwise. Decoded
// copies are kept, one per file and size, within a fixed budget of memory, least
// recently used first out.
QImage picture_image(const Picture&, QSize device_size, const prerendered::PaintContext& = {});

// All the images of an icon file, for the window's title bar and task bar.
QIcon picture_icon(const Picture&);

// The embedded files that pictures of the window name but the program does not
// carry (the background, the icon and every image's picture). Checked at start,
// before anything is drawn: a window without its pictures is no game.
std::vector<std::string> missing_picture_files(const Form&);

// The first embedded file that was found but did not decode since the last call,
// if any: drawing skips it, and whoever shows the window reports it.
std::optional<std::string> take_undecodable_picture();

// For tests of the decoded copies: how many are kept and their bytes, and a fresh
// start that drops them all, and the own sizes read, and keeps copies within
// `budget` bytes from then on (the game's own budget by default).
struct DecodedPictureCount {
    size_t copies;
    qsizetype bytes;
};
DecodedPictureCount decoded_picture_count();
inline constexpr qsizetype decoded_pictures_budget = 8 * 1024 * 1024; // bytes
void reset_decoded_pictures(qsizetype budget = decoded_pictures_budget);

} // namespace engine
