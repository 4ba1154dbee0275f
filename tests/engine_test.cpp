// SPDX-License-Identifier: GPL-3.0-or-later
// The forms engine's own contract, on a small window made for each test: events,
// presses, option groups, timers on the virtual clock, focus and error handling.
#include <engine/control_array.h>
#include <engine/control_cast.h>
#include <engine/convert.h>
#include <engine/form.h>
#include <engine/properties.h>
#include <engine/scale.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// A window of a label, two buttons (one hidden), three options, a two-member image
// array over a picture and two timers, whose handlers log what they see.
struct SmallWindow {
    // Front and Hidden share one square, but Hidden is invisible with the lower tab index. Options
    // 1 to 3 take tab indexes 2 to 4 and stand at y = 100, 200 and 300, each 90 high, with only
    // option 1 chosen at design time. Card 0 spans x 1000–1400 and card 1 spans 1500–1900, leaving
    // a gap at 1400–1500. Fast ticks every 300 and Slow every 1000.
    SmallWindow()
    {
        auto& front_button = form.add<CommandButton>("Front", std::nullopt);
        place(front_button, 0, 0, 300, 300);
        front_button.set_tab_index(1);
        auto& hidden_button = form.add<CommandButton>("Hidden", std::nullopt);
        place(hidden_button, 0, 0, 300, 300);
        hidden_button.set_visible(false);
        hidden_button.set_tab_index(0);
        for (int k = 1; k <= 3; ++k) {
            auto& option = form.add<OptionButton>("Option" + std::to_string(k), std::nullopt);
            place(option, 400, 100.0f * k, 300, 90);
            option.set_tab_index(1 + k);
            option.set_design_value(k == 1);
        }
        for (int k = 0; k <= 1; ++k) place(form.add<Image>("Card", k), 1000.0f + 500 * k, 0, 400, 400);
        place(form.add<Image>("Under", std::nullopt), 0, 0, 5000, 5000);
        form.add<Label>("Tick", std::nullopt).set_design_caption("30");
        form.add<Timer>("Fast", std::nullopt).set_design_interval(300);
        form.add<Timer>("Slow", std::nullopt).set_design_interval(1000);

        // The three options share one handler name, and the Card array is wired once for both of
        // its members.
        form.wire("Front", Event::Click, "Front_Click");
        form.wire("Hidden", Event::Click, "Hidden_Click");
        for (int k = 1; k <= 3; ++k) form.wire("Option" + std::to_string(k), Event::Click, "Option_Click");
        form.wire("Card", Event::Click, "Card_Click");
        form.wire("Tick", Event::Change, "Tick_Change");
        form.wire("Fast", Event::Timer, "Fast_Timer");
        form.wire("Slow", Event::Timer, "Slow_Timer");
        form.wire_load("Form_Load");

        // Every wired name is bound here, which is why unbound_handlers() comes back empty. Only
        // the Card handler uses the index it receives.
        form.bind("Form_Load", [this](int16_t) { log.push_back("load"); });
        form.bind("Front_Click", [this](int16_t) {
            log.push_back("front in");
            hidden().set_value(true); // a press runs nested and returns after its handler
            log.push_back("front out");
        });
        form.bind("Hidden_Click", [this](int16_t) { log.push_back("hidden"); });
        form.bind("Option_Click", [this](int16_t) { log.push_back("option"); });
        form.bind("Card_Click", [this](int16_t index) { log.push_back("card " + std::to_string(index)); });
        form.bind("Tick_Change", [this](int16_t) { log.push_back("change " + tick().caption()); });
        // Each timer logs clock.now() as it fires, so the log shows the exact time of each tick.
        form.bind("Fast_Timer", [this](int16_t) { log.push_back("fast " + std::to_string(clock.now())); });
        form.bind("Slow_Timer", [this](int16_t) { log.push_back("slow " + std::to_string(clock.now())); });
    }

    // Static, so BoardWindow can lay out its own controls with it.
    static void place(Control& control, float left, float top, float width, float height)
    {
        control.set_left(left), control.set_top(top), control.set_width(width), control.set_height(height);
    }

    // Each accessor looks its control up by name on every call, and control_cast stops the program
    // if the control is of another class.
    CommandButton& front() { return control_cast<CommandButton>(form.single("Front")); }
    CommandButton& hidden() { return control_cast<CommandButton>(form.single("Hidden")); }
    OptionButton& option(int k)
    {
        return control_cast<OptionButton>(form.single("Option" + std::to_string(k)));
    }
    Label& tick() { return control_cast<Label>(form.single("Tick")); }
    Timer& fast() { return control_cast<Timer>(form.single("Fast")); }

