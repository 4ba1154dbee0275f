// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/control_cast.h>
#include <engine/form.h>

#include <engine/verify.h>

#include <algorithm>
#include <cmath>

namespace engine {

Form::Form(std::string name)
    : m_name(std::move(name))
{
}

Form::~Form() = default;

// -- Wiring ------------------------------------------------------------------

void Form::wire(const std::string& control, Event event, std::string handler)
{
    // The key is the control's name, not its index, so every member of an array shares one wiring.
    // Wiring the same control and event again replaces the earlier handler name.
    m_wiring[{ control, event }] = std::move(handler);
}

void Form::wire_load(std::string handler) { m_load_handler = std::move(handler); }

void Form::bind(const std::string& handler, Handler code) { m_handlers[handler] = std::move(code); }

std::vector<std::string> Form::unbound_handlers() const
{
    std::vector<std::string> names;
    auto check = [&](const std::string& name) {
        // An empty name means nothing was wired, so the load handler counts only when one was set.
        if (!name.empty() && !m_handlers.contains(name)) names.push_back(name);
    };
    for (auto& [key, handler] : m_wiring) check(handler);
    check(m_load_handler);
    return names;
}

void Form::verify_handlers_bound() const
{
    // VERIFY_WITH(false) stops the program, so only the first unbound name is reported.
    for (const std::string& handler : unbound_handlers())
        VERIFY_WITH(false, m_name + " wires " + handler + ", which no code is bound to");
}

const Form::Handler* Form::handler_for(const Control& control, Event event) const
{
    auto wired = m_wiring.find({ control.name(), event });
    // Null both when nothing is wired and when the wired name has no code bound.
    if (wired == m_wiring.end()) return nullptr;
    auto handler = m_handlers.find(wired->second);
    return handler == m_handlers.end() ? nullptr : &handler->second;
}

bool Form::handles(const Control& control, Event event) const { return handler_for(control, event); }

void Form::raise(Control& control, Event event)
{
    // A single control passes 0 to its handler; an array member passes its own index.
    if (const Handler* handler = handler_for(control, event))
        (*handler)(static_cast<int16_t>(control.index().value_or(0)));
}

// -- Access ------------------------------------------------------------------

Control* Form::find(const std::string& name, std::optional<int> index) const
{
    for (auto& control : m_controls)
        if (control->name() == name && control->index() == index) return control.get();
    return nullptr;
}

bool Form::has_name(const std::string& name) const
{
    return std::any_of(m_controls.begin(), m_controls.end(), [&](auto& c) { return c->name() == name; });
}

Control& Form::member(const std::string& name, int index) const
{
    if (Control* control = find(name, index)) return *control;
    // A missing array member is a bounds error, while a missing single control is an access error.
    throw RuntimeError(ErrorKind::Bounds, member_name(name, index) + " is not a member of " + name);
}

Control& Form::single(const std::string& name) const
{
    if (Control* control = find(name, std::nullopt)) return *control;
    throw RuntimeError(ErrorKind::Access, name + " is not a control of " + m_name);
}

// -- Life --------------------------------------------------------------------

void Form::load(Clock& clock)
{
    // The clock is set before the load handler runs, so a timer that handler writes is armed at
    // once. The handler runs through post like any event, so a run-time error in it ends the
    // window.
    m_clock = &clock;
    post([this] {
        if (auto handler = m_handlers.find(m_load_handler); handler != m_handlers.end()) handler->second(0);
    });
    // After a failed load, no timer is started and no focus is set.
    if (ended()) return;
    // Timers run from load, counted from the moment the load handler has finished.
    for (Timer* timer : controls_of<Timer>())
        if (timer->interval() > 0) m_clock->restart(*timer);
    auto stops = tab_stops();
    // The first focus goes to the visible button or option with the lowest tab index.
    set_focus(stops.empty() ? nullptr : stops.front());
}

void Form::unload()
{
    // A second unload returns at once, so listeners hear of unloaded only once.
    if (m_unloaded) return;
    m_unloaded = true;
    m_queue.clear();
    if (m_clock) m_clock->stop_all();
    tell(&Listener::unloaded);
}

void Form::restart(Timer& timer)
{
    // Before load (no clock) and after the end, a write changes only the stored interval; load
    // arms the timer later.
    if (m_clock && !ended()) m_clock->restart(timer);
}

// -- Dispatch ----------------------------------------------------------------

void Form::post(std::function<void()> work)
{
    if (ended()) return;
    m_queue.push_back(std::move(work));
    // A post from inside running work only queues: it runs after the current work, in posting
    // order, never nested inside it.
    if (!m_running) run_pending();
}

void Form::run_pending()
{
    // The flag drops however this returns, an exception that is no run-time error
    // included, so that the window can dispatch again afterwards.
    struct Running {
        bool& flag;
        explicit Running(bool& running)
            : flag(running)
        {
            flag = true;
        }
        ~Running() { flag = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(m_running);
    while (!m_queue.empty() && !ended()) {
        auto work = std::move(m_queue.front());
        m_queue.pop_front();
        try {
            work();
            // Listeners hear of event_finished after each piece of work that left the window
            // running.
            settle_cursor();
            if (!ended()) tell(&Listener::event_finished);
        } catch (const RuntimeError& error) {
            // No handler traps errors: the first one ends the program.
            m_failure = error;
            // end empties the queue, so the work still waiting is dropped and the loop stops.
            end(error.report());
        }
    }
}

void Form::end_after_fault(const std::string& report)
{
    // Only the first failure is reported; later calls return once the window has ended.
    if (ended()) return;
    m_faulted = true;
    end(report);
}

void Form::end(const std::string& report)
{
    m_queue.clear();
    if (m_clock) m_clock->stop_all();
    tell(&Listener::failed, report);
}

void Form::run_as_event(std::function<void()> work) { post(std::move(work)); }

void Form::timer_elapsed(Timer& timer)
{
    // The tick is queued like input, so a Timer handler never runs inside another handler.
    post([this, &timer] { raise(timer, Event::Timer); });
}

// -- Input -------------------------------------------------------------------

void Form::click(Control& control)
{
    post([this, &control] {
        // These checks are made when the work runs, not when the click arrives: a control hidden
        // by earlier queued work gets nothing.
        if (!control.visible() || control.control_class() == ControlClass::Timer) return;
        if (control.takes_focus()) {
            // Focus first: leaving the board then tells of the new focus only.
            set_focus(&control);
            leave_board();
            leave_chooser();
        } else if (m_in_board && on_board(control)) {
            put_cursor(&control);
        } else if (m_in_chooser && on_chooser(control)) {
            enter_chooser(&control);
        }
        // An option goes through set_value, which raises Click only when its selection changes.
        // Any other control raises Click on every click.
        if (auto* option = dynamic_cast<OptionButton*>(&control))
            option->set_value(true);
        else
            raise(control, Event::Click);
    });
}

Control* Form::control_at(float x, float y) const
{
    // Where boxes overlap, the control first in definition order wins.
    for (auto& control : m_controls)
        if (control->visible() && control->control_class() != ControlClass::Timer
            && control->rect().contains(x, y))
            return control.get();
    return nullptr;
}

void Form::click_at(float x, float y)
{
    if (Control* control = control_at(x, y)) click(*control);
}

bool Form::clickable(const Control& control) const
{
    switch (control.control_class()) {
    case ControlClass::CommandButton:
    case ControlClass::OptionButton:
        return true;
    case ControlClass::Timer:
        return false;
    default:
        // An image or label counts as clickable only when a Click handler is wired to its name.
        return handles(control, Event::Click);
    }
}

Control* Form::clickable_at(float x, float y) const
{
    Control* control = control_at(x, y);
    return control && clickable(*control) ? control : nullptr;
}

void Form::press_at(float x, float y)
{
    if (ended()) return;
    // The old pressed box is redrawn to lose its pressed look, and the new one to gain it.
    if (m_pressed) invalidate(m_pressed->rect());
    m_pressed = clickable_at(x, y);
    m_pressed_over = m_pressed != nullptr;
    if (m_pressed) invalidate(m_pressed->rect());
}

void Form::drag_to(float x, float y)
{
    if (!m_pressed) return;
    bool over = control_at(x, y) == m_pressed;
    // A redraw happens only when the pointer crosses the edge of the pressed control, not on every
    // move.
    if (over == m_pressed_over) return;
    m_pressed_over = over;
    invalidate(m_pressed->rect());
}

void Form::release_at(float x, float y)
{
    Control* pressed = m_pressed;
    m_pressed = nullptr;
    m_pressed_over = false;
    if (!pressed) return;
    invalidate(pressed->rect());
    // The control under the release is looked up again: one that was hidden or moved
    // away while the button was down is not clicked.
    if (control_at(x, y) == pressed) click(*pressed);
}

void Form::key(Key key)
{
    post([this, key] {
        // F6 is taken first, in every mode.
        if (key == Key::F6) return next_keyboard_stop();
        if (m_in_chooser) {
            switch (key) {
            case Key::Tab:
            case Key::Backtab:
                leave_chooser();
                break; // and on round the tab stops from where it was
            case Key::Space:
            case Key::Enter:
                if (m_choice) raise(*m_choice, Event::Click);
                return;
            default:
                return move_choice(key);
            }
        }
        if (m_in_board) {
            switch (key) {
            case Key::Tab:
            case Key::Backtab:
                leave_board();
                break; // and on round the tab stops from where it was
            case Key::Space:
            case Key::Enter:
                if (m_cursor) raise(*m_cursor, Event::Click);
                return;
            default:
                return move_cursor(key);
            }
        }
        switch (key) {
        case Key::F6:
            return;
        case Key::Tab:
            return move_focus(+1);
        case Key::Backtab:
            return move_focus(-1);
        case Key::Space:
        case Key::Enter:
            // Space and Enter both press a focused button; only Space selects a focused option.
            if (auto* button = dynamic_cast<CommandButton*>(m_focus)) return raise(*button, Event::Click);
            if (auto* option = dynamic_cast<OptionButton*>(m_focus); option && key == Key::Space)
                return option->set_value(true);
            return;
        case Key::Left:
        case Key::Up:
            // Arrows among options select as they move; elsewhere they move the focus like Tab.
            if (dynamic_cast<OptionButton*>(m_focus)) return select_option(-1);
            return move_focus(-1);
        case Key::Right:
        case Key::Down:
            if (dynamic_cast<OptionButton*>(m_focus)) return select_option(+1);
            return move_focus(+1);
        }
    });
}

// -- Focus -------------------------------------------------------------------

bool Form::shows(const Control& control) const
{
    if (!control.visible() || control.control_class() == ControlClass::Timer) return false;
    const Rect& box = control.rect();
    if (!std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.width)
        || !std::isfinite(box.height))
        return false;
    // A negative width or height flips the box. Example: left 10 and width -20 span -10..10, which
    // shows because its right edge, 10, lies past 0.
    float left = std::min(box.left, box.left + box.width), right = std::max(box.left, box.left + box.width);
    float top = std::min(box.top, box.top + box.height), bottom = std::max(box.top, box.top + box.height);
    // A box of zero size, or one wholly outside the client area, does not show.
    return right > left && bottom > top && right > 0 && bottom > 0 && left < client_width
        && top < client_height;
}

std::vector<Control*> Form::tab_stops() const
{
    std::vector<Control*> stops;
    for (auto& control : m_controls)
        if (control->takes_focus() && control->visible() && control->tab_index() >= 0)
            stops.push_back(control.get());
    // The sort is stable, so controls with equal tab indices keep their definition order.
    std::stable_sort(
        stops.begin(), stops.end(), [](Control* a, Control* b) { return a->tab_index() < b->tab_index(); });
    return stops;
}

void Form::set_focus(Control* control)
{
    if (control == m_focus) return;
    if (m_focus) invalidate(m_focus->rect());
    m_focus = control;
    if (m_focus) invalidate(m_focus->rect());
    // While the board or the chooser holds the keyboard, listeners are not told of the move here.
    if (!m_in_board && !m_in_chooser) focus_moved();
}

void Form::tell_board_edge() { tell(&Listener::board_edge); }

void Form::focus_moved()
{
    Control* target = keyboard_target();
    tell(&Listener::focus_moved, target);
}

namespace {

    // The control `step` places from `from` in `ring`, going round at either end; from
    // outside the ring a step forward lands on the first and a step back on the last.
    Control* step_round(const std::vector<Control*>& ring, Control* from, int step)
    {
        if (ring.empty()) return nullptr;
        auto at = std::find(ring.begin(), ring.end(), from);
        // From outside the ring, a step forward starts at -1 and so lands on the first stop; a
        // step back starts at 0 and lands on the last.
        int here = at == ring.end() ? (step > 0 ? -1 : 0) : int(at - ring.begin());
        int count = int(ring.size());
        // Adding count before the second modulo keeps the index non-negative. Example: 3 stops, at
        // 0, step -1: (0 - 1) % 3 = -1, then (-1 + 3) % 3 = 2, the last stop.
        return ring[size_t(((here + step) % count + count) % count)];
    }

} // namespace

void Form::move_focus(int step) { set_focus(step_round(tab_stops(), m_focus, step)); }

// Arrow keys move through the group of options in tab order, selecting as they go.
void Form::select_option(int step)
{
    std::vector<Control*> group;
    for (Control* stop : tab_stops())
        if (stop->control_class() == ControlClass::OptionButton) group.push_back(stop);
    // Arrow keys do nothing unless the focus is on an option that is a tab stop.
    if (std::find(group.begin(), group.end(), m_focus) == group.end()) return;
    auto* next = &control_cast<OptionButton>(*step_round(group, m_focus, step));
    set_focus(next);
    // Focus moves before the selection, so the Click raised by set_value runs with the new option
    // focused.
    next->set_value(true);
}

void Form::clear_options_except(const OptionButton& selected)
{
    for (OptionButton* option : controls_of<OptionButton>())
        if (option != &selected && option->value()) option->clear();
}

void Form::invalidate(const Rect& box) const { tell(&Listener::invalidated, box); }

void Form::window_changed() const { tell(&Listener::window_changed); }

void Form::changed(Control& control, Property property) const { tell(&Listener::changed, control, property); }

// -- Listeners ---------------------------------------------------------------

template<typename Field, typename... Args> void Form::tell(Field Listener::*field, Args&... args) const
{
    // Those added while this runs are not told: they stand past `count`, and a
    // deque grows without moving the ones being told. Those removed are skipped,
    // and leave the list once the outermost telling is over, so that a listener
    // removing itself is not destroyed while it runs.
    struct Telling {
        const Form& form;
        explicit Telling(const Form& telling)
            : form(telling)
        {
            ++form.m_telling;
        }
        ~Telling()
        {
            // Only the outermost telling purges the entries marked removed; nested tellings leave
            // them in place.
            if (--form.m_telling == 0)
                std::erase_if(form.m_listeners, [](const Listening& entry) { return entry.removed; });
        }
        Telling(const Telling&) = delete;
        Telling& operator=(const Telling&) = delete;
    } telling(*this);
    for (size_t i = 0, count = m_listeners.size(); i < count; ++i) {
        const Listening& entry = m_listeners[i];
        if (!entry.removed && entry.listener.*field) (entry.listener.*field)(args...);
    }
}

Form::ListenerId Form::add_listener(Listener listener)
{
    // Ids start at 1 and only grow, so an id is never reused.
    m_listeners.push_back({ ++m_last_listener, std::move(listener) });
    return m_last_listener;
}

size_t Form::listener_count() const
{
    return size_t(std::count_if(
        m_listeners.begin(), m_listeners.end(), [](const Listening& entry) { return !entry.removed; }));
}

void Form::remove_listener(ListenerId id)
{
    for (Listening& entry : m_listeners)
        if (entry.id == id) entry.removed = true;
    // Outside any telling, the entry leaves the list at once.
    if (m_telling == 0) std::erase_if(m_listeners, [](const Listening& entry) { return entry.removed; });
}

} // namespace engine
