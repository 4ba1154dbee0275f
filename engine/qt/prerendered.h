// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's first frame draws, drawn once at build by the very code that
// draws it at run time and carried in the program: the pictures decoded at the
// sizes they are drawn at, and the captions' pixels and fitted sizes at device
// pixel ratios 1 and 2. With them the first frame decodes no picture and loads no
// font. Anything not carried (another size, another ratio, a caption a script sets)
// is drawn live as before; captions stay text for assistive technology, which reads
// the controls, not pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

namespace engine::prerendered {

// The carried pack: `data` stays valid as long as the program runs and is read in
// place, never copied. An empty or malformed pack carries nothing.
void use_pack(const unsigned char* data, size_t size);

// A picture decoded at `size` (an invalid size: its own size), read in place.
std::optional<QImage> picture(const std::string& resource, QSize size);
bool has_picture(const std::string& resource, QSize size);
std::optional<QSize> own_size(const std::string& resource);
// The size a caption fits its room at, by the key the caption fitting uses.
std::optional<int> fitted_size(const QString& key);

// A caption's pixels over a transparent ground, to be drawn at `offset` device
// pixels from the device pixel its box starts in.
struct CaptionLayer {
    QImage image;
    QPoint offset;
};
std::optional<CaptionLayer> caption(const QString& key);

// How many records the pack in use carries, for tests.
struct CarriedCount {
    qsizetype pictures, own_sizes, fitted_sizes, captions;
};
CarriedCount carried_count();

// -- Making the pack (the build's prerendering program).
void start_recording();
bool recording_captions();
bool recording_pictures();
// Pictures drawn from now on are not kept (captions still are).
void stop_recording_pictures();
void record_picture(const std::string& resource, QSize size, const QImage&);
// A picture recorded that the pack need not carry after all.
void forget_picture(const std::string& resource, QSize size);
void record_own_size(const std::string& resource, QSize);
void record_fitted_size(const QString& key, int size);
void record_caption(const QString& key, const CaptionLayer&);
QByteArray recorded_pack();

} // namespace engine::prerendered