    // Declared before `clock`, which is initialised from it. Members are built in declaration
    // order, so swapping the two would hand the clock an unbuilt form.
    Form form { "Test" };
    VirtualClock clock { form };
    std::vector<std::string> log;
};

// Every TEST_F gets a fresh SmallWindow. Protected inheritance lets test bodies use `form`,
// `clock` and `log` directly.
class Engine : public ::testing::Test, protected SmallWindow { };

using Log = std::vector<std::string>;

// Nothing is logged during construction. Hidden has tab index 0, but being invisible it is passed
// over, so Front with index 1 takes the focus.
TEST_F(Engine, BuildingRaisesNothingAndLoadRunsFirst)
{
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(form.unbound_handlers().empty());
    form.load(clock);
    EXPECT_EQ(log, Log { "load" });
    EXPECT_EQ(form.focus(), &front())
        << "the first visible tab stop; the hidden button never takes the focus";
}

// "30" equals the design caption, so the first write raises no Change. The second "1" repeats the
// first, so it raises none either.
TEST_F(Engine, CaptionWritesRaiseChangeOnlyWhenTheTextChanges)
{
    form.load(clock);
    form.run_as_event([&] { tick().set_caption("30"); });
    form.run_as_event([&] { tick().set_caption("1"); });
    form.run_as_event([&] { tick().set_caption("1"); });
    EXPECT_EQ(log, (Log { "load", "change 1" }));
}

// The click posted inside the event waits until the event ends. Setting Front's value runs its
// Click at once, and that in turn presses Hidden nested inside it.
TEST_F(Engine, PressesRunNestedAndEventsPostedMeanwhileWait)
{
    form.load(clock);
    form.run_as_event([&] {
        form.click(option(2)); // queued behind this event
        front().set_value(true);
        log.push_back("after press");
    });
    EXPECT_EQ(log, (Log { "load", "front in", "hidden", "front out", "after press", "option" }));
    EXPECT_FALSE(front().value()) << "a button never stays pressed";
}

// A write of true in code raises Click just as a user's choice does, which gives the second
// "option". Writing false raises nothing and leaves the group with no option chosen.
TEST_F(Engine, OptionsFormOneGroup)
{
    form.load(clock);
    form.click(option(3));
    EXPECT_TRUE(option(3).value());
    EXPECT_FALSE(option(1).value());
    form.click(option(3)); // already selected: no second Click
    form.run_as_event([&] { option(2).set_value(true); });
    EXPECT_FALSE(option(3).value());
    form.run_as_event([&] { option(2).set_value(false); });
    EXPECT_FALSE(option(1).value() || option(2).value() || option(3).value());
    EXPECT_EQ(log, (Log { "load", "option", "option" }));
}

// The points follow the layout: 1100 and 1550 fall on cards 0 and 1, and 1450 falls in the gap
// between them.
TEST_F(Engine, ClicksReachTheTopmostVisibleControl)
{
    form.load(clock);
    form.click_at(1100, 100); // card 0, above the image beneath it
    form.click_at(1550, 100); // card 1
    form.click_at(1450, 100); // between the cards: the image beneath has no handler
    form.click_at(100, 100); // the front button, over the hidden one
    form.click_at(-10, 100); // outside everything
    form.click(hidden()); // hidden: nothing
    EXPECT_EQ(log, (Log { "load", "card 0", "card 1", "front in", "hidden", "front out" }));
}

// A bad index is a catchable Bounds error, whereas reaching a control as the wrong class stops the
// program.
TEST_F(Engine, ArraysYieldOnlyTheirMembers)
{
    ControlArray<Image> cards(form, "Card");
    EXPECT_EQ(cards(1).member_name(), "Card(1)");
    for (int index : { -1, 2, 300 }) {
        try {
            cards(index);
            ADD_FAILURE() << index;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Bounds);
        }
    }
}

// The rebinding replaces the constructor's Fast_Timer code. Ticks fire at their due times within
// an advance, so splitting 1000 into 999 + 1 changes nothing. Fast stops itself at 600, so the
// tick due at 900 never comes.
TEST_F(Engine, TimersTickInTimeOrderAndStopAtZero)
{
    form.bind("Fast_Timer", [this](int16_t) {
        log.push_back("fast " + std::to_string(clock.now()));
        if (clock.now() >= 600) fast().set_interval(0);
    });
    form.load(clock);
    clock.advance(999);
    clock.advance(1);
    clock.advance(1000);
    EXPECT_EQ(log, (Log { "load", "fast 300", "fast 600", "slow 1000", "slow 2000" }));
    EXPECT_EQ(clock.now(), 2000);
}

