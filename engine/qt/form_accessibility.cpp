// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/form_accessibility.h>

#include <engine/qt/form_view.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <map>
#include <utility>

namespace engine {

namespace {

    // A reference to an accessible object on the accessibility bus: the bus name of
    // the program and the object's path.
    struct ObjectReference {
        QString service;
        QDBusObjectPath path;
    };

} // namespace

} // namespace engine

Q_DECLARE_METATYPE(engine::ObjectReference)

namespace engine {

namespace {

    QDBusArgument& operator<<(QDBusArgument& out, const ObjectReference& reference)
    {
        out.beginStructure();
        out << reference.service << reference.path;
        out.endStructure();
        return out;
    }

    const QDBusArgument& operator>>(const QDBusArgument& in, ObjectReference& reference)
    {
        in.beginStructure();
        in >> reference.service >> reference.path;
        in.endStructure();
        return in;
    }

    // Qt 6.4 tells a child added with its parent's child count as its place and a
    // child removed with none (-1), which leaves a screen reader's copy of the tree
    // wrong: the window tells both itself, with their places, on the connection Qt's
    // bridge opened to the accessibility bus (Qt names it "a11y"), as the bridge would.
    void tell_children_changed(
        QAccessibleInterface* parent, const char* change, int index, QAccessibleInterface* child)
    {
        QDBusConnection bus(QStringLiteral("a11y"));
        if (!bus.isConnected()) return;
        static const bool registered = (qDBusRegisterMetaType<ObjectReference>(), true);
        (void)registered;
        auto path = [](QAccessibleInterface* iface) {
            return QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/")
                + QString::number(QAccessible::uniqueId(iface)));
        };
        QDBusMessage signal = QDBusMessage::createSignal(path(parent).path(),
            QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("ChildrenChanged"));
        QDBusVariant reference(QVariant::fromValue(ObjectReference { bus.baseService(), path(child) }));
        signal.setArguments({ QString::fromLatin1(change), index, 0, QVariant::fromValue(reference),
            QVariant::fromValue(QVariantMap()) });
        bus.send(signal);
    }

    class FormAccessible;
    FormAccessible* form_accessible(QWidget* view);

    // What the window's controls, groups and notification share: they have no QObject
    // and no children, and their parent is the window, unless they say otherwise.
    class ChildOfWindow : public QAccessibleInterface {
    public:
        explicit ChildOfWindow(FormView& view)
            : m_view(view)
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

    protected:
        FormView& m_view;
    };

