// SPDX-License-Identifier: GPL-3.0-or-later
// A window of the forms engine: its controls in drawing order, the wiring of their
// events to handlers, the dispatcher that runs one top-level handler at a time,
// the keyboard focus and the clock that drives its timers.
#pragma once

#include <engine/clock.h>
#include <engine/control.h>
#include <engine/errors.h>
#include <engine/keys.h>
#include <engine/narration.h>
#include <engine/property.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Event { Click, Change, Timer, Load };

// The control array whose visible members are the cards of the board, which the
// keyboard reaches with a cursor of its own (F6 moves between it and the tab stops).
// Places on the board are counted in reading order, from the right when it reads
// right to left.
struct BoardLayout {
    const char* name = "";
    int first = 0;
    int last = -1;
    bool reads_right_to_left = false;
};

class Form {
public:
    using Handler = std::function<void(int16_t index)>;

    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return m_name; }

    // -- The window's own properties. The definition sets them as it builds the
    // window; later writes go through write_property, which tells whoever shows it.
    std::string caption;
    float client_width = 0; // twips, from 0 to largest_client_size
    float client_height = 0;
    PictureHandle background;
    PictureHandle icon;
    // The widest and tallest client area a window may have, in twips: 8192 pixels
    // at 96 dots per inch, more than any screen shows and few enough to draw.
    static constexpr float largest_client_size = 8192 * twips_per_pixel;

    // -- Building from a definition; raises nothing.
    // Controls are added from the topmost to the bottommost.
    template<typename T> T& add(std::string name, std::optional<int> index)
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
    // Stops the program, naming the handler, if the wiring uses one nothing is bound to.
    void verify_handlers_bound() const;

    // -- Access by name, as the handlers and the driver reach controls.
    Control* find(const std::string& name, std::optional<int> index) const;
    bool has_name(const std::string& name) const;
    // A member of a control array; any index the definition does not give is a bounds error.
    Control& member(const std::string& name, int index) const;
    Control& single(const std::string& name) const;
    // From the topmost to the bottommost.
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }
    // Every control of one class, from the topmost to the bottommost.
    template<typename T> std::vector<T*> controls_of() const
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
    // True once nothing more will run: unloaded, failed or ended by a fault.
    bool ended() const { return m_unloaded || m_failure.has_value() || m_faulted; }

    // -- Input, as a person gives it. Each is queued and runs one top-level handler.
    void click(Control&);
    void click_at(float x, float y);
    // A mouse button held down and let go: the press shows the clickable control
    // under it pressed, the release over that same control clicks it (queued like
    // any click), a release anywhere else clicks nothing.
    void press_at(float x, float y);
    void drag_to(float x, float y);
    void release_at(float x, float y);
    // The control that shows pressed: held down with the pointer still over it.
    const Control* pressed() const { return m_pressed_over ? m_pressed : nullptr; }
    void key(Key);
    void timer_elapsed(Timer&);
    // Runs `work` as a top-level event, as if a handler did it (the driver's writes).
    void run_as_event(std::function<void()> work);

    // The topmost visible control under a point, if any.
    Control* control_at(float x, float y) const;

    // Whether an event of the control runs a handler.
    bool handles(const Control&, Event) const;
    // Whether a click on the control does anything: buttons, options and controls
    // whose Click runs a handler (the pointer shows a hand over them).
    bool clickable(const Control&) const;
    Control* clickable_at(float x, float y) const;

    // -- Raised by the controls: runs the wired handler nested, now.
    void raise(Control&, Event);

    // Whether the window draws `control`: visible, not a timer, and its box finite
    // and overlapping the client area. Every front end draws just these.
    bool shows(const Control& control) const;

    // -- Keyboard focus.
    Control* focus() const { return m_focus; }
    // The control that shows the focus frame: the focus, but none while the keyboard
    // is in the board (the card cursor shows there).
    Control* focus_frame() const { return m_in_board || m_in_chooser ? nullptr : m_focus; }
    void set_focus(Control*);
    std::vector<Control*> tab_stops() const;

    // -- The board and its card cursor.
    void set_board(BoardLayout);
    // True while the keyboard is in the board rather than on the tab stops.
    bool in_board() const { return m_in_board; }
    // The card under the cursor; none outside the board, or while no card is left.
    Control* cursor() const { return m_in_board ? m_cursor : nullptr; }
    // What the keys act on: the card under the cursor in the board, the picture under
    // the chooser's cursor there, else the focus.
    Control* keyboard_target() const { return m_in_chooser ? m_choice : m_in_board ? m_cursor : m_focus; }
    // The visible cards of the board, in the order of their array.
    std::vector<Control*> board_cards() const;
    // The place of a board member, 1 and up in reading order; none for other controls.
    std::optional<int> board_place(const Control&) const;
    // The controls shown that a person can reach, in the order a screen reader goes
    // through them: the tab stops in tab order, the cards in reading order of their
    // places, then the other pictures that take clicks.
    std::vector<Control*> reader_order() const;
    // How many cards a row of the board holds: the members level with the first place.
    int board_columns() const;
    // A board member's row and column, from 0, counted along the rows as its places are.
    std::optional<std::pair<int, int>> board_cell(const Control&) const;
    // Whether the keyboard can reach `control`: it takes the focus, or it is a card of
    // the board, which the card cursor reaches.
    bool keyboard_reaches(const Control& control) const
    {
        return control.takes_focus() || on_board(control) || on_chooser(control);
    }

    // -- The chooser: a control array of pictures that take clicks and are no tab
    // stops (the card backs), which the keyboard reaches as F6's third stop, after
    // the board: the arrows move its cursor to the previous or next member, Space or
    // Enter clicks it. It starts on the member the narration says is chosen.
    void set_chooser(BoardLayout);
    bool in_chooser() const { return m_in_chooser; }
    // The member under the chooser's cursor; none outside the chooser.
    Control* choice() const { return m_in_chooser ? m_choice : nullptr; }
    // Moves the keyboard to `control`, as assistive technology asks: a tab stop takes
    // the focus, a card of the board the card cursor. Anything else is left alone.
    void focus_on(Control&);

    // What a screen reader says beyond the controls' names; set by whoever builds the window.
    Narration narration;

    // -- Listeners: whoever shows the window, and whoever follows what a player sees
    // change (the sound cues, what a screen reader is told). Any number may listen,
    // each to the fields it sets. One added while the window tells its listeners
    // hears from the next notice on; one removed hears no more, even from the notice
    // being told (it may remove itself while it is told).
    struct Listener {
        // A box of the window (twips) looks different: drawn again.
        std::function<void(const Rect&)> invalidated = nullptr;
        // One of the window's own properties (caption, client size, pictures) was written.
        std::function<void()> window_changed = nullptr;
        // The keyboard target moved (a tab stop, or the card under the cursor).
        std::function<void(Control*)> focus_moved = nullptr;
        // An arrow key in the board found no card that way: the cursor is at the edge.
        std::function<void()> board_edge = nullptr;
        // A property of a control took a new value (a write of the same value is silent).
        std::function<void(Control&, Property)> changed = nullptr;
        // A top-level event (a click, a key, a tick, a driver's write) has run to its end.
        std::function<void()> event_finished = nullptr;
        // The window was unloaded.
        std::function<void()> unloaded = nullptr;
        // The program ends with this report: a run-time error (failure() holds it)
        // or a fault that is no run-time error (see end_after_fault).
        std::function<void(const std::string& report)> failed = nullptr;
    };
    using ListenerId = int;
    ListenerId add_listener(Listener);
    void remove_listener(ListenerId);
    // How many listen (a view that closed leaves none behind).
    size_t listener_count() const;

    // Ends the program after a fault that is no run-time error (a bug, a failed
    // allocation): the dispatcher leaves such an exception to whoever posted the
    // event, and a front end that cannot let it go further calls this with its
    // report. As after a run-time error, nothing more runs and the listeners'
    // `failed` hears the report; once the window has ended it does nothing.
    void end_after_fault(const std::string& report);

    // Called by controls whose look changed.
    void invalidate(const Rect& box) const;
    // Called when one of the window's own properties was written.
    void window_changed() const;
    // Called by a control whose property took a new value.
    void changed(Control&, Property) const;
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
    bool on_board(const Control&) const;
    bool on_chooser(const Control&) const;
    void next_keyboard_stop();
    void enter_chooser(Control* at);
    void leave_chooser();
    void move_choice(Key);
    void toggle_board();
    void enter_board();
    void leave_board();
    void move_cursor(Key);
    void put_cursor(Control*);
    void settle_cursor();
    void focus_moved();
    void tell_board_edge();
    void end(const std::string& report);
    // Calls `field` of every listener that sets it, with `args`.
    template<typename Field, typename... Args> void tell(Field Listener::*field, Args&... args) const;

    std::string m_name;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::map<std::pair<std::string, Event>, std::string> m_wiring;
    std::map<std::string, Handler> m_handlers;
    std::string m_load_handler;
    std::deque<std::function<void()>> m_queue;
    bool m_running = false;
    bool m_unloaded = false;
    std::optional<RuntimeError> m_failure;
    bool m_faulted = false;
    struct Listening {
        ListenerId id;
        Listener listener;
        bool removed = false;
    };
    // A deque, so that a listener added while the listeners are told moves none of
    // them; one removed then is only marked, and goes once the telling is over.
    mutable std::deque<Listening> m_listeners;
    mutable int m_telling = 0;
    ListenerId m_last_listener = 0;
    Control* m_focus = nullptr;
    Clock* m_clock = nullptr;
    Control* m_pressed = nullptr;
    bool m_pressed_over = false;
    std::optional<BoardLayout> m_board;
    std::vector<Control*> m_board_members; // of the board, in index order
    bool m_in_board = false;
    Control* m_cursor = nullptr;
    // Where the cursor stands: a card that leaves hands it to the nearest one, and
    // after a new deal it comes back to this place.
    std::optional<std::pair<float, float>> m_cursor_spot;
    std::optional<BoardLayout> m_chooser;
    std::vector<Control*> m_chooser_members; // in index order
    bool m_in_chooser = false;
    Control* m_choice = nullptr;
};

} // namespace engine