// Hidden_Click runs nested inside Front_Click, so the error unwinds both handlers. That is why
// "front out" is never logged. The report is "Run-time error: " followed by the kind's name and
// the message.
TEST_F(Engine, ARunTimeErrorEndsTheProgram)
{
    form.bind("Hidden_Click", [](int16_t) { throw RuntimeError(ErrorKind::Overflow, "inside a press"); });
    std::vector<std::string> reports;
    form.add_listener({ .failed = [&](const std::string& report) { reports.push_back(report); } });
    form.load(clock);
    form.click(front());
    ASSERT_TRUE(form.failure());
    EXPECT_EQ(form.failure()->kind(), ErrorKind::Overflow);
    EXPECT_EQ(reports, (Log { "Run-time error: overflow: inside a press" }));
    // The press returned through the handler that made it, and nothing runs any more.
    clock.advance(5000);
    form.click(option(2));
    EXPECT_EQ(log, (Log { "load", "front in" }));
    EXPECT_FALSE(option(2).value());
}

// Every kind of run-time error, made by the engine's own arithmetic and accessors,
// ends the program the same way whether it leaves a top-level handler or a pressed one.
TEST_F(Engine, EveryKindOfErrorEndsTheProgramFromAnyDepth)
{
    // Each fault is raised by the engine's own code, not thrown by hand, so every path that turns
    // a fault into a RuntimeError is exercised.
    struct Case {
        ErrorKind kind;
        std::function<void()> fault;
    };
    const Case cases[] = {
        { ErrorKind::Conversion, [] { text_to_int16("five"); } },
        { ErrorKind::Overflow, [] { Int16(32767) + 1; } },
        { ErrorKind::DivisionByZero, [] { mod32(7, 0); } },
        { ErrorKind::FloatingPoint, [] { checked_add(3.4e38f, 3.4e38f); } },
        { ErrorKind::Bounds, [this] { ControlArray<Image>(form, "Card")(2); } },
        { ErrorKind::Access, [this] { form.single("Nothing"); } },
    };
    // Each of the 12 runs uses a fresh window, so one run's failure cannot carry over. When
    // pressed, the fault sits in Hidden_Click and the log keeps "load" and "front in"; otherwise
    // Front_Click faults and only "load" remains. If anything still ran, the two seconds of
    // advance would add timer lines to the log.
    for (const Case& c : cases) {
        for (bool pressed : { false, true }) {
            SmallWindow fresh;
            Form& window = fresh.form;
            // bind replaces the constructor's binding for that name.
            window.bind(pressed ? "Hidden_Click" : "Front_Click", [&](int16_t) { c.fault(); });
            window.load(fresh.clock);
            window.click(fresh.front());
            ASSERT_TRUE(window.failure()) << error_name(c.kind) << (pressed ? " in a press" : "");
            EXPECT_EQ(window.failure()->kind(), c.kind);
            fresh.clock.advance(2000);
            EXPECT_EQ(fresh.log.size(), pressed ? 2u : 1u) << "nothing runs after the error, no tick either";
        }
    }
}

// An exception that is no run-time error (a failed allocation, a bug) leaves through
// the dispatcher to whoever posted the event, and the window still dispatches after.
TEST_F(Engine, AnyOtherExceptionLeavesTheDispatcherReady)
{
    // std::bad_alloc is no RuntimeError, so it passes through click() to the caller and sets no
    // failure. The option click and the 300 ms tick afterwards show the dispatcher still works.
    form.bind("Front_Click", [](int16_t) { throw std::bad_alloc(); });
    form.load(clock);
    EXPECT_THROW(form.click(front()), std::bad_alloc);
    EXPECT_FALSE(form.failure());
    form.click(option(2));
    clock.advance(300);
    EXPECT_TRUE(option(2).value());
    EXPECT_EQ(log, (Log { "load", "option", "fast 300" }));
}

// The click posted after unload in the same event never runs, and no timer fires during the 5000
// ms advance.
TEST_F(Engine, UnloadStopsEverything)
{
    bool unloaded = false;
    form.add_listener({ .unloaded = [&] { unloaded = true; } });
    form.load(clock);
    form.run_as_event([&] {
        form.unload();
        form.click(front());
    });
    clock.advance(5000);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(log, Log { "load" });
}

// Space presses the focused Front button. Tab only moves the focus to option 1 without choosing
// it, while Down both moves to option 2 and chooses it. The three Backtabs go option 1, Front,
// then wrap to option 3, skipping Hidden. Only Down and the last Space log "option".
TEST_F(Engine, KeysMoveTheFocusAndPressTheFocusedControl)
{
    form.load(clock);
    form.key(Key::Space);
    form.key(Key::Tab);
    EXPECT_EQ(form.focus(), &option(1));
    form.key(Key::Down); // arrows choose the next option of the group
    EXPECT_EQ(form.focus(), &option(2));
    EXPECT_TRUE(option(2).value());
    for (int step = 0; step < 3; ++step) form.key(Key::Backtab); // option 1, the button, then around
    EXPECT_EQ(form.focus(), &option(3)) << "Shift+Tab wraps from the first tab stop to the last";
    form.key(Key::Space);
    EXPECT_TRUE(option(3).value());
    EXPECT_EQ(log, (Log { "load", "front in", "hidden", "front out", "option", "option" }));
}