    // One control of the form, which has no QObject of its own. It can be pressed,
    // as a click does, and a control the keyboard reaches can be given the focus. Its
    // parent is the window or the group that holds it; a card of the board is a cell
    // of the board's grid, at its row and column counted from the board's start.
    class ControlAccessible final : public ChildOfWindow,
                                    public QAccessibleActionInterface,
                                    public QAccessibleTableCellInterface {
    public:
        ControlAccessible(FormView& view, Control& control)
            : ChildOfWindow(view)
            , m_control(control)
        {
        }

        void* interface_cast(QAccessible::InterfaceType type) override
        {
            if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
            if (type == QAccessible::TableCellInterface && in_grid())
                return static_cast<QAccessibleTableCellInterface*>(this);
            return nullptr;
        }

        QAccessibleInterface* parent() const override;

        QString text(QAccessible::Text kind) const override
        {
            if (kind == QAccessible::Description) {
                const Narration& narration = m_control.form().narration;
                return narration.description ? QString::fromStdString(narration.description(m_control))
                                             : QString();
            }
            if (kind != QAccessible::Name) return {};
            if (const auto& named = m_control.form().narration.name) {
                std::string words = named(m_control);
                if (!words.empty()) return QString::fromStdString(words);
            }
            if (!m_control.accessible_name().empty())
                return QString::fromStdString(m_control.accessible_name());
            if (auto* captioned = dynamic_cast<const CaptionedControl*>(&m_control))
                return QString::fromStdString(captioned->caption());
            if (auto* image = dynamic_cast<const Image*>(&m_control)) {
                return image->picture() ? QString::fromStdString(image->picture()->description) : QString();
            }
            return {};
        }

        QAccessible::Role role() const override
        {
            if (chosen()) return QAccessible::RadioButton;
            if (in_grid()) return QAccessible::Cell;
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
            state.focusable = m_control.form().keyboard_reaches(m_control);
            state.focused = m_control.form().keyboard_target() == &m_control;
            if (auto* option = dynamic_cast<const OptionButton*>(&m_control)) {
                state.checkable = true;
                state.checked = option->value();
            } else if (auto choice = chosen()) {
                state.checkable = true;
                state.checked = *choice;
            }
            return state;
        }

        std::optional<bool> chosen() const
        {
            const auto& chosen = m_control.form().narration.chosen;
            return chosen ? chosen(m_control) : std::nullopt;
        }

        QRect rect() const override
        {
            QRect local = m_view.widget_rect(m_control.rect());
            return QRect(m_view.mapToGlobal(local.topLeft()), local.size());
        }

        // -- Actions: press is the click, set focus moves the keyboard here.
        QStringList actionNames() const override
        {
            QStringList names;
            if (!m_control.visible() || m_control.form().ended()) return names;
            if (m_control.form().clickable(m_control)) names << pressAction();
            if (m_control.form().keyboard_reaches(m_control)) names << setFocusAction();
            return names;
        }

        void doAction(const QString& name) override
        {
            if (!actionNames().contains(name)) return;
            if (name == pressAction())
                m_control.form().click(m_control);
            else if (name == setFocusAction())
                m_control.form().focus_on(m_control);
        }

        QStringList keyBindingsForAction(const QString&) const override { return {}; }

        // -- The card's cell of the board's grid.
        bool isSelected() const override { return false; }
        QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
        QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
        int columnIndex() const override;
        int rowIndex() const override;
        int columnExtent() const override { return 1; }
        int rowExtent() const override { return 1; }
        QAccessibleInterface* table() const override { return in_grid() ? parent() : nullptr; }

    private:
        // Whether the control is a card in the board's grid.
        bool in_grid() const;

        Control& m_control;
    };

    // A group of controls shown as one to a screen reader, named for what it holds:
    // the options that choose one thing (a radio group), or the board's cards as a
    // grid of rows and columns, which a screen reader says as it moves among them.
    // Its members are asked of the window each time, so that it holds those shown now.
    class GroupAccessible final : public ChildOfWindow, public QAccessibleTableInterface {
    public:
        GroupAccessible(FormView& view, QString name, bool grid)
            : ChildOfWindow(view)
            , m_name(std::move(name))
            , m_grid(grid)
        {
        }

        void* interface_cast(QAccessible::InterfaceType type) override
        {
            return type == QAccessible::TableInterface && m_grid
                ? static_cast<QAccessibleTableInterface*>(this)
                : nullptr;
        }

        QString text(QAccessible::Text kind) const override
        {
            return kind == QAccessible::Name ? m_name : QString();
        }
        QAccessible::Role role() const override
        {
            return m_grid ? QAccessible::Table : QAccessible::Grouping;
        }
        QAccessible::State state() const override { return {}; }
        QRect rect() const override
        {
            QRect all;
            for (QAccessibleInterface* member : members()) all |= member->rect();
            return all;
        }

        int childCount() const override { return int(members().size()); }
        QAccessibleInterface* child(int index) const override
        {
            std::vector<QAccessibleInterface*> all = members();
            return index >= 0 && size_t(index) < all.size() ? all[size_t(index)] : nullptr;
        }
        int indexOfChild(const QAccessibleInterface* child) const override
        {
            std::vector<QAccessibleInterface*> all = members();
            auto at = std::find(all.begin(), all.end(), child);
            return at == all.end() ? -1 : int(at - all.begin());
        }
        QAccessibleInterface* childAt(int x, int y) const override
        {
            for (QAccessibleInterface* member : members())
                if (member->rect().contains(x, y)) return member;
            return nullptr;
        }

