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
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine::prerendered {

// The carried pack: `data` stays valid as long as the program runs and is read in
// place, never copied. An empty, malformed or damaged pack (its digest does not
// match) carries nothing.
void use_pack(const unsigned char* data, size_t size);
// The digest a pack carries of itself: of its size, its header and its index, its
// own place read as zeros. Each record's pixels carry a digest of their own,
// checked when they are first drawn.
uint64_t pack_digest(const unsigned char* data, size_t size);
// Checks the pixels not yet checked (the large pictures, which the first frame
// draws before they are checked, only where they show). False, and the pack
// carries nothing from then on, if any is damaged: the window is then to be drawn
// again, live.
bool check_the_rest();

// A picture decoded at `size` (an invalid size: its own size), read in place.
std::optional<QImage> picture(const std::string& file, QSize size);
bool has_picture(const std::string& file, QSize size);
std::optional<QSize> own_size(const std::string& file);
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

// Work the painter did live, not served by the carried pack: captions shaped and
// drawn, captions measured to fit their room, pictures decoded from their files
// (and picture headers read for their own sizes). The carried first frame does none.
struct LiveWork {
    int captions_drawn = 0;
    int sizes_measured = 0;
    int pictures_decoded = 0;
    int headers_read = 0;
};

// -- Making the pack (the build's prerendering program): what the painter drew
// while a recording was handed to it.
class Recording {
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Pictures drawn from now on are not kept (captions still are).
    void stop_recording_pictures() { m_pictures = false; }
    bool recording_pictures() const { return m_pictures; }

    void record_picture(const std::string& file, QSize size, const QImage&);
    // A picture recorded that the pack need not carry after all.
    void forget_picture(const std::string& file, QSize size);
    void record_own_size(const std::string& file, QSize);
    void record_fitted_size(const QString& key, int size);
    void record_caption(const QString& key, const CaptionLayer&);
    // The pack of everything recorded; the recording is spent.
    QByteArray pack();

private:
    struct Records;
    bool m_pictures = true;
    std::unique_ptr<Records> m_records;
};

// What the painter is handed besides the frame: where to count the work it does live
// and where to record what it draws; either may be absent (the game's own drawing).
struct PaintContext {
    Recording* recording = nullptr;
    LiveWork* live = nullptr;
};

} // namespace engine::prerendered
