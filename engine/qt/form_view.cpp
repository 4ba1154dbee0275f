#include <engine/qt/form_view.h>

#include <engine/qt/form_accessibility.h>
#include <engine/qt/form_painter.h>
#include <engine/qt/picture_store.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <cmath>

namespace engine {

namespace {

QFont notice_font()
{
    QFont font("Sans");
    font.setPixelSize(18);
    font.setBold(true);
    return font;
}

} // namespace

FormView::FormView(Form& form)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_form(form)
{
    setFixedSize(client_size(form));
    setWindowTitle(QString::fromStdString(form.caption));
    if (form.icon) setWindowIcon(picture_icon(*form.icon));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    m_form.on_invalidate = [this](const Rect& twips) { update(on_client(m_form, twips).adjusted(-1, -1, 1, 1)); };
    m_form.on_unload = [this] {
        close();
        QApplication::exit(0);
    };
    m_form.on_error = [this](const RuntimeError& error) { show_error(error); };
    m_form.on_focus = [this](Control* control) { announce_focus(this, control); };
    install_form_accessibility();

    m_notice_timer.setSingleShot(true);
    m_notice_timer.setInterval(1500);
    connect(&m_notice_timer, &QTimer::timeout, this, [this] {
        update(notice_box());
        m_notice.clear();
    });
}

void FormView::center_on_screen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void FormView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paint_form(painter, m_form, event->rect());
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

void FormView::show_notice(const QString& text)
{
    update(notice_box());
    m_notice = text;
    update(notice_box());
    m_notice_timer.start();
}

QRect FormView::notice_box() const
{
    if (m_notice.isEmpty()) return {};
    QFontMetrics metrics(notice_font());
    QSize size = metrics.size(0, m_notice) + QSize(32, 16);
    return QRect(QPoint(width() - size.width() - 12, 12), size);
}

void FormView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    QPointF at = event->position();
    m_form.click_at(float(at.x() * twips_per_pixel), float(at.y() * twips_per_pixel));
}

void FormView::keyPressEvent(QKeyEvent* event)
{
    static const std::pair<int, Key> keys[] = {
        { Qt::Key_Space, Key::Space }, { Qt::Key_Return, Key::Enter }, { Qt::Key_Enter, Key::Enter },
        { Qt::Key_Tab, Key::Tab }, { Qt::Key_Backtab, Key::Backtab }, { Qt::Key_Left, Key::Left },
        { Qt::Key_Right, Key::Right }, { Qt::Key_Up, Key::Up }, { Qt::Key_Down, Key::Down },
    };
    for (auto [qt_key, key] : keys) {
        if (event->key() == qt_key) {
            m_form.key(key);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void FormView::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window like Exit does.
    event->accept();
    if (!m_form.unloaded()) m_form.unload();
}

void FormView::show_error(const RuntimeError& error)
{
    QMessageBox::critical(this, QString::fromStdString(m_form.caption), QString::fromStdString(error.report()));
    QApplication::exit(1);
}

} // namespace engine
