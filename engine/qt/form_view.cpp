// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/form_view.h>

#include <engine/qt/fault_guard.h>
#include <engine/qt/form_painter.h>
#include <engine/qt/picture_store.h>
#include <engine/scale.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {

namespace {

    // Around the client area in full screen, a quiet dark that draws no eye.
    const QColor surround(0x20, 0x24, 0x22);

    Size size_of(QSize size) { return { float(size.width()), float(size.height()) }; }

    QFont notice_font()
    {
        QFont font("Sans");
        font.setPixelSize(18);
        font.setBold(true);
        return font;
    }

} // namespace

FormView::FormView(Form& form)
    : QWidget(nullptr,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_form(form)
{
    show_window_properties();
    // The icon waits for the first frame: reading it loads Qt's image readers, which
    // the frame itself does not need.
    after_first_frame([this] { show_icon(); });
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // the pointer becomes a hand over what answers a click

    m_listener = m_form.add_listener({
        .invalidated =
            [this](const Rect& twips) {
                // Scaled, a box's edges fall between pixels and what is drawn there may spill
                // into the next one; unscaled on whole pixels, nothing spills.
                bool whole_pixels = m_scale == 1 && m_offset == QPointF(m_offset.toPoint());
                int margin = whole_pixels ? 0 : 1;
                update(widget_rect(twips).adjusted(-margin, -margin, margin, margin));
            },
        .window_changed = [this] { show_window_properties(); },
        .unloaded =
            [this] {
                close();
                QApplication::exit(0);
            },
        .failed = [this](const std::string& report) { show_failure(report); },
    });

    m_notice_timer.setSingleShot(true);
    connect(&m_notice_timer, &QTimer::timeout, this, [this] {
        update(notice_box());
        m_notice.clear();
    });
}

FormView::~FormView()
{
    m_form.remove_listener(m_listener);
    // The extras go with the widget's children, after this view's own part is gone.
    for (auto [extra, box] : m_extras) extra->disconnect(this);
}

void FormView::after_first_frame(std::function<void()> work)
{
    if (m_painted)
        work();
    else
        m_after_first_frame.push_back(std::move(work));
}

void FormView::show_icon() { setWindowIcon(m_form.icon ? picture_icon(*m_form.icon) : QIcon()); }

// Fixed at `size`; a window already that size is left alone, so that placing it
// again asks nothing of the window system.
void FormView::set_client_size(QSize size)
{
    if (minimumSize() == size && maximumSize() == size) return;
    setFixedSize(size);
}

void FormView::show_window_properties()
{
    setWindowTitle(QString::fromStdString(m_form.caption));
    if (m_painted) show_icon();
    if (isFullScreen())
        fit_client_area(); // the same screen, a new client area to fit into it
    else if (m_fitted)
        fit_to_screen();
    else
        set_client_size(client_size(m_form));
    update();
}

// -- Size and place ----------------------------------------------------------

void FormView::fit_to_screen()
{
    m_fitted = true;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The frame's size is known once the window manager has framed the window; until
    // then it counts as none, and the window is placed again when it is known.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    QRect room = screen->availableGeometry();
    QSize design = client_size(m_form);
    float scale = fitting_scale(size_of(design), size_of(room.size().shrunkBy(frame)), Growth::UpToDesign);
    QSize fitted(int(std::floor(design.width() * scale)), int(std::floor(design.height() * scale)));
    set_client_size(fitted);
    // A top-level widget's position is that of its frame.
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fitted.grownBy(frame), room).topLeft());
}

void FormView::set_full_screen(bool full)
{
    if (full == isFullScreen() && isVisible()) return;
    if (full) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showFullScreen();
    } else {
        showNormal();
        fit_to_screen();
        // Framed again by the window manager in a moment: placed once more then.
        m_frame_checks = 0;
        QTimer::singleShot(40, this, [this] { place_in_frame(); });
    }
}

void FormView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frame_checks = 0;
    if (m_fitted && !isFullScreen()) QTimer::singleShot(40, this, [this] { place_in_frame(); });
}