        // -- The board's grid: its rows and columns, a cell for each card still there.
        QAccessibleInterface* caption() const override { return nullptr; }
        QAccessibleInterface* summary() const override { return nullptr; }
        QAccessibleInterface* cellAt(int row, int column) const override
        {
            for (QAccessibleInterface* member : members()) {
                QAccessibleTableCellInterface* cell = member->tableCellInterface();
                if (cell && cell->rowIndex() == row && cell->columnIndex() == column) return member;
            }
            return nullptr;
        }
        int selectedCellCount() const override { return 0; }
        QList<QAccessibleInterface*> selectedCells() const override { return {}; }
        QString columnDescription(int) const override { return {}; }
        QString rowDescription(int) const override { return {}; }
        int selectedColumnCount() const override { return 0; }
        int selectedRowCount() const override { return 0; }
        int columnCount() const override;
        int rowCount() const override;
        QList<int> selectedColumns() const override { return {}; }
        QList<int> selectedRows() const override { return {}; }
        bool isColumnSelected(int) const override { return false; }
        bool isRowSelected(int) const override { return false; }
        bool selectRow(int) override { return false; }
        bool selectColumn(int) override { return false; }
        bool unselectRow(int) override { return false; }
        bool unselectColumn(int) override { return false; }
        void modelChange(QAccessibleTableModelChangeEvent*) override { }

    private:
        std::vector<QAccessibleInterface*> members() const;

        QString m_name;
        bool m_grid;
    };

    // Where the window says the moments of play: a notification, shown each time it
    // has something new to say and emptied once said, so that nothing stale is found
    // there later. (Qt has no announcement event before 6.8; a screen reader speaks
    // a notification as it comes into sight.) It sits in the window's status bar,
    // so that a screen reader says only its words, not the word "notification"
    // before each.
    class AnnouncerAccessible final : public ChildOfWindow {
    public:
        AnnouncerAccessible(FormView& view, QAccessible::Id status_bar)
            : ChildOfWindow(view)
            , m_status_bar(status_bar)
        {
        }

        QAccessibleInterface* parent() const override
        {
            return QAccessible::accessibleInterface(m_status_bar);
        }

        QString text(QAccessible::Text kind) const override
        {
            return kind == QAccessible::Name ? m_said : QString();
        }
        QAccessible::Role role() const override { return QAccessible::Notification; }
        QAccessible::State state() const override
        {
            QAccessible::State state;
            state.invisible = m_said.isEmpty();
            return state;
        }
        QRect rect() const override { return {}; }

        void say(const QString& words) { m_said = words; }

    private:
        QAccessible::Id m_status_bar;
        QString m_said;
    };

    // The window's status bar, unseen: it holds the notification alone.
    class StatusBarAccessible final : public ChildOfWindow {
    public:
        using ChildOfWindow::ChildOfWindow;

        void set_notification(QAccessible::Id id) { m_notification = id; }

        QString text(QAccessible::Text) const override { return {}; }
        QAccessible::Role role() const override { return QAccessible::StatusBar; }
        QAccessible::State state() const override { return {}; }
        QRect rect() const override { return {}; }
        int childCount() const override { return 1; }
        QAccessibleInterface* child(int index) const override
        {
            return index == 0 ? QAccessible::accessibleInterface(m_notification) : nullptr;
        }
        int indexOfChild(const QAccessibleInterface* child) const override
        {
            return child && child == QAccessible::accessibleInterface(m_notification) ? 0 : -1;
        }

    private:
        QAccessible::Id m_notification = 0;
    };

    // What a screen reader last heard of one control.
    struct Shown {
        bool visible = false;
        bool checked = false;
        QString name;
        QString description;

        bool operator==(const Shown&) const = default;
    };

    Shown shown_of(QAccessibleInterface& iface)
    {
        return { !iface.state().invisible, bool(iface.state().checked), iface.text(QAccessible::Name),
            iface.text(QAccessible::Description) };
    }

