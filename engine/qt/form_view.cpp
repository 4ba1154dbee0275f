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

FormView::FormView(Form& form)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_form(form)
{
    show_window_properties();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    m_form.on_invalidate = [this](const Rect& twips) { update(on_client(m_form, twips).adjusted(-1, -1, 1, 1)); };
    m_form.on_unload = [this] {
        close();
        QApplication::exit(0);
    };
    m_form.on_error = [this](const RuntimeError& error) { show_error(error); };
    m_form.on_focus = [this](Control* control) { announce_focus(this, control); };
    m_form.on_window_changed = [this] { show_window_properties(); };
    install_form_accessibility();
}

FormView::~FormView()
{
    m_form.on_invalidate = nullptr;
    m_form.on_unload = nullptr;
    m_form.on_error = nullptr;
    m_form.on_focus = nullptr;
    m_form.on_window_changed = nullptr;
}

void FormView::show_window_properties()
{
    setFixedSize(client_size(m_form));
    setWindowTitle(QString::fromStdString(m_form.caption));
    setWindowIcon(m_form.icon ? picture_icon(*m_form.icon) : QIcon());
    update();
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
    // A picture the program carries but cannot decode is a broken build, not a
    // blank card for a child to puzzle over.
    if (auto broken = take_undecodable_picture())
        QMetaObject::invokeMethod(this, [this, file = *broken] { show_failure("The picture " + file + " does not decode."); },
            Qt::QueuedConnection);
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

void FormView::show_error(const RuntimeError& error) { show_failure(error.report()); }

void FormView::show_failure(const std::string& report)
{
    QMessageBox::critical(this, QString::fromStdString(m_form.caption), QString::fromStdString(report));
    QApplication::exit(1);
}

} // namespace engine
