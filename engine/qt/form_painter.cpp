#include "form_painter.h"

#include "picture_store.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace engine {

namespace {

QColor qt_color(Color color) { return QColor(red_of(color), green_of(color), blue_of(color)); }

// Shown beyond the background picture, where a high display density leaves room.
const QColor pale_green(0xE8, 0xF5, 0xE0);

// An Arial-compatible Latin face with an Arabic face for the Arabic letters; sizes in
// points at 96 dots per inch, whatever the screen, so captions keep their boxes.
QFont caption_font(const Font& font)
{
    QFont qfont;
    QStringList families;
    if (font.face == "Arial") families << "Liberation Sans" << "Arimo" << "Arial";
    families << "Noto Sans Arabic" << "Noto Naskh Arabic" << "DejaVu Sans";
    qfont.setFamilies(families);
    qfont.setPixelSize(qRound(font.points * 96.0 / 72.0));
    qfont.setBold(font.bold);
    qfont.setStyleStrategy(QFont::PreferAntialias);
    return qfont;
}

// Shrinks the font until the caption fits the room it has, so none is clipped.
QFont fitted_font(const Font& font, const QString& text, qreal room)
{
    QFont qfont = caption_font(font);
    while (qfont.pixelSize() > 8 && QFontMetricsF(qfont).horizontalAdvance(text) > room)
        qfont.setPixelSize(qfont.pixelSize() - 1);
    return qfont;
}

void draw_caption(QPainter& painter, const CaptionedControl& control, const QRectF& box, Qt::Alignment align,
    Color color)
{
    QString text = QString::fromStdString(control.caption());
    if (text.isEmpty()) return;
    painter.setFont(fitted_font(control.font(), text, box.width()));
    painter.setPen(qt_color(color));
    painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(box, int(align | Qt::AlignVCenter), text);
}

void draw_focus(QPainter& painter, const QRectF& box)
{
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(3.5, 3.5, -4.5, -4.5));
}

void draw_image(QPainter& painter, const Image& image, const QRectF& box)
{
    if (!image.picture()) return;
    const QImage& picture = picture_image(*image.picture());
    if (picture.isNull()) return;
    painter.drawImage(box, picture);
}

void draw_button(QPainter& painter, const CommandButton& button, const QRectF& box, bool focused)
{
    QColor face = qt_color(button.back_color());
    painter.fillRect(box, face);
    // A raised bevel: light along the top and left, dark along the bottom and right.
    QRectF edge = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(face.lighter(160), 1));
    painter.drawLine(edge.bottomLeft(), edge.topLeft());
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.setPen(QPen(face.darker(250), 1));
    painter.drawLine(edge.topRight(), edge.bottomRight());
    painter.drawLine(edge.bottomRight(), edge.bottomLeft());
    draw_caption(painter, button, box.adjusted(6, 2, -6, -2), Qt::AlignHCenter, button.fore_color());
    if (focused) draw_focus(painter, box);
}

void draw_option(QPainter& painter, const OptionButton& option, const QRectF& box, bool focused)
{
    painter.fillRect(box, qt_color(option.back_color()));
    // Captions are Arabic and read from the right, so the mark stands at the right.
    const qreal mark = 13;
    QRectF ring(box.right() - 6 - mark, box.center().y() - mark / 2, mark, mark);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(ring);
    if (option.value()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(ring.adjusted(3.5, 3.5, -3.5, -3.5));
    }
    QRectF text(box.left() + 3, box.top(), ring.left() - 4 - (box.left() + 3), box.height());
    draw_caption(painter, option, text, Qt::AlignRight, option.fore_color());
    if (focused) draw_focus(painter, box);
}

void draw_label(QPainter& painter, const Label& label, const QRectF& box)
{
    painter.fillRect(box, qt_color(label.back_color()));
    draw_caption(painter, label, box, Qt::AlignLeft, label.fore_color());
}

} // namespace

QRectF to_pixels(const Rect& twips)
{
    return QRectF(twips.left / twips_per_pixel, twips.top / twips_per_pixel, twips.width / twips_per_pixel,
        twips.height / twips_per_pixel);
}

QSize client_size(const Form& form)
{
    return QSize(qRound(form.client_width / twips_per_pixel), qRound(form.client_height / twips_per_pixel));
}

void paint_form(QPainter& painter, const Form& form, const QRectF& dirty)
{
    painter.save();
    painter.setClipRect(dirty);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.fillRect(dirty, pale_green);
    if (form.background) {
        const QImage& background = picture_image(*form.background);
        if (!background.isNull()) painter.drawImage(QPointF(0, 0), background);
    }
    auto& controls = form.controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const Control& control = **it;
        if (!control.visible() || control.control_class() == ControlClass::Timer) continue;
        QRectF box = to_pixels(control.rect());
        if (!box.intersects(dirty)) continue;
        bool focused = form.focus() == &control;
        switch (control.control_class()) {
        case ControlClass::Image: draw_image(painter, static_cast<const Image&>(control), box); break;
        case ControlClass::CommandButton:
            draw_button(painter, static_cast<const CommandButton&>(control), box, focused);
            break;
        case ControlClass::OptionButton:
            draw_option(painter, static_cast<const OptionButton&>(control), box, focused);
            break;
        case ControlClass::Label: draw_label(painter, static_cast<const Label&>(control), box); break;
        case ControlClass::Timer: break;
        }
    }
    painter.restore();
}

QImage render_form(const Form& form, qreal scale)
{
    QSize size = client_size(form);
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paint_form(painter, form, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace engine
