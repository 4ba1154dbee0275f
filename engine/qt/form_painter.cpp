// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/form_painter.h>

#include <engine/qt/caption_fit_cache.h>
#include <engine/qt/picture_store.h>
#include <engine/qt/prerendered.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {

namespace {

    QColor qt_color(Color color) { return QColor(red_of(color), green_of(color), blue_of(color)); }

    const QColor pale_green(0xE8, 0xF5, 0xE0);

    // Captions are Arabic: their letters come from an Arabic face and any Latin letters
    // and digits from an Arial-compatible one. Sizes are in points at 96 dots per inch,
    // whatever the screen, so that captions keep to their boxes.
    QFont caption_font(const Font& font, int pixel_size)
    {
        QFont qfont;
        if (font.face == "Arial")
            qfont.setFamilies({ "Noto Naskh Arabic", "Liberation Sans", "Arimo", "Arial" });
        else
            qfont.setFamilies({ "Noto Sans Arabic", "DejaVu Sans" });
        qfont.setPixelSize(pixel_size);
        qfont.setBold(font.bold);
        qfont.setStyleStrategy(QFont::PreferAntialias);
        return qfont;
    }

    int design_pixel_size(const Font& font) { return qRound(font.points * 96.0 / 72.0); }

    // The largest size, up to the design size, at which the caption fits its room, so
    // that no caption is clipped.
    int fitted_pixel_size(const Font& font, const QString& text, qreal room)
    {
        // Room for every caption of the window many times over; a 1 MB caption a script
        // sets is measured each time it is drawn instead.
        static CaptionFitCache fitted(512, 64 * 1024);
        QString key = QString::fromStdString(font.face) + QChar(font.bold ? 'B' : 'R')
            + QString::number(font.points) + QChar('/') + QString::number(room) + QChar('/') + text;
        if (auto found = fitted.find(key)) return *found;
        if (auto carried = prerendered::fitted_size(key)) {
            fitted.insert(key, *carried);
            return *carried;
        }
        int size = design_pixel_size(font);
        while (size > 8 && QFontMetricsF(caption_font(font, size)).horizontalAdvance(text) > room) --size;
        fitted.insert(key, size);
        prerendered::record_fitted_size(key, size);
        return size;
    }