    // The window: its children are the controls a person can see and reach, in the
    // order of the screen as the keyboard goes: the tab stops in tab order, the cards
    // in reading order of their places, the other pictures that take clicks, the
    // front end's own widgets on the window (the sound button: Qt's own interface for
    // each), then the status bar whose notification says the moments of play. Controls the
    // narration gathers into a group are found in it, where its first member would
    // be: the board's grid is there even when no card is left, a group of options
    // while one of them shows.
    class FormAccessible final : public QAccessibleWidget {
    public:
        explicit FormAccessible(FormView& view)
            : QAccessibleWidget(&view, QAccessible::Window, QString::fromStdString(view.form().caption))
            , m_view(view)
        {
            // A screen reader says what it finds once; it gives way to the next thing.
            m_empty_notification.setSingleShot(true);
            m_empty_notification.setInterval(notification_kept_ms);
            QObject::connect(&m_empty_notification, &QTimer::timeout, &m_view, [this] { announce({}); });
            m_release.setSingleShot(true);
            m_release.setTimerType(Qt::PreciseTimer);
            QObject::connect(&m_release, &QTimer::timeout, &m_view, [this] {
                m_shown_at.invalidate(); // the last words have stood long enough
                announce(std::exchange(m_held, {}).join(QStringLiteral(", ")));
            });
            Form& form = view.form();
            // Every control that can take the focus, shown now or not: the tab stops
            // are asked of the form each time, so that one shown later is found.
            for (auto& control : form.controls())
                if (control->takes_focus()) m_focusable.push_back(control.get());
            for (auto it = form.controls().rbegin(); it != form.controls().rend(); ++it) {
                Control& control = **it;
                if (control.control_class() != ControlClass::Image || !form.handles(control, Event::Click))
                    continue;
                (form.board_place(control) ? m_cards : m_pictures).push_back(&control);
            }
            if (form.narration.group)
                for (Control* control : every_control()) {
                    std::string name = form.narration.group(*control);
                    if (name.empty()) continue;
                    QString group_name = QString::fromStdString(name);
                    auto same = std::find_if(m_groups.begin(), m_groups.end(),
                        [&](const Group& group) { return group.name == group_name; });
                    if (same == m_groups.end()) {
                        bool grid = form.board_place(*control).has_value();
                        QAccessible::Id id = QAccessible::registerAccessibleInterface(
                            new GroupAccessible(view, group_name, grid));
                        same = m_groups.insert(m_groups.end(), Group { group_name, grid, id, {} });
                    }
                    m_group_of[control] = size_t(same - m_groups.begin());
                }
            auto* status_bar = new StatusBarAccessible(view);
            m_status_bar_id = QAccessible::registerAccessibleInterface(status_bar);
            m_announcer_id
                = QAccessible::registerAccessibleInterface(new AnnouncerAccessible(view, m_status_bar_id));
            status_bar->set_notification(m_announcer_id);
            for (Control* control : every_control()) m_shown[control] = shown_of(*interface_of(*control));
            m_children = children();
            for (size_t i = 0; i < m_groups.size(); ++i) m_groups[i].told = members(i);
        }

        // Qt deletes this interface with the window; the controls' interfaces, which
        // Qt registered for us and holds by id, go with it, so none outlives the window
        // it refers to.
        ~FormAccessible() override
        {
            for (auto [control, id] : m_ids) QAccessible::deleteAccessibleInterface(id);
            for (const Group& group : m_groups) QAccessible::deleteAccessibleInterface(group.id);
            QAccessible::deleteAccessibleInterface(m_announcer_id);
            QAccessible::deleteAccessibleInterface(m_status_bar_id);
        }
        FormAccessible(const FormAccessible&) = delete;
        FormAccessible& operator=(const FormAccessible&) = delete;

        QString text(QAccessible::Text kind) const override
        {
            const std::string& spoken = m_view.form().narration.window_name;
            if (kind == QAccessible::Name && !spoken.empty()) return QString::fromStdString(spoken);
            return QAccessibleWidget::text(kind);
        }

        // The window is a main window (a screen reader says its title once, where a
        // dialog's title comes before everything said inside it). It holds the
        // keyboard, but the control that has the keyboard inside it is what is focused,
        // which a screen reader that starts later looks for.
        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            if (m_view.form().keyboard_target()) state.focused = false;
            return state;
        }

        int childCount() const override { return int(children().size()); }

        QAccessibleInterface* child(int index) const override
        {
            std::vector<QAccessibleInterface*> all = children();
            return index >= 0 && size_t(index) < all.size() ? all[size_t(index)] : nullptr;
        }