// The driver's `key` command and the tests name keys through the one table.
TEST(KeyNames, EachKeyHasOneNameAndEachNameOneKey)
{
    // Every row round-trips in both directions.
    for (const KeyName& row : key_names) {
        EXPECT_EQ(key_named(row.name), row.key) << row.name;
        EXPECT_EQ(key_name(row.key), row.name);
    }
    // Names match exactly: no trimming and no other case, so "Space" and " space" are both
    // unknown.
    EXPECT_EQ(key_named("down"), Key::Down);
    for (const char* unknown : { "", "Space", " space", "shift", "f5" })
        EXPECT_FALSE(key_named(unknown)) << unknown;
}

// Assigning client_width directly tells no listener, while each write_property does, which gives
// two notices. A refused size throws before anything changes, so no notice is sent. The double
// space in the caption is kept as written.
TEST_F(Engine, TheWindowsOwnPropertiesReadAndWriteAlikeAndTellTheView)
{
    int told = 0;
    form.add_listener({ .window_changed = [&] { ++told; } });
    form.client_width = 14310;
    write_property(form, Property::Caption, std::string("Pairs  of ten"));
    write_property(form, Property::ClientHeight, 600.0f);
    EXPECT_EQ(std::get<std::string>(read_property(form, Property::Caption)), "Pairs  of ten");
    EXPECT_EQ(std::get<float>(read_property(form, Property::ClientHeight)), 600.0f);
    EXPECT_EQ(told, 2);
    for (float size : { -1.0f, Form::largest_client_size + 1, std::numeric_limits<float>::quiet_NaN() })
        EXPECT_THROW(write_property(form, Property::ClientWidth, size), RuntimeError) << size;
    EXPECT_EQ(form.client_width, 14310) << "a size refused leaves the window as it was";
    EXPECT_EQ(told, 2);
    try {
        read_property(form, Property::Left);
        ADD_FAILURE() << "the window has no Left";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Access);
    }
    EXPECT_FALSE(has_property(tick(), Property::ClientWidth)) << "a control has no client size";
}

// An advance is allowed only while now + delta stays at or below `latest`. After 1000 ms, latest -
// 1000 reaches it exactly, and latest - 999 would pass it by one.
TEST_F(Engine, TheClockRefusesATimeItCannotHold)
{
    form.load(clock);
    EXPECT_TRUE(clock.can_advance(0));
    EXPECT_FALSE(clock.can_advance(-1));
    EXPECT_FALSE(clock.can_advance(std::numeric_limits<Millis>::max()));
    clock.advance(1000);
    EXPECT_TRUE(clock.can_advance(VirtualClock::latest - 1000));
    EXPECT_FALSE(clock.can_advance(VirtualClock::latest - 999)) << "the time already passed counts";
}

// Traced: at 350 Fast is reset to 1000, so it is due at 1350, after Slow's 1000. Once Slow fires
// at 1000 its next tick is 2000, leaving Fast's 1350 first. The optional predicate chooses which
// timers count.
TEST_F(Engine, TheClockTellsWhenTheNextTickFalls)
{
    EXPECT_EQ(clock.next_due(), std::nullopt) << "no timer runs before the load";
    form.load(clock);
    EXPECT_EQ(clock.next_due(), 300) << "the earlier of the two timers";
    clock.advance(299);
    EXPECT_EQ(clock.next_due(), 300) << "due on the clock, not in how long";
    clock.advance(1);
    EXPECT_EQ(clock.next_due(), 600) << "a tick that fired counts again from where it fell";
    clock.advance(50);
    form.run_as_event([&] { fast().set_interval(1000); });
    EXPECT_EQ(clock.next_due(), 1000) << "a new interval counts from now (1350), after the slow tick";
    clock.advance(650);
    EXPECT_EQ(clock.next_due(), 1350);
    auto only_slow = [&](const engine::Timer& timer) { return &timer != &fast(); };
    EXPECT_EQ(clock.next_due(only_slow), 2000) << "a timer whose tick does not matter is passed over";
    EXPECT_EQ(clock.next_due([](const engine::Timer&) { return false; }), std::nullopt);
    form.run_as_event([&] { fast().set_interval(0); });
    EXPECT_EQ(clock.next_due(), 2000) << "a stopped timer is never due";
    clock.stop_all();
    EXPECT_EQ(clock.next_due(), std::nullopt);
}