    // Relative luminance contrast of two colours, from 1 (none) to 21 (black on white).
    qreal contrast(const QColor& a, const QColor& b)
    {
        auto luminance = [](const QColor& c) {
            auto channel
                = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        qreal la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // In `ink` on `face`, shaped and drawn with Qt's fonts.
    void draw_live_caption(QPainter& painter, const QString& text, const QFont& font, const QRectF& box,
        int flags, const QColor& ink, const QColor& face)
    {
        painter.setFont(font);
        painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        // Dark letters on a dark face (black on blue, say) get a thin light halo, so the
        // caption stays legible under every colour theme.
        if (contrast(ink, face) < 4.5) {
            QColor halo = qGray(ink.rgb()) < 128 ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 150);
            painter.setPen(halo);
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
    void record_caption(const QString& key, const DevicePlace& place, const QString& text, const QFont& font,
        const QRectF& box, int flags, const QColor& ink, const QColor& face, QPainter::RenderHints hints)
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
        draw_live_caption(painter, text, font, at, flags, ink, face);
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
        prerendered::record_caption(key, { kept, used.topLeft() - QPoint(room, room) * int(place.ratio) });
    }

    // In the control's ForeColor, on its BackColor: from the prerendered pack when
    // it carries this very caption, live otherwise.
    void draw_caption(QPainter& painter, const CaptionedControl& control, const QRectF& box,
        Qt::Alignment align, int pixel_size)
    {
        QString text = QString::fromStdString(control.caption());
        if (text.isEmpty()) return;
        int flags = int(align | Qt::AlignVCenter);
        QColor ink = qt_color(control.fore_color()), face = qt_color(control.back_color());
        const Font& font = control.font();
        auto place = device_place(painter, box);
        QString key;
        if (place) {
            key = QString::fromStdString(font.face) + QChar(font.bold ? 'B' : 'R')
                + QString::number(pixel_size) + QChar('/') + QString::number(flags) + QChar('/')
                + QString::number(box.width(), 'f', 3) + QChar('x') + QString::number(box.height(), 'f', 3)
                + QChar('+') + QString::number(place->fraction.x(), 'f', 3) + QChar(',')
                + QString::number(place->fraction.y(), 'f', 3) + QChar('@') + QString::number(place->ratio)
                + QChar('/') + ink.name() + face.name() + QChar('/') + text;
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
        QFont qfont = caption_font(font, pixel_size);
        if (place && prerendered::recording_captions())
            record_caption(key, *place, text, qfont, box, flags, ink, face, painter.renderHints());
        draw_live_caption(painter, text, qfont, box, flags, ink, face);
    }

    void draw_caption(
        QPainter& painter, const CaptionedControl& control, const QRectF& box, Qt::Alignment align)
    {
        int size = fitted_pixel_size(control.font(), QString::fromStdString(control.caption()), box.width());
        draw_caption(painter, control, box, align, size);
    }

    // Where an option's mark and caption stand: the captions read from the right, so
    // the mark stands at the right.
    constexpr qreal mark_size = 12;
    QRectF option_mark(const QRectF& box)
    {
        return QRectF(box.right() - 5 - mark_size, box.center().y() - mark_size / 2, mark_size, mark_size);
    }
    // The caption keeps clear of the focus frame on the far side too.
    QRectF option_text(const QRectF& box) { return box.adjusted(6, 0, -(5 + mark_size + 3), 0); }

    // The options form one group and share one size of caption: the largest at which
    // every caption of the group fits.
    int option_pixel_size(const Form& form)
    {
        int size = INT_MAX;
        for (const OptionButton* option : form.controls_of<OptionButton>()) {
            qreal room = option_text(to_pixels(option->rect())).width();
            size = std::min(
                size, fitted_pixel_size(option->font(), QString::fromStdString(option->caption()), room));
        }
        return size;
    }

    // A dotted frame inside the focused control, light on a dark face and dark on a light one.
    void draw_focus(QPainter& painter, const QRectF& box, Color face)
    {
        QPen pen(qGray(qt_color(face).rgb()) < 128 ? Qt::white : Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(3.5, 3.5, -4.5, -4.5));
    }

    // The picture an image control draws, decoded at the size it is drawn at; a
    // null image if it draws none.
    QImage image_picture(
        QPainter& painter, const Image& image, const QRectF& box, QSize* device_size = nullptr)
    {
        if (!image.picture()) return {};
        // Device pixels to a pixel of the form: the screen's density times the scale the
        // window is shown at, so that pictures are decoded at the size they appear.
        qreal ratio = painter.device()->devicePixelRatioF() * painter.worldTransform().m11();
        // A box far larger than any screen is drawn from the picture at its own size.
        constexpr qreal largest = 1 << 15;
        bool reasonable = box.width() * ratio <= largest && box.height() * ratio <= largest;
        QSize size = reasonable ? QSize(qRound(box.width() * ratio), qRound(box.height() * ratio)) : QSize();
        if (device_size) *device_size = size;
        if (reasonable && size.isEmpty()) return {};
        return picture_image(*image.picture(), size);
    }

    // Where the background and each picture show inside `dirty`: not under an opaque
    // picture above them, which covers its box whole when the form is drawn unscaled
    // (scaled, a box's edges may fall between device pixels). Pictures by their place
    // in the drawing order.
    struct ShownAreas {
        QRegion background;
        std::vector<QRegion> pictures;
    };
    ShownAreas shown_areas(QPainter& painter, const Form& form, const QRectF& dirty)
    {
        auto& controls = form.controls();
        ShownAreas areas { {}, std::vector<QRegion>(controls.size()) };
        QRect whole = dirty.toAlignedRect();
        QRectF client(QPointF(0, 0), QSizeF(client_size(form)));
        bool unscaled = painter.worldTransform().type() <= QTransform::TxTranslate;
        QRegion covered;
        for (size_t i = 0; i < controls.size(); ++i) { // from the top down
            const Control& control = *controls[i];
            if (control.control_class() != ControlClass::Image || !form.shows(control)) continue;
            QRect drawn = on_client(form, control.rect()) & whole;
            if (drawn.isEmpty()) continue;
            QRectF box = to_pixels(control.rect()).normalized() & client;
            areas.pictures[i] = QRegion(drawn) - covered;
            QRect inside(QPoint(int(std::ceil(box.left())), int(std::ceil(box.top()))),
                QPoint(int(std::floor(box.right())) - 1, int(std::floor(box.bottom())) - 1));
            if (!unscaled || areas.pictures[i].isEmpty() || inside.isEmpty()) continue;
            QImage picture
                = image_picture(painter, static_cast<const Image&>(control), to_pixels(control.rect()));
            if (!picture.isNull() && !picture.hasAlphaChannel()) covered += inside & whole;
        }
        areas.background = QRegion(whole) - covered;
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
    void record_stretched(
        const Image& image, const QImage& picture, QSize device_size, QPainter::RenderHints hints)
    {
        if (!prerendered::recording_pictures() || !device_size.isValid()) return;
        QImage stretched(device_size,
            picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        stretched.fill(Qt::transparent);
        QPainter painter(&stretched);
        painter.setRenderHints(hints);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(device_size)), picture);
        painter.end();
        prerendered::record_picture(image.picture()->resource, device_size, stretched);
        // The stretched copy replaces the picture at its own size.
        prerendered::forget_picture(image.picture()->resource, QSize());
    }

    // The picture where it shows (`area`, within its box).
    void draw_image(QPainter& painter, const Image& image, const QRectF& box, const QRegion& area)
    {
        QSize device_size;
        QImage picture = image_picture(painter, image, box, &device_size);
        if (picture.isNull() || area.isEmpty()) return;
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
            record_stretched(image, picture, device_size, painter.renderHints());
            painter.drawImage(box, picture);
        } else {
            painter.setClipRegion(area, Qt::IntersectClip);
            picture.setDevicePixelRatio(ratio);
            painter.drawImage(box.topLeft(), picture);
        }
        painter.restore();
    }

    // A card held down under the mouse, or any picture that answers a click, darkens.
    void draw_pressed_picture(QPainter& painter, const QRectF& box)
    {
        painter.fillRect(box, QColor(0, 0, 0, 80));
    }

    // The keyboard's card cursor: a broad yellow frame with a dark line inside it, seen
    // on every card back and face.
    void draw_card_cursor(QPainter& painter, const QRectF& box)
    {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0xFF, 0xD4, 0x00), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(box.adjusted(2, 2, -2, -2));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(box.adjusted(4.5, 4.5, -4.5, -4.5));
        painter.restore();
    }

    void draw_button(
        QPainter& painter, const CommandButton& button, const QRectF& box, bool focused, bool pressed)
    {
        QColor face = qt_color(button.back_color());
        painter.fillRect(box, pressed ? face.darker(115) : face);
        // A raised bevel, light along the top and left and dark along the bottom and
        // right; pressed, it is sunken the other way round and the caption moves in.
        QRectF edge = box.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(pressed ? face.darker(250) : face.lighter(160), 1));
        painter.drawLine(edge.bottomLeft(), edge.topLeft());
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.setPen(QPen(pressed ? face.lighter(160) : face.darker(250), 1));
        painter.drawLine(edge.topRight(), edge.bottomRight());
        painter.drawLine(edge.bottomRight(), edge.bottomLeft());
        QRectF text = box.adjusted(6, 2, -6, -2);
        draw_caption(painter, button, pressed ? text.translated(1, 1) : text, Qt::AlignHCenter);
        if (focused) draw_focus(painter, box, button.back_color());
    }

