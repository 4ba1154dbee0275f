// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/form_painter.h>

#include <engine/qt/caption_fit_cache.h>
#include <engine/qt/picture_store.h>
#include <engine/qt/prerendered.h>

#include <engine/frame.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {

namespace {

    QColor qt_color(Rgba c) { return QColor(c.red, c.green, c.blue, c.alpha); }
    QRectF qt_rect(const Box& box) { return QRectF(box.x, box.y, box.width, box.height); }

    // The faces a typeface stands for on the desktop: the Arabic letters from the
    // first, Latin letters and digits from the next that has them. caption_faces.cpp
    // lists them for the checks that they are installed.
    QFont caption_font(Typeface face, bool bold, int pixel_size)
    {
        QFont qfont;
        if (face == Typeface::Naskh)
            qfont.setFamilies({ "Noto Naskh Arabic", "Liberation Sans", "Arimo", "Arial" });
        else
            qfont.setFamilies({ "Noto Sans Arabic", "DejaVu Sans" });
        qfont.setPixelSize(pixel_size);
        qfont.setBold(bold);
        qfont.setStyleStrategy(QFont::PreferAntialias);
        return qfont;
    }

    // Room for every caption of the window many times over; a 1 MB caption a script
    // sets is measured each time it is drawn instead.
    CaptionFitCache new_fitted_sizes() { return CaptionFitCache(512, 64 * 1024); }
    CaptionFitCache& fitted_sizes()
    {
        static CaptionFitCache fitted = new_fitted_sizes();
        return fitted;
    }

    // The largest size of the group's range at which the text fits its room.
    int fitted_pixel_size(
        const TextGroup& group, const QString& text, qreal room, const prerendered::PaintContext& context)
    {
        CaptionFitCache& fitted = fitted_sizes();
        QString key = QString(QChar(group.face == Typeface::Naskh ? 'N' : 'S'))
            + QChar(group.bold ? 'B' : 'R') + QString::number(group.largest) + QChar('-')
            + QString::number(group.smallest) + QChar('/') + QString::number(room) + QChar('/') + text;
        if (auto found = fitted.find(key)) {
            // A recording keeps it even when an earlier frame measured it.
            if (context.recording) context.recording->record_fitted_size(key, *found);
            return *found;
        }
        if (auto carried = prerendered::fitted_size(key)) {
            fitted.insert(key, *carried);
            return *carried;
        }
        if (context.live) ++context.live->sizes_measured;
        int size = group.largest;
        while (size > group.smallest
            && QFontMetricsF(caption_font(group.face, group.bold, size)).horizontalAdvance(text) > room)
            --size;
        fitted.insert(key, size);
        if (context.recording) context.recording->record_fitted_size(key, size);
        return size;
    }

    // The size a group's captions share: the largest at which every member fits.
    int group_pixel_size(const TextGroup& group, const prerendered::PaintContext& context)
    {
        int size = group.largest;
        for (const TextGroup::Member& member : group.members)
            size = std::min(
                size, fitted_pixel_size(group, QString::fromStdString(member.text), member.room, context));
        return size;
    }

