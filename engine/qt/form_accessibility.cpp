#include <engine/qt/form_accessibility.h>

#include <engine/qt/form_painter.h>
#include <engine/qt/form_view.h>

#include <QAccessible>
#include <QAccessibleWidget>

#include <map>

namespace engine {

namespace {

    class FormAccessible;

    // A card whose face is hidden says so and where it lies, in Arabic first: "البطاقة ٧،
    // مقلوبة / card 7, face down", its place counted in reading order.
    QString face_down_card(int place)
    {
        QString arabic_digits;
        for (QChar digit : QString::number(place)) arabic_digits += QChar(0x0660 + digit.digitValue());
        return QString::fromUtf8("البطاقة %1، مقلوبة / card %2, face down").arg(arabic_digits).arg(place);
    }

    // One control of the form, which has no QObject of its own.
    class ControlAccessible final : public QAccessibleInterface {
    public:
        ControlAccessible(FormView& view, Control& control)
            : m_view(view)
            , m_control(control)
        {
        }

        bool isValid() const override { return true; }
        QObject* object() const override { return nullptr; }
        QWindow* window() const override { return m_view.windowHandle(); }
        QAccessibleInterface* childAt(int, int) const override { return nullptr; }
        QAccessibleInterface* parent() const override
        {
            return QAccessible::queryAccessibleInterface(&m_view);
        }
        QAccessibleInterface* child(int) const override { return nullptr; }
        int childCount() const override { return 0; }
        int indexOfChild(const QAccessibleInterface*) const override { return -1; }
        void setText(QAccessible::Text, const QString&) override { }

        QString text(QAccessible::Text kind) const override
        {
            if (kind != QAccessible::Name) return {};
            if (!m_control.accessible_name().empty())
                return QString::fromStdString(m_control.accessible_name());
            if (auto* captioned = dynamic_cast<const CaptionedControl*>(&m_control))
                return QString::fromStdString(captioned->caption());
            if (auto* image = dynamic_cast<const Image*>(&m_control)) {
                QString shown
                    = image->picture() ? QString::fromStdString(image->picture()->description) : QString();
                if (shown.isEmpty()) {
                    if (auto place = m_control.form().board_place(m_control)) return face_down_card(*place);
                }
                return shown;
            }
            return {};
        }

        QAccessible::Role role() const override
        {
            switch (m_control.control_class()) {
            case ControlClass::CommandButton:
                return QAccessible::Button;
            case ControlClass::OptionButton:
                return QAccessible::RadioButton;
            case ControlClass::Image:
                return QAccessible::Graphic;
            case ControlClass::Label:
                return QAccessible::StaticText;
            case ControlClass::Timer:
                return QAccessible::NoRole;
            }
            return QAccessible::NoRole;
        }

        QAccessible::State state() const override
        {
            QAccessible::State state;
            state.invisible = !m_control.visible();
            // A card of the board takes the keyboard's card cursor.
            state.focusable = m_control.takes_focus() || m_control.form().board_place(m_control).has_value();
            state.focused = m_control.form().keyboard_target() == &m_control;
            if (auto* option = dynamic_cast<const OptionButton*>(&m_control)) {
                state.checkable = true;
                state.checked = option->value();
            }
            return state;
        }

        QRect rect() const override
        {
            QRect local = m_view.widget_rect(m_control.rect());
            return QRect(m_view.mapToGlobal(local.topLeft()), local.size());
        }

        Control& control() const { return m_control; }

    private:
        FormView& m_view;
        Control& m_control;
    };

    // The window: its children are the controls a person can reach, focusable ones in
    // tab order first, then the pictures that take clicks.
    class FormAccessible final : public QAccessibleWidget {
    public:
        explicit FormAccessible(FormView& view)
            : QAccessibleWidget(&view, QAccessible::Dialog, QString::fromStdString(view.form().caption))
            , m_view(view)
        {
            Form& form = view.form();
            for (Control* stop : form.tab_stops()) m_exposed.push_back(stop);
            for (auto it = form.controls().rbegin(); it != form.controls().rend(); ++it)
                if ((*it)->control_class() == ControlClass::Image && form.handles((**it), Event::Click))
                    m_exposed.push_back(it->get());
        }

        // Qt deletes this interface with the window; the controls' interfaces, which
        // Qt registered for us and holds by id, go with it, so none outlives the window
        // it refers to.
        ~FormAccessible() override
        {
            for (auto [control, id] : m_ids) QAccessible::deleteAccessibleInterface(id);
        }
        FormAccessible(const FormAccessible&) = delete;
        FormAccessible& operator=(const FormAccessible&) = delete;

        int childCount() const override { return int(m_exposed.size()); }

        QAccessibleInterface* child(int index) const override
        {
            if (index < 0 || index >= childCount()) return nullptr;
            return interface_of(*m_exposed[size_t(index)]);
        }

        int indexOfChild(const QAccessibleInterface* child) const override
        {
            for (size_t i = 0; i < m_exposed.size(); ++i)
                if (interface_of(*m_exposed[i]) == child) return int(i);
            return -1;
        }

        QAccessibleInterface* focusChild() const override
        {
            Control* focus = m_view.form().keyboard_target();
            return focus ? interface_of(*focus) : nullptr;
        }

        QAccessibleInterface* childAt(int x, int y) const override
        {
            auto [form_x, form_y] = m_view.form_point(m_view.mapFromGlobal(QPoint(x, y)));
            Control* control = m_view.form().control_at(form_x, form_y);
            return control && std::count(m_exposed.begin(), m_exposed.end(), control) ? interface_of(*control)
                                                                                      : nullptr;
        }

        QAccessibleInterface* interface_of(Control& control) const
        {
            auto& id = m_ids[&control];
            if (!id) id = QAccessible::registerAccessibleInterface(new ControlAccessible(m_view, control));
            return QAccessible::accessibleInterface(id);
        }

    private:
        FormView& m_view;
        std::vector<Control*> m_exposed;
        mutable std::map<Control*, QAccessible::Id> m_ids;
    };

    QAccessibleInterface* make_interface(const QString&, QObject* object)
    {
        if (auto* view = dynamic_cast<FormView*>(object)) return new FormAccessible(*view);
        return nullptr;
    }

} // namespace

void install_form_accessibility()
{
    static bool installed = false;
    if (!installed) QAccessible::installFactory(make_interface);
    installed = true;
}

void announce_focus(QWidget* view, Control* control)
{
    if (!control || !QAccessible::isActive()) return;
    auto* form = static_cast<FormAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (!form) return;
    QAccessibleEvent event(form->interface_of(*control), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void announce_name(QWidget* view, Control* control)
{
    if (!control || !QAccessible::isActive()) return;
    auto* form = static_cast<FormAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (!form) return;
    QAccessibleEvent event(form->interface_of(*control), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace engine