// Once the window manager has put its frame round the window, the frame is centred
// rather than the client area; a few checks, as framing takes a moment.
void FormView::place_in_frame()
{
    if (isFullScreen() || !windowHandle()) return;
    QMargins frame = windowHandle()->frameMargins();
    if (!frame.isNull()) return fit_to_screen();
    if (++m_frame_checks < 10) QTimer::singleShot(40, this, [this] { place_in_frame(); });
}

void FormView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit_client_area();
}

// The client area, scaled as large as fits the widget and centred in it.
void FormView::fit_client_area()
{
    QSize design = client_size(m_form);
    m_scale = fitting_scale(size_of(design), size_of(size()), Growth::Fill);
    m_offset = QPointF((width() - design.width() * m_scale) / 2, (height() - design.height() * m_scale) / 2);
    place_extras();
    update();
}

void FormView::add_extra(QWidget* extra, QRect design_box)
{
    extra->setParent(this);
    extra->setFocusPolicy(Qt::NoFocus);
    m_extras.emplace_back(extra, design_box);
    connect(extra, &QObject::destroyed, this, [this, extra] {
        std::erase_if(m_extras, [extra](const auto& placed) { return placed.first == extra; });
    });
    place_extras();
    extra->show();
}

std::vector<QWidget*> FormView::extras() const
{
    std::vector<QWidget*> widgets;
    for (auto [extra, box] : m_extras) widgets.push_back(extra);
    return widgets;
}

void FormView::place_extras()
{
    for (auto [extra, box] : m_extras)
        extra->setGeometry(QRectF(QPointF(box.topLeft()) * m_scale + m_offset, QSizeF(box.size()) * m_scale)
                               .toAlignedRect());
}

QRect FormView::widget_rect(const Rect& twips) const
{
    QRectF box = on_client(m_form, twips);
    return QRectF(box.topLeft() * m_scale + m_offset, box.size() * m_scale).toAlignedRect();
}

std::pair<float, float> FormView::form_point(QPointF at) const
{
    QPointF client = (at - m_offset) / m_scale;
    return { float(client.x() * twips_per_pixel), float(client.y() * twips_per_pixel) };
}

// -- Drawing -----------------------------------------------------------------

void FormView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRectF client(m_offset, QSizeF(client_size(m_form)) * m_scale);
    if (!client.contains(event->rect())) {
        QRegion around = QRegion(event->rect()) - QRegion(client.toAlignedRect());
        for (const QRect& part : around) painter.fillRect(part, surround);
    }
    painter.translate(m_offset);
    painter.scale(m_scale, m_scale);
    // Two cards turned far apart are two small parts, not the box round both; many
    // parts (a re-deal) are painted as that box, in one pass.
    constexpr int few = 4;
    bool whole_pixels = m_scale == 1 && m_offset == QPointF(m_offset.toPoint());
    std::vector<QRect> parts = whole_pixels && event->region().rectCount() <= few
        ? std::vector<QRect>(event->region().begin(), event->region().end())
        : std::vector<QRect> { event->rect() };
    m_painting = true;
    run_guarded(m_form, [&] {
        for (const QRect& part : parts) {
            QRectF dirty((QRectF(part).topLeft() - m_offset) / m_scale, QRectF(part).size() / m_scale);
            dirty &= QRectF(QPointF(0, 0), QSizeF(client_size(m_form)));
            if (!dirty.isEmpty()) paint_form(painter, m_form, dirty);
        }
    });
    m_painting = false;
    if (!m_painted) {
        m_painted = true;
        for (auto& work : std::exchange(m_after_first_frame, {}))
            QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    }
    // A picture the program carries but cannot decode is a broken build, not a
    // blank card for a child to puzzle over.
    if (auto broken = take_undecodable_picture())
        QMetaObject::invokeMethod(
            this, [this, file = *broken] { show_failure("The picture " + file + " does not decode."); },
            Qt::QueuedConnection);
    painter.resetTransform(); // the notice is the window's own, drawn at its size
    if (!m_notice.isEmpty() && event->rect().intersects(notice_box())) {
        QRect box = notice_box();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 170));
        painter.drawRoundedRect(box, 8, 8);
        painter.setPen(Qt::white);
        painter.setFont(notice_font());
        painter.drawText(box, Qt::AlignCenter, m_notice);
    }
}