    // In `ink`, over its halo when it has one, shaped and drawn with Qt's fonts.
    void draw_live_caption(QPainter& painter, const QString& text, const QFont& font, const QRectF& box,
        int flags, bool right_to_left, const QColor& ink, std::optional<QColor> halo)
    {
        painter.setFont(font);
        painter.setLayoutDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
        if (halo) {
            painter.setPen(*halo);
            for (QPointF offset : { QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1) })
                painter.drawText(box.translated(offset), flags, text);
        }
        painter.setPen(ink);
        painter.drawText(box, flags, text);
    }

    // Where a caption's box starts on the device: the whole pixel and the fraction
    // beyond it. Carried captions serve only unscaled drawing at ratio 1 or 2.
    struct DevicePlace {
        QPoint whole;
        QPointF fraction;
        qreal ratio;
    };
    std::optional<DevicePlace> device_place(const QPainter& painter, const QRectF& box)
    {
        qreal ratio = painter.device()->devicePixelRatioF();
        if (painter.worldTransform().type() > QTransform::TxTranslate || (ratio != 1 && ratio != 2))
            return std::nullopt;
        QPointF device = painter.worldTransform().map(box.topLeft()) * ratio;
        QPoint whole(int(std::floor(device.x())), int(std::floor(device.y())));
        return DevicePlace { whole, device - QPointF(whole), ratio };
    }

    // Drawn a first time into a transparent layer, kept in the prerendered pack.
    void record_caption(prerendered::Recording& recording, const QString& key, const DevicePlace& place,
        const QString& text, const QFont& font, const QRectF& box, int flags, bool right_to_left,
        const QColor& ink, std::optional<QColor> halo, QPainter::RenderHints hints)
    {
        constexpr int room = 8; // around the box, for halos and overhanging letters
        QSizeF logical = box.size() + QSizeF(2 * room, 2 * room);
        QImage layer(QSize(int(std::ceil(logical.width() * place.ratio)),
                         int(std::ceil(logical.height() * place.ratio))),
            QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        layer.setDevicePixelRatio(place.ratio);
        QPainter painter(&layer);
        painter.setRenderHints(hints);
        QRectF at(QPointF(room, room) + place.fraction / place.ratio, box.size());
        draw_live_caption(painter, text, font, at, flags, right_to_left, ink, halo);
        painter.end();
        QRect used;
        for (int y = 0; y < layer.height(); ++y) {
            auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
            for (int x = 0; x < layer.width(); ++x)
                if (qAlpha(line[x])) used |= QRect(x, y, 1, 1);
        }
        if (used.isEmpty()) return;
        QImage kept = layer.copy(used);
        kept.setDevicePixelRatio(1);
        recording.record_caption(key, { kept, used.topLeft() - QPoint(room, room) * int(place.ratio) });
    }

    Qt::Alignment qt_align(TextAlign align)
    {
        switch (align) {
        case TextAlign::Left:
            return Qt::AlignLeft;
        case TextAlign::Center:
            return Qt::AlignHCenter;
        case TextAlign::Right:
            return Qt::AlignRight;
        }
        return Qt::AlignLeft;
    }

    // From the prerendered pack when it carries this very caption, live otherwise.
    void draw_text(QPainter& painter, const TextStep& step, const TextGroup& group, int pixel_size,
        const prerendered::PaintContext& context)
    {
        QString text = QString::fromStdString(step.text);
        if (text.isEmpty()) return;
        QRectF box = qt_rect(step.box);
        int flags = int(qt_align(step.align) | Qt::AlignAbsolute | Qt::AlignVCenter);
        QColor ink = qt_color(step.ink);
        std::optional<QColor> halo;
        if (step.halo) halo = qt_color(*step.halo);
        auto place = device_place(painter, box);
        QString key;
        if (place) {
            key = QString(QChar(group.face == Typeface::Naskh ? 'N' : 'S')) + QChar(group.bold ? 'B' : 'R')
                + QString::number(pixel_size) + QChar('/') + QString::number(flags)
                + QChar(step.right_to_left ? 'r' : 'l') + QChar('/') + QString::number(box.width(), 'f', 3)
                + QChar('x') + QString::number(box.height(), 'f', 3) + QChar('+')
                + QString::number(place->fraction.x(), 'f', 3) + QChar(',')
                + QString::number(place->fraction.y(), 'f', 3) + QChar('@') + QString::number(place->ratio)
                + QChar('/') + ink.name(QColor::HexArgb) + (halo ? halo->name(QColor::HexArgb) : QString())
                + QChar('/') + text;
            if (auto layer = prerendered::caption(key)) {
                QPoint at = place->whole + layer->offset;
                painter.save();
                painter.resetTransform();
                // One image pixel to one device pixel, without touching the carried image.
                painter.drawImage(
                    QRectF(QPointF(at) / place->ratio, QSizeF(layer->image.size()) / place->ratio),
                    layer->image);
                painter.restore();
                return;
            }
        }
        QFont qfont = caption_font(group.face, group.bold, pixel_size);
        if (context.live) ++context.live->captions_drawn;
        if (place && context.recording)
            record_caption(*context.recording, key, *place, text, qfont, box, flags, step.right_to_left, ink,
                halo, painter.renderHints());
        draw_live_caption(painter, text, qfont, box, flags, step.right_to_left, ink, halo);
    }

    // The picture a step draws, decoded at the size it is drawn at; a null image if
    // it draws none. The background alone is taken at its own size.
    QImage step_picture(QPainter& painter, const PictureStep& step, const prerendered::PaintContext& context,
        QSize* device_size = nullptr)
    {
        if (!step.picture) return {};
        if (step.natural_size) return picture_image(*step.picture, context);
        QRectF box = qt_rect(step.box);
        // Device pixels to a pixel of the form: the screen's density times the scale the
        // window is shown at, so that pictures are decoded at the size they appear.
        qreal ratio = painter.device()->devicePixelRatioF() * painter.worldTransform().m11();
        // A box far larger than any screen is drawn from the picture at its own size.
        constexpr qreal largest = 1 << 15;
        bool reasonable = box.width() * ratio <= largest && box.height() * ratio <= largest;
        QSize size = reasonable ? QSize(qRound(box.width() * ratio), qRound(box.height() * ratio)) : QSize();
        if (device_size) *device_size = size;
        if (reasonable && size.isEmpty()) return {};
        return picture_image(*step.picture, size, context);
    }

    // The part of a box that lies on the client area, in whole pixels: empty for a
    // box whose position or size is not a finite number.
    QRect on_client(const Box& box, QSize client)
    {
        bool finite = std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width)
            && std::isfinite(box.height);
        if (!finite) return {};
        // Clipped before it is rounded, so that no far-off box overflows an int.
        return qt_rect(box).normalized().intersected(QRectF(QPointF(0, 0), QSizeF(client))).toAlignedRect();
    }

    // Where each fill and picture shows inside `dirty`: not under an opaque picture
    // above it, which covers its box whole when the frame is drawn unscaled (scaled,
    // a box's edges may fall between device pixels). By the steps' order.
    std::vector<QRegion> shown_areas(QPainter& painter, const FrameDescription& frame, const QRectF& dirty,
        const prerendered::PaintContext& context)
    {
        std::vector<QRegion> areas(frame.steps.size());
        QRect whole = dirty.toAlignedRect();
        QSize client(frame.width, frame.height);
        bool unscaled = painter.worldTransform().type() <= QTransform::TxTranslate;
        QRegion covered;
        for (size_t i = frame.steps.size(); i-- > 0;) { // from the top down
            if (auto* fill = std::get_if<FillStep>(&frame.steps[i])) {
                areas[i] = QRegion(on_client(fill->box, client) & whole) - covered;
                continue;
            }
            auto* step = std::get_if<PictureStep>(&frame.steps[i]);
            if (!step) continue;
            QImage picture = step_picture(painter, *step, context);
            Box box = step->box;
            if (step->natural_size) box.width = picture.width(), box.height = picture.height();
            QRect drawn = on_client(box, client) & whole;
            if (drawn.isEmpty()) continue;
            areas[i] = QRegion(drawn) - covered;
            QRectF inner = qt_rect(box).normalized() & QRectF(QPointF(0, 0), QSizeF(client));
            QRect inside(QPoint(int(std::ceil(inner.left())), int(std::ceil(inner.top()))),
                QPoint(int(std::floor(inner.right())) - 1, int(std::floor(inner.bottom())) - 1));
            if (!unscaled || areas[i].isEmpty() || inside.isEmpty()) continue;
            if (!picture.isNull() && !picture.hasAlphaChannel()) covered += inside & whole;
        }
        return areas;
    }

    // Pictures kept in fewer than four bytes a pixel (an indexed background, the
    // carried board theme) are expanded a strip of lines at a time, only where they
    // are drawn, so that no full 32-bit copy of them is ever made. `area` is in the
    // picture's pixels; `at` is where its top left corner lies.
    void draw_in_strips(QPainter& painter, QPointF at, const QImage& picture, const QRect& area)
    {
        bool compact
            = picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_RGB888;
        // Some 16 thousand pixels a strip: 64 kB of 32-bit pixels at a time, whatever
        // the part's width, and few strips for a narrow part.
        const int strip_height = std::max(16, 16 * 1024 / std::max(1, area.width()));
        // A thin part (the edge of a repainted card) costs less converted pixel by
        // pixel as it is drawn than in strips.
        constexpr int thin = 256;
        bool small
            = picture.format() == QImage::Format_RGB888 && area.width() * std::min(area.height(), 16) < thin;
        if (!compact || small) return painter.drawImage(at + area.topLeft(), picture, area);
        for (int top = area.top(); top <= area.bottom(); top += strip_height) {
            int height = std::min(strip_height, area.bottom() + 1 - top);
            QImage lines;
            if (picture.format() == QImage::Format_Indexed8) {
                lines = picture.copy(QRect(area.left(), top, area.width(), height));
            } else { // whole lines read in place: their starts are aligned
                lines = QImage(picture.constScanLine(top), picture.width(), height, picture.bytesPerLine(),
                    picture.format());
                lines = lines.copy(QRect(area.left(), 0, area.width(), height));
            }
            painter.drawImage(at + QPointF(area.left(), top), lines.convertToFormat(QImage::Format_RGB32));
        }
    }

    // The picture stretched to its box as the painter stretches it, kept for the pack
    // so that the carried first frame draws it unscaled.
    void record_stretched(prerendered::Recording& recording, const PictureStep& step, const QImage& picture,
        QSize device_size, QPainter::RenderHints hints)
    {
        if (!recording.recording_pictures() || !device_size.isValid()) return;
        QImage stretched(device_size,
            picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        stretched.fill(Qt::transparent);
        QPainter painter(&stretched);
        painter.setRenderHints(hints);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(device_size)), picture);
        painter.end();
        recording.record_picture(step.picture->file, device_size, stretched);
        // The stretched copy replaces the picture at its own size.
        recording.forget_picture(step.picture->file, QSize());
    }

    // The picture where it shows (`area`, within its box).
    void draw_picture(QPainter& painter, const PictureStep& step, const QRegion& area,
        const prerendered::PaintContext& context)
    {
        QSize device_size;
        QImage picture = step_picture(painter, step, context, &device_size);
        if (picture.isNull() || area.isEmpty()) return;
        if (step.natural_size) {
            // The background at its own size, from the top left corner.
            for (const QRect& part : area) {
                QRect from = part & picture.rect();
                if (!from.isEmpty()) draw_in_strips(painter, QPointF(0, 0), picture, from);
            }
            return;
        }
        QRectF box = qt_rect(step.box);
        qreal ratio = painter.device()->devicePixelRatioF() * painter.worldTransform().m11();
        if (picture.size() == device_size && ratio == 1) {
            for (const QRect& part : area) {
                QRect from = QRectF(part).translated(-box.topLeft()).toAlignedRect() & picture.rect();
                if (!from.isEmpty()) draw_in_strips(painter, box.topLeft(), picture, from);
            }
            return;
        }
        painter.save();
        if (picture.size() != device_size) {
            // Stretched as it is drawn, under a plain rectangle of clip: the painter
            // samples the picture the same whatever part of it shows.
            painter.setClipRect(area.boundingRect(), Qt::IntersectClip);
            if (context.recording)
                record_stretched(*context.recording, step, picture, device_size, painter.renderHints());
            painter.drawImage(box, picture);
        } else {
            painter.setClipRegion(area, Qt::IntersectClip);
            picture.setDevicePixelRatio(ratio);
            painter.drawImage(box.topLeft(), picture);
        }
        painter.restore();
    }

    // Carries the steps out, from the bottom up, where they touch `dirty`.
    class StepPainter {
    public:
        StepPainter(QPainter& painter, const FrameDescription& frame, const QRectF& dirty,
            const prerendered::PaintContext& context)
            : m_painter(painter)
            , m_frame(frame)
            , m_dirty(dirty)
            , m_context(context)
            , m_areas(shown_areas(painter, frame, dirty, context))
            , m_group_sizes(frame.groups.size(), 0)
        {
        }

        void paint()
        {
            for (m_at = 0; m_at < m_frame.steps.size(); ++m_at)
                std::visit([this](const auto& step) { draw(step); }, m_frame.steps[m_at]);
        }

    private:
        void draw(const FillStep& step)
        {
            QRectF box = qt_rect(step.box);
            for (const QRect& part : m_areas[m_at])
                m_painter.fillRect(box & QRectF(part), qt_color(step.colour));
        }
        void draw(const PictureStep& step) { draw_picture(m_painter, step, m_areas[m_at], m_context); }
        void draw(const LineStep& step)
        {
            m_painter.setPen(QPen(qt_color(step.colour), step.width));
            m_painter.drawLine(QPointF(step.x1, step.y1), QPointF(step.x2, step.y2));
        }
        void draw(const EllipseStep& step)
        {
            m_painter.save();
            m_painter.setRenderHint(QPainter::Antialiasing);
            if (step.outline_width > 0)
                m_painter.setPen(QPen(qt_color(step.outline), step.outline_width));
            else
                m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(qt_color(step.fill));
            m_painter.drawEllipse(qt_rect(step.box));
            m_painter.restore();
        }
        void draw(const OutlineStep& step)
        {
            m_painter.setBrush(Qt::NoBrush);
            m_painter.setPen(
                QPen(qt_color(step.colour), step.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            m_painter.drawRect(qt_rect(step.box));
        }
        void draw(const DotsStep& step)
        {
            QColor colour = qt_color(step.colour);
            for (auto [x, y] : step.pixels) {
                QRectF dot(x, y, 1, 1);
                if (dot.intersects(m_dirty)) m_painter.fillRect(dot, colour);
            }
        }
        void draw(const TextStep& step)
        {
            if (!qt_rect(step.box).intersects(m_dirty)) return;
            const TextGroup& group = m_frame.groups.at(step.group);
            int& size = m_group_sizes[step.group];
            if (size == 0) size = group_pixel_size(group, m_context);
            draw_text(m_painter, step, group, size, m_context);
        }

        QPainter& m_painter;
        const FrameDescription& m_frame;
        QRectF m_dirty;
        prerendered::PaintContext m_context;
        std::vector<QRegion> m_areas;
        std::vector<int> m_group_sizes; // found when a caption of the group is first drawn
        size_t m_at = 0;
    };

} // namespace

void forget_fitted_sizes() { fitted_sizes() = new_fitted_sizes(); }

QRectF to_pixels(const Rect& twips)
{
    return QRectF(twips.left / twips_per_pixel, twips.top / twips_per_pixel, twips.width / twips_per_pixel,
        twips.height / twips_per_pixel);
}

QRect on_client(const Form& form, const Rect& twips)
{
    QRectF box = to_pixels(twips);
    return on_client(Box { box.x(), box.y(), box.width(), box.height() }, client_size(form));
}

QSize client_size(const Form& form)
{
    return QSize(qRound(form.client_width / twips_per_pixel), qRound(form.client_height / twips_per_pixel));
}

void paint_frame(QPainter& painter, const FrameDescription& frame, const QRectF& dirty,
    const prerendered::PaintContext& context)
{
    painter.save();
    painter.setClipRect(dirty);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    StepPainter(painter, frame, dirty, context).paint();
    painter.restore();
}

void paint_form(
    QPainter& painter, const Form& form, const QRectF& dirty, const prerendered::PaintContext& context)
{
    paint_frame(painter, describe_frame(form, Box { dirty.x(), dirty.y(), dirty.width(), dirty.height() }),
        dirty, context);
}

QImage render_form(const Form& form, qreal scale, const prerendered::PaintContext& context)
{
    QSize size = client_size(form);
    if (size.isEmpty()) return {}; // a window of no area shows nothing
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paint_form(painter, form, QRectF(QPointF(0, 0), QSizeF(size)), context);
    return image;
}

} // namespace engine