// A release at (1150, 150) is still inside card 0 (x 1000–1400, y 0–400), so it clicks. The option
// press at (450, 250) falls on option 2 (x 400–700, y 200–290).
TEST_F(Engine, AClickHappensOnReleaseOverThePressedControl)
{
    form.load(clock);
    form.press_at(1100, 100);
    EXPECT_EQ(form.pressed(), &form.member("Card", 0)) << "the press shows the card pressed";
    EXPECT_EQ(log, Log { "load" }) << "and clicks nothing yet";
    form.release_at(1150, 150);
    EXPECT_EQ(form.pressed(), nullptr);

    form.press_at(1100, 100);
    form.release_at(1550, 100); // slid onto the other card: cancelled
    form.press_at(100, 100);
    form.drag_to(-10, 100);
    EXPECT_EQ(form.pressed(), nullptr) << "off the button it no longer shows pressed";
    form.drag_to(100, 100);
    EXPECT_EQ(form.pressed(), &front()) << "and back over it, pressed again";
    form.release_at(-10, 100); // let go outside: cancelled

    form.press_at(1450, 100); // the picture beneath has no handler: nothing to press
    EXPECT_EQ(form.pressed(), nullptr);
    form.release_at(1450, 100);

    form.press_at(1550, 100);
    form.run_as_event([&] { form.member("Card", 1).set_visible(false); }); // a timer took it away
    form.release_at(1550, 100);
    form.press_at(450, 250);
    form.release_at(450, 250);
    EXPECT_EQ(log, (Log { "load", "card 0", "option" }));
    EXPECT_EQ(form.focus(), &option(2)) << "a released option takes the focus like a click";
}

// Listeners hear of a property only when its value really changes, whoever writes it.
TEST_F(Engine, ChangesAreToldOnlyWhenAValueChanges)
{
    // add_listener returns an id for later removal. Only `second` is kept, since the `changed`
    // listener stays for the whole test.
    form.load(clock);
    using Heard = std::vector<std::pair<std::string, Property>>;
    Heard heard;
    int events_finished = 0;
    auto second = form.add_listener({ .event_finished = [&] { ++events_finished; } });
    form.add_listener({ .changed = [&](Control& control, Property property) {
        heard.push_back({ control.member_name(), property });
    } });
    Control& card = form.member("Card", 0);
    // Choosing option 2 tells of option 1 losing its value before option 2 gaining it, and the
    // order is checked.
    const std::pair<std::function<void()>, Heard> cases[] = {
        { [&] { tick().set_caption("30"); }, {} },
        { [&] { tick().set_caption("31"); }, { { "Tick", Property::Caption } } },
        { [&] { card.set_visible(true); }, {} },
        { [&] { card.set_visible(false); }, { { "Card(0)", Property::Visible } } },
        { [&] { card.set_left(card.left()); }, {} },
        { [&] { card.set_top(5); }, { { "Card(0)", Property::Top } } },
        { [&] { option(1).set_value(true); }, {} },
        { [&] { option(2).set_value(true); },
            { { "Option1", Property::Value }, { "Option2", Property::Value } } },
        { [&] { fast().set_interval(300); }, {} },
        { [&] { fast().set_interval(0); }, { { "Fast", Property::Interval } } },
    };
    for (const auto& [write, expected] : cases) {
        heard.clear();
        write();
        EXPECT_EQ(heard, expected) << (expected.empty() ? "nothing expected" : expected.front().first);
    }
    // Every listener hears; one removed hears no more.
    form.click(front());
    EXPECT_EQ(events_finished, 1);
    form.remove_listener(second);
    form.click(front());
    EXPECT_EQ(events_finished, 1);
}