        int indexOfChild(const QAccessibleInterface* child) const override
        {
            std::vector<QAccessibleInterface*> all = children();
            auto at = std::find(all.begin(), all.end(), child);
            return at == all.end() ? -1 : int(at - all.begin());
        }

        QAccessibleInterface* focusChild() const override
        {
            Control* focus = m_view.form().keyboard_target();
            return focus ? interface_of(*focus) : nullptr;
        }

        QAccessibleInterface* childAt(int x, int y) const override
        {
            // The front end's widgets lie over the form.
            for (QWidget* extra : m_view.extras())
                if (!extra->isHidden() && extra->geometry().contains(m_view.mapFromGlobal(QPoint(x, y))))
                    return QAccessible::queryAccessibleInterface(extra);
            auto [form_x, form_y] = m_view.form_point(m_view.mapFromGlobal(QPoint(x, y)));
            Control* control = m_view.form().control_at(form_x, form_y);
            if (!control) return nullptr;
            std::vector<Control*> all = every_control();
            if (!std::count(all.begin(), all.end(), control)) return nullptr;
            auto group = m_group_of.find(control);
            return group == m_group_of.end() ? interface_of(*control) : group_interface(group->second);
        }

        // The window, or the group that holds `control`.
        QAccessibleInterface* container_of(const Control& control)
        {
            auto group = m_group_of.find(const_cast<Control*>(&control));
            return group == m_group_of.end() ? this : group_interface(group->second);
        }

        // The members of the group `group` stands for, shown now and in the window's order.
        std::vector<QAccessibleInterface*> members_of(const QAccessibleInterface* group) const
        {
            for (size_t i = 0; i < m_groups.size(); ++i)
                if (group_interface(i) == group) return members(i);
            return {};
        }

        // A card's row and column in the board's grid, from 0, as the form counts them.
        std::pair<int, int> row_and_column(const Control& card) const
        {
            return m_view.form().board_cell(card).value_or(std::pair { 0, 0 });
        }

        int columns() const { return m_view.form().board_columns(); }

        int rows() const { return (int(m_cards.size()) + columns() - 1) / columns(); }

        QAccessibleInterface* interface_of(Control& control) const
        {
            auto& id = m_ids[&control];
            if (!id) id = QAccessible::registerAccessibleInterface(new ControlAccessible(m_view, control));
            return QAccessible::accessibleInterface(id);
        }

        // Something a screen reader shows changed: told once the event has run.
        void note()
        {
            if (m_flush_pending) return;
            m_flush_pending = true;
            // Once the event has run to its end, not in the middle of a handler.
            QTimer::singleShot(0, &m_view, [this] { flush(); });
        }

        // Tells everything a screen reader shows that changed since it was last told,
        // then says what the narration has to say of play.
        void flush()
        {
            m_flush_pending = false;
            QStringList said;
            for (Control* control : every_control()) {
                QAccessibleInterface* iface = interface_of(*control);
                Shown now = shown_of(*iface);
                Shown& before = m_shown[control];
                if (now == before) continue;
                if (now.visible != before.visible) {
                    QAccessibleEvent shown(
                        iface, now.visible ? QAccessible::ObjectShow : QAccessible::ObjectHide);
                    QAccessible::updateAccessibility(&shown);
                }
                if (now.checked != before.checked) {
                    QAccessible::State checked;
                    checked.checked = true;
                    QAccessibleStateChangeEvent event(iface, checked);
                    QAccessible::updateAccessibility(&event);
                }
                if (now.name != before.name) {
                    // Qt 6.4 sends a name change without the name, which screen readers
                    // of its time do not speak: a card turned is said by the narration.
                    QAccessibleEvent event(iface, QAccessible::NameChanged);
                    QAccessible::updateAccessibility(&event);
                }
                if (now.description != before.description) {
                    QAccessibleEvent event(iface, QAccessible::DescriptionChanged);
                    QAccessible::updateAccessibility(&event);
                }
                before = now;
            }
            // A group's members first: a group that joins the window is read whole.
            for (size_t i = 0; i < m_groups.size(); ++i)
                tell_children(group_interface(i), m_groups[i].told, members(i));
            tell_children(this, m_children, children());
            const Narration& narration = m_view.form().narration;
            if (narration.announcement && !m_view.form().ended()) {
                std::string words = narration.announcement();
                if (!words.empty()) said << QString::fromStdString(words);
            }
            said << std::exchange(m_also_said, {});
            if (!said.isEmpty()) announce(said.join(QStringLiteral(", ")));
        }