    void draw_option(QPainter& painter, const OptionButton& option, const QRectF& box, bool focused,
        bool pressed, int text_size)
    {
        painter.fillRect(box, qt_color(option.back_color()));
        QRectF ring = option_mark(box);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        painter.setBrush(pressed ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
        painter.drawEllipse(ring);
        if (option.value()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(ring.adjusted(3, 3, -3, -3));
        }
        painter.restore();
        // Against the mark whatever the caption's direction (a right-to-left painter
        // would otherwise flip AlignRight to the left edge).
        draw_caption(painter, option, option_text(box), Qt::AlignRight | Qt::AlignAbsolute, text_size);
        if (focused) draw_focus(painter, box, option.back_color());
    }

    void draw_label(QPainter& painter, const Label& label, const QRectF& box)
    {
        painter.fillRect(box, qt_color(label.back_color()));
        draw_caption(painter, label, box, Qt::AlignLeft);
    }

    void draw_background(QPainter& painter, const QImage& background, const QRectF& dirty)
    {
        QRect area = dirty.toAlignedRect() & background.rect();
        if (!area.isEmpty()) draw_in_strips(painter, QPointF(0, 0), background, area);
    }

} // namespace

QRectF to_pixels(const Rect& twips)
{
    return QRectF(twips.left / twips_per_pixel, twips.top / twips_per_pixel, twips.width / twips_per_pixel,
        twips.height / twips_per_pixel);
}

QRect on_client(const Form& form, const Rect& twips)
{
    QRectF box = to_pixels(twips);
    QRectF client(QPointF(0, 0), QSizeF(client_size(form)));
    bool finite = std::isfinite(box.x()) && std::isfinite(box.y()) && std::isfinite(box.width())
        && std::isfinite(box.height());
    if (!finite) return {};
    // Clipped before it is rounded, so that no far-off box overflows an int.
    return box.normalized().intersected(client).toAlignedRect();
}

QSize client_size(const Form& form)
{
    return QSize(qRound(form.client_width / twips_per_pixel), qRound(form.client_height / twips_per_pixel));
}

void paint_form(QPainter& painter, const Form& form, const QRectF& dirty)
{
    painter.save();
    painter.setClipRect(dirty);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The background at its own size; where a high display density leaves room
    // beyond it, a pale green like its lower edge.
    QImage background = form.background ? picture_image(*form.background) : QImage();
    QRectF covered(QPointF(0, 0), QSizeF(background.size()));
    ShownAreas shown = shown_areas(painter, form, dirty);
    for (const QRect& part : shown.background) {
        if (!covered.contains(part)) painter.fillRect(part, pale_green);
        draw_background(painter, background, part);
    }
    auto& controls = form.controls();
    int option_size = 0;
    for (size_t at = controls.size(); at-- > 0;) { // from the bottom up
        const Control& control = *controls[at];
        QRectF box = to_pixels(control.rect());
        if (!form.shows(control) || !box.intersects(dirty)) continue;
        bool focused = form.focus_frame() == &control;
        bool pressed = form.pressed() == &control;
        if (control.control_class() == ControlClass::OptionButton && option_size == 0)
            option_size = option_pixel_size(form);
        switch (control.control_class()) {
        case ControlClass::Image:
            draw_image(painter, static_cast<const Image&>(control), box, shown.pictures[at]);
            if (pressed) draw_pressed_picture(painter, box);
            if (form.cursor() == &control) draw_card_cursor(painter, box);
            break;
        case ControlClass::CommandButton:
            draw_button(painter, static_cast<const CommandButton&>(control), box, focused, pressed);
            break;
        case ControlClass::OptionButton:
            draw_option(
                painter, static_cast<const OptionButton&>(control), box, focused, pressed, option_size);
            break;
        case ControlClass::Label:
            draw_label(painter, static_cast<const Label&>(control), box);
            break;
        case ControlClass::Timer:
            break;
        }
    }
    painter.restore();
}

QImage render_form(const Form& form, qreal scale)
{
    QSize size = client_size(form);
    if (size.isEmpty()) return {}; // a window of no area shows nothing
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paint_form(painter, form, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace engine