// Two views of one window (the screen and a screen reader, say) both hear all of it.
TEST_F(Engine, EveryListenerHearsEverything)
{
    struct Heard {
        int invalidated = 0;
        int window_changed = 0;
        std::vector<Control*> focus;
        int events_finished = 0;
        int unloaded = 0;
        std::vector<std::string> failed;
    };
    // The returned Listener captures `heard` by reference, so each Heard must outlive its use
    // during the loop body.
    auto listener_into = [](Heard& heard) {
        return Form::Listener {
            .invalidated = [&](const Rect&) { ++heard.invalidated; },
            .window_changed = [&] { ++heard.window_changed; },
            .focus_moved = [&](Control* control) { heard.focus.push_back(control); },
            .event_finished = [&] { ++heard.events_finished; },
            .unloaded = [&] { ++heard.unloaded; },
            .failed = [&](const std::string& report) { heard.failed.push_back(report); },
        };
    };
    // The two passes differ only in how the window ends: a run-time error in one, an unload in the
    // other.
    for (bool failing : { false, true }) {
        SmallWindow fresh;
        Form& window = fresh.form;
        Heard first, second;
        window.add_listener(listener_into(first));
        window.add_listener({}); // one that listens to nothing is no trouble
        window.add_listener(listener_into(second));
        window.load(fresh.clock);
        // The focus list gets Front from the load, then option 1 from the Tab.
        window.key(Key::Tab);
        window.run_as_event([&] { fresh.tick().set_caption("31"); });
        write_property(window, Property::Caption, std::string("Other"));
        if (failing)
            window.run_as_event([] { throw RuntimeError(ErrorKind::Bounds, "Card(9)"); });
        else
            window.unload();
        for (const Heard* heard : { &first, &second }) {
            EXPECT_GT(heard->invalidated, 0);
            EXPECT_EQ(heard->window_changed, 1);
            EXPECT_EQ(heard->focus, (std::vector<Control*> { &fresh.front(), &fresh.option(1) }));
            // The write_property outside any event and the final failing event or unload add no
            // finished event. A failure tells no unload.
            EXPECT_EQ(heard->events_finished, 3) << "the load, the key and the caption";
            EXPECT_EQ(heard->unloaded, failing ? 0 : 1);
            EXPECT_EQ(
                heard->failed, failing ? Log { "Run-time error: index out of bounds: Card(9)" } : Log {});
        }
    }
}

// A listener may come and go while the window tells its listeners, itself included:
// one added then hears from the next notice, one removed hears no more at once.
TEST_F(Engine, ListenersComeAndGoWhileTheyAreTold)
{
    // The shared Held is owned only by the leaving listener's lambda once `held` is reset, so
    // `released` turns true exactly when that lambda is destroyed.
    form.load(clock);
    Log heard;
    // The leaving listener holds this; it is released when the listener is destroyed.
    struct Held {
        bool& released;
        ~Held() { released = true; }
    };
    bool released = false;
    auto held = std::make_shared<Held>(released);
    Form::ListenerId leaving = 0, staying = 0, late = 0;
    leaving = form.add_listener({ .event_finished = [&, held] {
        heard.push_back("leaving");
        form.remove_listener(leaving); // itself, while it runs
        EXPECT_FALSE(released) << "a listener is not destroyed while it runs";
        form.remove_listener(staying); // one still to be told of this event
        // The `!late` guard adds the late listener only once. It is not told of the event in
        // progress.
        if (!late) late = form.add_listener({ .event_finished = [&] { heard.push_back("late"); } });
    } });
    held.reset();
    staying = form.add_listener({ .event_finished = [&] { heard.push_back("removed before its turn"); } });
    form.click(front());
    EXPECT_EQ(heard, Log { "leaving" }) << "the one added meanwhile waits for the next event";
    EXPECT_TRUE(released) << "and once the telling is over it is gone";
    form.click(front());
    EXPECT_EQ(heard, (Log { "leaving", "late" }));
    // Left is only `late`: `leaving` removed itself and `staying` was removed before its turn.
    EXPECT_EQ(form.listener_count(), 1u);

    // A listener that tells of a change may make another: the nested telling is safe too.
    int invalidations = 0;
    // The changed listener writes another control, so a notice is raised while a notice is being
    // told.
    form.add_listener({
        .invalidated = [&](const Rect&) { ++invalidations; },
        .changed =
            [&](Control& control, Property) {
                if (&control == &tick()) option(3).set_visible(false);
            },
    });
    form.run_as_event([&] { tick().set_caption("42"); });
    EXPECT_FALSE(option(3).visible());
    EXPECT_GT(invalidations, 0);
}

// A front end that catches a fault the dispatcher let through ends the window with
// it: nothing more runs, and every listener hears the report once.
TEST_F(Engine, AFaultCaughtByTheFrontEndEndsTheProgram)
{
    // end_after_fault is how a front end ends the window after catching a fault that click() let
    // through.
    Log reports;
    form.add_listener({ .failed = [&](const std::string& report) { reports.push_back(report); } });
    form.bind("Front_Click", [](int16_t) { throw std::logic_error("a bug"); });
    form.load(clock);
    try {
        form.click(front());
    } catch (const std::logic_error& fault) {
        form.end_after_fault(std::string("Internal error: ") + fault.what());
    }
    EXPECT_TRUE(form.ended());
    EXPECT_FALSE(form.failure()) << "no run-time error of the handlers";
    // A second call after the end is ignored, so `reports` holds one line.
    form.end_after_fault("a second report"); // already ended: nothing more is told
    clock.advance(5000);
    form.click(option(2));
    EXPECT_EQ(log, Log { "load" }) << "no tick, no click";
    EXPECT_EQ(reports, Log { "Internal error: a bug" });
}

