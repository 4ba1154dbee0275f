// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/sound_button.h>
#include <window/spoken_words.h>

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

namespace app {

namespace {

    // The drawing is laid out on a 64 × 64 grid and scaled to the button's size,
    // which follows the window's scale; Qt draws it at the screen's density. The
    // page draws the same on the same grid (web/index.html.in, murvane.css).
    constexpr qreal grid = 64;

    const QColor ink(0x26, 0x32, 0x38), quiet_ink(0x7b, 0x8a, 0x91);
    const QColor on_face(0xff, 0xf6, 0xd0), on_ring(0xf0, 0xa0, 0x20);
    const QColor off_face(0xec, 0xec, 0xec), off_ring(0x8a, 0x8a, 0x8a);
    const QColor cross(0xd3, 0x2f, 0x2f);

    // What assistive technology finds: a check box named "sound" in the
    // locale's language (as every name is), checked while
    // sound is on, whose press or toggle is a click and whose key is M. A check box,
    // not a button that stays pressed: Qt 6.4's AT-SPI bridge has no toggle button,
    // and Orca says the state of a check box ("checked", "not checked") as it
    // turns, never that of a push button.
    class SoundButtonAccessible final : public QAccessibleWidget {
    public:
        explicit SoundButtonAccessible(SoundButton* button)
            : QAccessibleWidget(button, QAccessible::CheckBox)
        {
        }

        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            state.checkable = true;
            state.checked = button()->isChecked();
            state.pressed = button()->isDown();
            return state;
        }
        QStringList actionNames() const override { return { toggleAction(), pressAction() }; }
        void doAction(const QString& name) override
        {
            if (name == toggleAction() || name == pressAction()) button()->click();
        }
        QStringList keyBindingsForAction(const QString&) const override { return { "M" }; }

    private:
        SoundButton* button() const { return static_cast<SoundButton*>(widget()); }
    };

    QAccessibleInterface* accessible_sound_button(const QString&, QObject* object)
    {
        auto* button = dynamic_cast<SoundButton*>(object);
        return button ? new SoundButtonAccessible(button) : nullptr;
    }

} // namespace

SoundButton::SoundButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Before anything below tells assistive technology of a change, which would
    // have Qt make and keep its own interface for the button.
    static bool accessible = false;
    if (!accessible) {
        accessible = true;
        QAccessible::installFactory(accessible_sound_button);
    }
    setCheckable(true);
    setChecked(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // the keys belong to the game; M is this button's key
    setAccessibleName(QString::fromStdString(window::sound_button_words(window::reader_language())));
    setAttribute(Qt::WA_TranslucentBackground); // round: the window shows round it
}

void SoundButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / grid, height() / grid);
    const bool on = isChecked();
    // Held down, it sinks a little and darkens, as the game's buttons do.
    const qreal sink = isDown() ? 1.5 : 0;

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70)); // a soft shadow under the disc
    painter.drawEllipse(QPointF(32, 34), 29, 29);
    painter.translate(0, sink);
    QColor face = on ? on_face : off_face;
    if (isDown()) face = face.darker(112);
    painter.setBrush(face);
    painter.setPen(QPen(on ? on_ring : off_ring, 3.5));
    painter.drawEllipse(QPointF(32, 32), 28, 28);

    // The speaker: a box and its cone.
    QPainterPath speaker;
    speaker.addRoundedRect(QRectF(13, 25, 9, 14), 2, 2);
    speaker.moveTo(21, 25);
    speaker.lineTo(32, 16);
    speaker.lineTo(32, 48);
    speaker.lineTo(21, 39);
    speaker.closeSubpath();
    painter.setPen(QPen(on ? ink : quiet_ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(on ? ink : quiet_ink);
    painter.drawPath(speaker.simplified());

    painter.setBrush(Qt::NoBrush);
    if (on) {
        // Two waves going out.
        painter.setPen(QPen(ink, 4.5, Qt::SolidLine, Qt::RoundCap));
        for (qreal radius : { 8.0, 15.0 })
            painter.drawArc(QRectF(33 - radius, 32 - radius, 2 * radius, 2 * radius), -45 * 16, 90 * 16);
    } else {
        // Crossed out in red where the waves would be.
        painter.setPen(QPen(cross, 5.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(37, 25), QPointF(50, 39));
        painter.drawLine(QPointF(50, 25), QPointF(37, 39));
    }
}

} // namespace app
