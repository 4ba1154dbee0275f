// A window of the forms engine: its controls in drawing order, the wiring of their
// events to handlers, the dispatcher that runs one top-level handler at a time,
// the keyboard focus and the clock that drives its timers.
#pragma once

#include <engine/clock.h>
#include <engine/control.h>
#include <engine/errors.h>
#include <engine/properties.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Event { Click, Change, Timer, Load };

enum class Key { Space, Enter, Tab, Backtab, Left, Right, Up, Down };

// Whether building the window raises handlers: it never does.
enum class Notify { No, Yes };

class Form {
public:
    using Handler = std::function<void(int16_t index)>;

    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return m_name; }

    // -- The window's own properties.
    std::string caption;
    float client_width = 0;
    float client_height = 0;
    PictureHandle background;
    PictureHandle icon;

    // -- Building from a definition; raises nothing.
    // Controls are added from the topmost to the bottommost.
    template<typename T>
    T& add(std::string name, std::optional<int> index)
    {
        auto control = std::make_unique<T>(*this, std::move(name), index);
        T& added = *control;
        m_controls.push_back(std::move(control));
        return added;
    }
    // The handler named `handler` runs for `event` of every member of `control`.
    void wire(const std::string& control, Event, std::string handler);
    void wire_load(std::string handler);
    // The code behind a handler name.
    void bind(const std::string& handler, Handler);
    // Handler names the wiring uses that nothing is bound to (for checks at start).
    std::vector<std::string> unbound_handlers() const;

    // -- Access by name, as the handlers and the driver reach controls.
    Control* find(const std::string& name, std::optional<int> index) const;
    bool has_name(const std::string& name) const;
    // A member of a control array; any index the definition does not give is a bounds error.
    Control& member(const std::string& name, int index) const;
    Control& single(const std::string& name) const;
    // From the topmost to the bottommost.
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }
    // Every control of one class, from the topmost to the bottommost.
    template<typename T>
    std::vector<T*> controls_of() const
    {
        std::vector<T*> found;
        for (auto& control : m_controls)
            if (auto* typed = dynamic_cast<T*>(control.get())) found.push_back(typed);
        return found;
    }

    // -- Life.
    // Runs the load handler, starts the timers and puts the focus on the first tab stop.
    void load(Clock&);
    // Closes the window: timers stop and no further event is handled.
    void unload();
    bool unloaded() const { return m_unloaded; }
    // The run-time error that ended the program, if one did.
    const std::optional<RuntimeError>& failure() const { return m_failure; }
    // True once nothing more will run: unloaded or failed.
    bool ended() const { return m_unloaded || m_failure.has_value(); }

    // -- Input, as a person gives it. Each is queued and runs one top-level handler.
    void click(Control&);
    void click_at(float x, float y);
    void key(Key);
    void timer_elapsed(Timer&);
    // Runs `work` as a top-level event, as if a handler did it (the driver's writes).
    void run_as_event(std::function<void()> work);

    // The topmost visible control under a point, if any.
    Control* control_at(float x, float y) const;

    // Whether an event of the control runs a handler.
    bool handles(const Control&, Event) const;

    // -- Raised by the controls: runs the wired handler nested, now.
    void raise(Control&, Event);

    // -- Keyboard focus.
    Control* focus() const { return m_focus; }
    void set_focus(Control*);
    std::vector<Control*> tab_stops() const;

    // -- Hooks for whoever shows the window.
    std::function<void(const Rect&)> on_invalidate;
    std::function<void()> on_unload;
    std::function<void(const RuntimeError&)> on_error;
    std::function<void(Control*)> on_focus;
    // For listeners that follow what a player sees change, such as the sound cues:
    // a control's Picture, Visible, Left or Top really changed; a top-level event
    // (a click, a key, a tick, a driver's write) has run to its end.
    std::function<void(Control&, Property)> on_property_changed;
    std::function<void()> on_event_finished;

    // Called by controls whose Picture, Visible, Left or Top changed.
    void property_changed(Control&, Property) const;
    // Called by controls whose look changed.
    void invalidate(const Rect& box) const;
    // Called by an option being selected: clears the others of the window.
    void clear_options_except(const OptionButton&);
    // Called by a timer whose interval was written.
    void restart(Timer&);

private:
    const Handler* handler_for(const Control&, Event) const;
    void post(std::function<void()> work);
    void run_pending();
    void move_focus(int step);
    void select_option(int step);

    std::string m_name;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::map<std::pair<std::string, Event>, std::string> m_wiring;
    std::map<std::string, Handler> m_handlers;
    std::string m_load_handler;
    std::deque<std::function<void()>> m_queue;
    bool m_running = false;
    bool m_unloaded = false;
    std::optional<RuntimeError> m_failure;
    Control* m_focus = nullptr;
    Clock* m_clock = nullptr;
};

} // namespace engine