        // Words to say once the event has run, after what play says (the board's edge,
        // the sound turned off or on).
        void say(const std::string& words)
        {
            if (words.empty()) return;
            m_also_said << QString::fromStdString(words);
            note();
        }

        // Shows the notification with `words`, or hides it empty. A screen reader
        // reads the notification's words when it comes to the event, a moment after
        // it was sent: words shown sooner after the last would take their place
        // unread (a pair that leaves at a tick just after the click that found it),
        // so they wait until the last has stood for `unread_ms`, and words that come
        // meanwhile wait with them.
        void announce(const QString& words)
        {
            if (!words.isEmpty() && m_shown_at.isValid()
                && (m_held.size() || m_shown_at.elapsed() < unread_ms)) {
                m_held << words;
                if (!m_release.isActive())
                    m_release.start(int(std::max<qint64>(0, unread_ms - m_shown_at.elapsed())));
                return;
            }
            if (!words.isEmpty()) m_shown_at.start();
            QAccessibleInterface* iface = QAccessible::accessibleInterface(m_announcer_id);
            auto* announcer = static_cast<AnnouncerAccessible*>(iface);
            if (words.isEmpty() && iface->state().invisible) return;
            announcer->say(words);
            QAccessibleEvent named(iface, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
            QAccessibleEvent shown(
                iface, words.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shown);
            if (words.isEmpty())
                m_empty_notification.stop();
            else
                m_empty_notification.start();
        }

        // Tells the children that joined and left `parent` since it was last told (`told`),
        // each with its place as a screen reader applies the changes one by one: those
        // gone or out of their order leave, then the rest join in their new places.
        static void tell_children(QAccessibleInterface* parent, std::vector<QAccessibleInterface*>& told,
            const std::vector<QAccessibleInterface*>& now)
        {
            std::vector<QAccessibleInterface*> was = std::exchange(told, now);
            if (was == now) return;
            size_t i = 0;
            while (i < now.size()) {
                if (i < was.size() && was[i] == now[i]) {
                    ++i;
                    continue;
                }
                bool new_one_was_there = std::find(was.begin() + long(i), was.end(), now[i]) != was.end();
                if (i < was.size() && new_one_was_there) {
                    tell_children_changed(parent, "remove", int(i), was[i]);
                    was.erase(was.begin() + long(i));
                } else if (i < was.size() && std::find(now.begin(), now.end(), was[i]) == now.end()) {
                    tell_children_changed(parent, "remove", int(i), was[i]);
                    was.erase(was.begin() + long(i));
                } else {
                    tell_children_changed(parent, "add", int(i), now[i]);
                    was.insert(was.begin() + long(i), now[i]);
                    ++i;
                }
            }
            while (was.size() > now.size()) {
                tell_children_changed(parent, "remove", int(was.size() - 1), was.back());
                was.pop_back();
            }
        }

        QAccessibleInterface* announcer() const { return QAccessible::accessibleInterface(m_announcer_id); }
        bool words_waiting() const { return m_flush_pending || !m_held.isEmpty(); }

    private:
        // Every control that can be a child, shown now or not.
        std::vector<Control*> every_control() const
        {
            std::vector<Control*> all = m_focusable;
            all.insert(all.end(), m_cards.begin(), m_cards.end());
            all.insert(all.end(), m_pictures.begin(), m_pictures.end());
            return all;
        }

        // The controls shown now, in the window's order, as if no group held them.
        std::vector<Control*> shown_controls() const { return m_view.form().reader_order(); }

        std::vector<QAccessibleInterface*> children() const
        {
            std::vector<QAccessibleInterface*> all;
            std::vector<bool> placed(m_groups.size());
            auto place = [&](Control* control) {
                auto group = m_group_of.find(control);
                if (group == m_group_of.end()) {
                    all.push_back(interface_of(*control));
                } else if (!placed[group->second]) {
                    placed[group->second] = true;
                    all.push_back(group_interface(group->second));
                }
            };
            std::vector<Control*> shown = shown_controls();
            size_t stops = 0; // the tab stops come first, the pictures after
            while (stops < shown.size() && shown[stops]->takes_focus()) ++stops;
            for (size_t i = 0; i < stops; ++i) place(shown[i]);
            // The board, empty or not, after the tab stops.
            for (size_t i = 0; i < m_groups.size(); ++i)
                if (m_groups[i].grid && !placed[i]) {
                    placed[i] = true;
                    all.push_back(group_interface(i));
                }
            for (size_t i = stops; i < shown.size(); ++i) place(shown[i]);
            for (QWidget* extra : m_view.extras())
                if (!extra->isHidden()) all.push_back(QAccessible::queryAccessibleInterface(extra));
            all.push_back(QAccessible::accessibleInterface(m_status_bar_id));
            return all;
        }

        std::vector<QAccessibleInterface*> members(size_t group) const
        {
            std::vector<QAccessibleInterface*> all;
            for (Control* control : shown_controls())
                if (auto in = m_group_of.find(control); in != m_group_of.end() && in->second == group)
                    all.push_back(interface_of(*control));
            return all;
        }

        QAccessibleInterface* group_interface(size_t group) const
        {
            return QAccessible::accessibleInterface(m_groups[group].id);
        }

        // A group the narration gathers controls into, and its members as a screen
        // reader was last told of them.
        struct Group {
            QString name;
            bool grid = false;
            QAccessible::Id id = 0;
            std::vector<QAccessibleInterface*> told;
        };

        FormView& m_view;
        std::vector<Control*> m_focusable;
        std::vector<Control*> m_cards;
        std::vector<Control*> m_pictures;
        mutable std::map<Control*, QAccessible::Id> m_ids;
        std::vector<Group> m_groups;
        std::map<Control*, size_t> m_group_of;
        QAccessible::Id m_announcer_id = 0;
        QAccessible::Id m_status_bar_id = 0;
        std::map<Control*, Shown> m_shown;
        bool m_flush_pending = false;
        // The children as a screen reader was last told of them.
        std::vector<QAccessibleInterface*> m_children;
        QStringList m_also_said;
        // How long the notification keeps what it said: time for a screen reader to
        // read it after it shows.
        static constexpr int notification_kept_ms = 1500;
        static constexpr qint64 unread_ms = 200;
        QElapsedTimer m_shown_at; // when the notification last took words
        QStringList m_held; // words waiting for the last to be read
        QTimer m_release;
        QTimer m_empty_notification;
    };