// Assistive technology moves the keyboard: a tab stop takes the focus, anything
// else nothing (the board's cards are in the Board tests).
TEST_F(Engine, FocusAskedForGoesToShownTabStops)
{
    form.load(clock);
    form.focus_on(option(3));
    EXPECT_EQ(form.focus(), &option(3));
    EXPECT_FALSE(option(3).value()) << "focusing an option does not choose it";
    form.focus_on(form.member("Card", 1));
    EXPECT_EQ(form.focus(), &option(3)) << "no board: a card takes nothing";
    form.focus_on(hidden());
    EXPECT_EQ(form.focus(), &option(3)) << "a hidden button takes nothing";
}

// Six cards in two rows of three and one button; places read from the right.
//     3 2 1
//     6 5 4        (array indexes: 1 2 3 on top, 4 5 6 below, left to right)
struct BoardWindow {
    // Card k stands at x = 1000 * ((k - 1) % 3) and y = 1200 * ((k - 1) / 3), so cards 1–3 form
    // the top row from left to right and cards 4–6 the row below. The listener keeps the last
    // control announced as the focus, and the window is loaded before any test runs.
    BoardWindow()
    {
        auto& button = form.add<CommandButton>("Go", std::nullopt);
        button.set_tab_index(0);
        SmallWindow::place(button, 0, 3000, 600, 300);
        for (int k = 1; k <= 6; ++k)
            SmallWindow::place(
                form.add<Image>("Card", k), 1000.0f * ((k - 1) % 3), 1200.0f * ((k - 1) / 3), 900, 1100);
        form.wire("Card", Event::Click, "Card_Click");
        form.bind("Card_Click", [this](int16_t index) { log.push_back(index); });
        form.set_board({ "Card", 1, 6, true });
        form.add_listener({ .focus_moved = [this](Control* control) { announced = control; } });
        form.load(clock);
    }

    Control& card(int k) { return form.member("Card", k); }
    // The visibility write runs inside an event, so the board updates its cursor as it would for a
    // handler's write. Passing false shows the card again.
    void hide(int k, bool hidden = true)
    {
        form.run_as_event([&] { card(k).set_visible(!hidden); });
    }

    Form form { "Board" };
    VirtualClock clock { form };
    std::vector<int> log;
    Control* announced = nullptr;
};

class Board : public ::testing::Test, protected BoardWindow { };

// Card 3, the rightmost at x 2000 in the top row, is place 1. The button is on no place.
TEST_F(Board, PlacesCountInReadingOrderFromTheRight)
{
    std::vector<int> places;
    for (int k = 1; k <= 6; ++k) places.push_back(*form.board_place(card(k)));
    EXPECT_EQ(places, (std::vector<int> { 3, 2, 1, 6, 5, 4 }));
    EXPECT_FALSE(form.board_place(form.single("Go")).has_value());
}

// Go is the only tab stop, so Tab from the board steps round to Go itself. Left from card 3 put
// the cursor on card 2, which F6 then restores.
TEST_F(Board, F6MovesBetweenTheTabStopsAndTheCardCursor)
{
    Control& go = form.single("Go");
    EXPECT_EQ(form.cursor(), nullptr);
    form.key(Key::F6);
    EXPECT_TRUE(form.in_board());
    EXPECT_EQ(form.cursor(), &card(3)) << "the cursor starts at the first place";
    EXPECT_EQ(announced, &card(3)) << "and is reported as the focus";
    EXPECT_EQ(form.focus(), &go) << "the tab stop is remembered";
    form.key(Key::F6);
    EXPECT_EQ(form.cursor(), nullptr);
    EXPECT_EQ(announced, &go);
    form.key(Key::F6);
    form.key(Key::Left);
    form.key(Key::Tab); // leaves the board and steps on round the tab stops
    EXPECT_FALSE(form.in_board());
    EXPECT_EQ(form.focus(), &go);
    form.key(Key::F6);
    EXPECT_EQ(form.cursor(), &card(2)) << "back where it was";
}

TEST_F(Board, FocusAskedForPutsTheCursorOnACardAndLeavesTheBoardForAButton)
{
    form.focus_on(card(5));
    EXPECT_TRUE(form.in_board());
    EXPECT_EQ(form.cursor(), &card(5));
    EXPECT_EQ(announced, &card(5));
    form.focus_on(form.single("Go"));
    EXPECT_FALSE(form.in_board());
    EXPECT_EQ(announced, &form.single("Go"));
    hide(2);
    form.focus_on(card(2));
    EXPECT_FALSE(form.in_board()) << "a card that left takes nothing";
    form.key(Key::F6);
    EXPECT_EQ(form.cursor(), &card(5)) << "the cursor comes back where it was put";
}