void FormView::show_notice(const QString& text, int milliseconds)
{
    update(notice_box());
    m_notice = text;
    update(notice_box());
    m_notice_timer.start(milliseconds);
}

QRect FormView::notice_box() const
{
    if (m_notice.isEmpty()) return {};
    QFontMetrics metrics(notice_font());
    QSize size = metrics.size(0, m_notice) + QSize(32, 16);
    QRect box(QPoint(width() - size.width() - 12, 12), size);
    // Beside whatever of the front end's own sits in that corner (the sound button),
    // which would otherwise cover it: to its left, or below it where the window is
    // too narrow for that.
    for (auto [extra, design] : m_extras) {
        const QRect taken = extra->geometry();
        if (extra->isHidden() || !taken.intersects(box)) continue;
        if (taken.left() - 8 - box.width() >= 0) {
            box.moveRight(taken.left() - 9);
            box.moveTop(std::max(box.top(), taken.center().y() - box.height() / 2));
        } else {
            box.moveTop(taken.bottom() + 9);
        }
    }
    return box;
}

// -- Input -------------------------------------------------------------------

void FormView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    auto [x, y] = form_point(event->position());
    run_guarded(m_form, [&] { m_form.press_at(x, y); });
}

void FormView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        auto [x, y] = form_point(event->position());
        run_guarded(m_form, [&] { m_form.drag_to(x, y); });
    }
    show_pointer(event->position());
}

void FormView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    auto [x, y] = form_point(event->position());
    run_guarded(m_form, [&] { m_form.release_at(x, y); });
    // The click may have hidden or shown what lies under the pointer.
    show_pointer(event->position());
}

void FormView::show_pointer(QPointF at)
{
    auto [x, y] = form_point(at);
    bool clickable = false;
    run_guarded(m_form, [&] { clickable = m_form.clickable_at(x, y); });
    Qt::CursorShape shape = clickable ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape) setCursor(shape);
}

void FormView::keyPressEvent(QKeyEvent* event)
{
    // A held F11 would flip full screen on and off at the keyboard's repeat rate.
    if (event->key() == Qt::Key_F11) {
        if (!event->isAutoRepeat()) set_full_screen(!isFullScreen());
        return;
    }
    static const std::pair<int, Key> keys[] = {
        { Qt::Key_Space, Key::Space },
        { Qt::Key_Return, Key::Enter },
        { Qt::Key_Enter, Key::Enter },
        { Qt::Key_Tab, Key::Tab },
        { Qt::Key_Backtab, Key::Backtab },
        { Qt::Key_Left, Key::Left },
        { Qt::Key_Right, Key::Right },
        { Qt::Key_Up, Key::Up },
        { Qt::Key_Down, Key::Down },
        { Qt::Key_F6, Key::F6 },
    };
    for (auto [qt_key, key] : keys) {
        if (event->key() == qt_key) {
            run_guarded(m_form, [&] { m_form.key(key); });
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void FormView::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window like Exit does.
    event->accept();
    if (!m_form.unloaded()) run_guarded(m_form, [this] { m_form.unload(); });
}

void FormView::show_failure(const std::string& report)
{
    std::fprintf(stderr, "%s\n", report.c_str());
    // A dialog's own event loop has no place inside a paint: it waits for the paint to end.
    if (m_painting) {
        QMetaObject::invokeMethod(
            this, [this, report] { show_failure_dialog(report); }, Qt::QueuedConnection);
        return;
    }
    show_failure_dialog(report);
}

void FormView::show_failure_dialog(const std::string& report)
{
    QMessageBox::critical(this, QString::fromStdString(m_form.caption), QString::fromStdString(report));
    QApplication::exit(1);
}

} // namespace engine