    // Qt passes the events on only while assistive technology listens (or a test
    // records them); the window's interface is made once, at the first change.
    FormAccessible* form_accessible(QWidget* view)
    {
        return dynamic_cast<FormAccessible*>(QAccessible::queryAccessibleInterface(view));
    }

    QAccessibleInterface* ControlAccessible::parent() const
    {
        FormAccessible* form = form_accessible(&m_view);
        return form ? form->container_of(m_control) : nullptr;
    }

    bool ControlAccessible::in_grid() const
    {
        if (!m_control.form().board_place(m_control)) return false;
        QAccessibleInterface* holder = parent();
        return holder && holder->role() == QAccessible::Table;
    }

    int ControlAccessible::rowIndex() const
    {
        FormAccessible* form = form_accessible(&m_view);
        return form ? form->row_and_column(m_control).first : -1;
    }

    int ControlAccessible::columnIndex() const
    {
        FormAccessible* form = form_accessible(&m_view);
        return form ? form->row_and_column(m_control).second : -1;
    }

    std::vector<QAccessibleInterface*> GroupAccessible::members() const
    {
        FormAccessible* form = form_accessible(&m_view);
        return form ? form->members_of(this) : std::vector<QAccessibleInterface*> {};
    }

    int GroupAccessible::columnCount() const
    {
        FormAccessible* form = form_accessible(&m_view);
        return form ? form->columns() : 0;
    }