// Traced from card 3: Right and Up hit the edges, Down goes to card 6, and two Lefts reach card 4,
// where a third stays. Up then goes to card 1 and Right to card 2. Space and Enter both click card
// 2. Later, with cards 2 and 3 gone, Right from card 1 finds card 5 at x 1000 in the lower row.
TEST_F(Board, ArrowsMoveToTheNearestCardThatWayAndSpaceClicksIt)
{
    form.key(Key::F6);
    struct Step {
        Key key;
        int card;
    };
    const Step steps[] = {
        { Key::Right, 3 }, // at the edge: stays
        { Key::Up, 3 },
        { Key::Down, 6 },
        { Key::Left, 5 },
        { Key::Left, 4 },
        { Key::Left, 4 },
        { Key::Up, 1 },
        { Key::Right, 2 },
    };
    for (auto [key, expected] : steps) {
        form.key(key);
        EXPECT_EQ(form.cursor(), &card(expected)) << "expected card " << expected;
    }
    form.key(Key::Space);
    form.key(Key::Enter);
    EXPECT_EQ(log, (std::vector<int> { 2, 2 }));

    form.key(Key::Right);
    hide(2);
    form.key(Key::Left); // over the gap to the next card in the row
    EXPECT_EQ(form.cursor(), &card(1));
    hide(3);
    form.key(Key::Right); // none left in the row: the nearest that way in the next
    EXPECT_EQ(form.cursor(), &card(5));
}

// With every card hidden, Space clicks nothing. Go has no wired handler, so clicking it only
// leaves the board, and the log holds just card 1.
TEST_F(Board, TheCursorFollowsTheBoardAsCardsLeaveAndComeBack)
{
    form.key(Key::F6);
    form.key(Key::Down);
    ASSERT_EQ(form.cursor(), &card(6));
    hide(6);
    EXPECT_EQ(form.cursor(), &card(5)) << "the nearest neighbour takes the cursor";
    for (int k : { 1, 2, 3, 4, 5 }) hide(k);
    EXPECT_EQ(form.cursor(), nullptr) << "no card is left";
    EXPECT_TRUE(form.in_board()) << "the cursor waits in the board";
    form.key(Key::Space);
    EXPECT_TRUE(log.empty());
    form.run_as_event([&] {
        for (int k = 1; k <= 6; ++k) card(k).set_visible(true);
    });
    EXPECT_EQ(form.cursor(), &card(6)) << "after the new deal, at the place it had";
    form.click(card(1)); // the mouse on a card moves the cursor there
    EXPECT_EQ(form.cursor(), &card(1));
    form.click(form.single("Go")); // and on a button leaves the board
    EXPECT_FALSE(form.in_board());
    EXPECT_EQ(log, (std::vector<int> { 1 }));
}

// The scale is the smaller of the two ratios room/design. UpToDesign caps it at 1, while Fill may
// grow past it. For example, 1024 × 570 gives min(1.073, 0.939), so the height decides. A room of
// zero size falls back to 1.
TEST(Scale, TheWindowFitsEveryScreen)
{
    const Size design { 954, 607 };
    struct Case {
        Size room;
        Growth growth;
        float scale;
    };
    const Case cases[] = {
        { { 1280, 770 }, Growth::UpToDesign, 1.0f }, // fits: the design size
        { { 1920, 1050 }, Growth::UpToDesign, 1.0f }, // never larger in a window
        { { 1024, 570 }, Growth::UpToDesign, 570.0f / 607 }, // a netbook: the height decides
        { { 800, 570 }, Growth::UpToDesign, 800.0f / 954 }, // 800 x 600: the width decides
        { { 1920, 1080 }, Growth::Fill, 1080.0f / 607 }, // full screen grows
        { { 1024, 600 }, Growth::Fill, 600.0f / 607 }, { { 3840, 2160 }, Growth::Fill, 2160.0f / 607 },
        { { 0, 0 }, Growth::UpToDesign, 1.0f }, // a screen that reports no size
    };
    for (auto [room, growth, scale] : cases) {
        float chosen = fitting_scale(design, room, growth);
        EXPECT_FLOAT_EQ(chosen, scale) << room.width << " x " << room.height;
        // The std::max lets the zero-size room pass, where the design-size window is larger than
        // the reported room.
        EXPECT_LE(design.width * chosen, std::max(room.width, design.width));
        EXPECT_LE(design.height * chosen, std::max(room.height, design.height));
    }
}

} // namespace
