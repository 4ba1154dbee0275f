// SPDX-License-Identifier: GPL-3.0-or-later
// Click cost: a card click handled and the window repainted, in the real window's
// widget on the offscreen platform. The CPU time of each click is split between the
// handlers (Form::click_at) and the drawing (the widget's pending update processed:
// paint events for the changed boxes and the flush to the window). A round's
// re-deal is timed the same way.
#include <app/first_frame_pack.h>
#include <app/game_sound.h>
#include <engine/properties.h>
#include <engine/qt/form_accessibility.h>
#include <engine/qt/form_view.h>
#include <game/game_window.h>

#include <QApplication>
#include <QPaintEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

int64_t thread_cpu_ns()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Timers never fire here: only clicks change the window.
class StillClock final : public engine::Clock {
public:
    void restart(engine::Timer&) override { }
    void stop_all() override { }
};

// Counts the paint events of the widget and the pixels they cover.
class PaintCount final : public QObject {
public:
    int64_t paints = 0;
    int64_t pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += int64_t(rect.width()) * rect.height();
        }
        return false;
    }
};

// Where each card is clicked, in twips: the middle of Image1(1) .. Image1(20). Cards
// are clicked in the order 1, 2, .., 20, so that the two latest clicks never make a
// pair and every click turns one card down and another up.
std::vector<std::pair<float, float>> card_points(const engine::Form& form)
{
    std::vector<std::pair<float, float>> points;
    for (int n = 1; n <= 20; ++n) {
        const engine::Control& card = form.member("Image1", n);
        float x = card.rect().left + card.rect().width / 2, y = card.rect().top + card.rect().height / 2;
        if (form.control_at(x, y) != &card) {
            std::fprintf(stderr, "Image1(%d) is not the control at its own middle\n", n);
            std::exit(1);
        }
        points.emplace_back(x, y);
    }
    return points;
}

struct Shown {
    game::GameWindow window;
    StillClock clock;
    engine::FormView view { window };
    // The game's sound as the game has it: the cue listener and the player.
    app::GameSound sound { view, window.moments, false };
    PaintCount count;

    Shown()
    {
        engine::make_accessible(view); // what a screen reader is told, as in the game
        window.load(clock);
        view.installEventFilter(&count);
        view.show();
        while (count.paints == 0) QApplication::processEvents();
        // The player starts just after the first frame.
        QApplication::processEvents();
    }
};

// Processes the widget's pending update now: its paint events and its flush.
void repaint_pending(QWidget& view) { QCoreApplication::sendPostedEvents(&view, QEvent::UpdateRequest); }

// Times `act` (one top-level event) and the repaint it leaves pending, apart, and
// reports both per event with the paints and pixels it caused.
template<typename Act> void time_events(benchmark::State& state, Shown& shown, const char* per, Act act)
{
    int64_t handlers = 0, drawing = 0, paints = shown.count.paints, pixels = shown.count.pixels;
    for (auto _ : state) {
        int64_t start = thread_cpu_ns();
        act();
        int64_t handled = thread_cpu_ns();
        repaint_pending(shown.view);
        int64_t drawn = thread_cpu_ns();
        handlers += handled - start;
        drawing += drawn - handled;
    }
    double events = double(state.iterations());
    state.counters["handlers_us"] = handlers / 1e3 / events;
    state.counters["drawing_us"] = drawing / 1e3 / events;
    state.counters["handler_share_%"] = 100.0 * handlers / double(handlers + drawing);
    state.counters[std::string("paints_per_") + per] = (shown.count.paints - paints) / events;
    state.counters[std::string("pixels_per_") + per] = (shown.count.pixels - pixels) / events;
}

void BM_CardClick(benchmark::State& state)
{
    Shown shown;
    auto points = card_points(shown.window);
    size_t next = 0;
    time_events(state, shown, "click", [&] {
        auto [x, y] = points[next];
        next = (next + 1) % points.size();
        shown.window.click_at(x, y);
    });
}
BENCHMARK(BM_CardClick)->MinTime(1.0);

// A round's re-deal (what Command7 does when a round ends): every card back in its
// next slot and face down, and the window repainted where the cards moved.
void BM_Redeal(benchmark::State& state)
{
    Shown shown;
    engine::Control& redeal = shown.window.single("Command7");
    time_events(state, shown, "deal", [&] {
        shown.window.run_as_event([&] { engine::write_property(redeal, engine::Property::Value, true); });
    });
}
BENCHMARK(BM_Redeal)->MinTime(1.0);

// The handlers alone, with no window attached: what a click costs the game's rules.
void BM_CardClickHandlersOnly(benchmark::State& state)
{
    game::GameWindow window;
    StillClock clock;
    window.load(clock);
    auto points = card_points(window);
    size_t next = 0;
    for (auto _ : state) {
        auto [x, y] = points[next];
        next = (next + 1) % points.size();
        window.click_at(x, y);
    }
}
BENCHMARK(BM_CardClickHandlersOnly)->MinTime(1.0);

// For scale: the whole window painted and flushed, as a click would cost if it
// repainted everything.
void BM_WholeWindowRepaint(benchmark::State& state)
{
    Shown shown;
    int64_t pixels = shown.count.pixels;
    for (auto _ : state) shown.view.repaint();
    state.counters["pixels_per_paint"] = (shown.count.pixels - pixels) / double(state.iterations());
}
BENCHMARK(BM_WholeWindowRepaint)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    app::use_first_frame_pack(); // as the game does
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