    int GroupAccessible::rowCount() const
    {
        FormAccessible* form = form_accessible(&m_view);
        return form ? form->rows() : 0;
    }

    // Tells assistive technology that the focus moved to `control` inside `view`.
    void announce_focus(QWidget* view, Control* control)
    {
        // Before the window shows there is nothing to tell: the focus is told once the
        // window has the keyboard.
        if (!control || !view->isVisible()) return;
        FormAccessible* form = form_accessible(view);
        if (!form) return;
        QAccessibleEvent event(form->interface_of(*control), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }

    // What ties one view to assistive technology, a child of the view that goes with
    // it: the form's listener for the focus and the changes of play, and the view's
    // own events that matter to a screen reader.
    class ViewAccessibility final : public QObject {
    public:
        explicit ViewAccessibility(FormView& view)
            : QObject(&view)
            , m_view(view)
            , m_form(view.form())
        {
            view.installEventFilter(this);
        }
        // Qt deletes it with the view's children, after the view's own part is gone:
        // the form, held apart, is still there to leave.
        ~ViewAccessibility() override
        {
            if (m_listener) m_form.remove_listener(m_listener);
        }
        ViewAccessibility(const ViewAccessibility&) = delete;
        ViewAccessibility& operator=(const ViewAccessibility&) = delete;

        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show && !m_listener) {
                // What a screen reader is told follows the window from when it shows:
                // the changes of the load are part of what it first finds, and telling
                // of them would only slow the first frame.
                m_listener = m_form.add_listener({
                    .focus_moved = [this](Control* control) { announce_focus(&m_view, control); },
                    .board_edge =
                        [this] {
                            if (FormAccessible* form = form_accessible(&m_view))
                                form->say(m_form.narration.board_edge);
                        },
                    .changed =
                        [this](Control&, Property) {
                            if (FormAccessible* form = form_accessible(&m_view)) form->note();
                        },
                });
            } else if (event->type() == QEvent::FocusIn) {
                // Qt tells of the window taking the focus once the view has it; the
                // control that has the keyboard inside it is told next, so that it is
                // what a screen reader says.
                QTimer::singleShot(0, &m_view, [this] {
                    if (m_view.hasFocus()) announce_focus(&m_view, m_form.keyboard_target());
                });
            }
            return false;
        }

    private:
        FormView& m_view;
        Form& m_form;
        Form::ListenerId m_listener = 0;
    };

    // The view's own tie to assistive technology, if it was made accessible.
    ViewAccessibility* accessibility_of(QObject* object)
    {
        auto* view = dynamic_cast<FormView*>(object);
        if (!view) return nullptr;
        for (QObject* child : view->children())
            if (auto* accessibility = dynamic_cast<ViewAccessibility*>(child)) return accessibility;
        return nullptr;
    }

    QAccessibleInterface* make_interface(const QString&, QObject* object)
    {
        if (!accessibility_of(object)) return nullptr;
        return new FormAccessible(*static_cast<FormView*>(object));
    }

} // namespace

namespace {

    // A screen reader that was already running when the game started is found a
    // moment after the window has taken the focus, so Qt's bridge missed it: the
    // focus is told again as soon as the bridge is on.
    class FocusRetold final : public QAccessible::ActivationObserver {
    public:
        void accessibilityActiveChanged(bool active) override
        {
            if (!active) return;
            QTimer::singleShot(0, [] {
                auto* view = dynamic_cast<FormView*>(QApplication::focusWidget());
                if (view && accessibility_of(view)) announce_focus(view, view->form().keyboard_target());
            });
        }
    };

} // namespace

void make_accessible(FormView& view)
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(make_interface);
        static FocusRetold focus_retold;
        QAccessible::installActivationObserver(&focus_retold);
    }
    if (!accessibility_of(&view)) new ViewAccessibility(view);
}

void announce(FormView& view, const std::string& words)
{
    if (!accessibility_of(&view) || !view.isVisible()) return;
    if (FormAccessible* form = form_accessible(&view)) form->say(words);
}

bool words_waiting(FormView& view)
{
    FormAccessible* form = accessibility_of(&view) ? form_accessible(&view) : nullptr;
    return form && form->words_waiting();
}

} // namespace engine
