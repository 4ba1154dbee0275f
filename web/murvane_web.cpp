// SPDX-License-Identifier: GPL-3.0-or-later
// The game for the page: the window and its handlers run here, on a clock the page
// moves with real time. The page sends clicks, keys and time through these C
// functions and reads back what to draw; no rule of the game lives in the page.
#include <web/murvane_web.h>

#include <game/game_window.h>
#include <window/sound_cues.h>

#include <engine/clock.h>
#include <engine/frame.h>
#include <engine/geometry.h>
#include <engine/keys.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
// Built for the desktop too, where the frames it describes are compared with
// the page's.
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// One moment as a line of murvane_take_moments: {"kind":"card","card":4,"number":4,
// "language":"ar"}, "pair" the same, {"kind":"gone","pairsLeft":9}, {"kind":"deal"},
// {"kind":"star","set":1,"star":3,"stars":3}, {"kind":"round"}.
std::string moment_json(const window::Moment& moment)
{
    using Kind = window::Moment::Kind;
    auto field = [](const char* name, int value) {
        return ",\"" + std::string(name) + "\":" + std::to_string(value);
    };
    auto face = [&] {
        return field("card", moment.card) + field("number", moment.face.number) + ",\"language\":\""
            + (moment.face.language == window::Language::English ? "en" : "ar") + "\"";
    };
    switch (moment.kind) {
    case Kind::CardShown:
        return "{\"kind\":\"card\"" + face() + "}";
    case Kind::PairShown:
        return "{\"kind\":\"pair\"" + face() + "}";
    case Kind::PairGone:
        return "{\"kind\":\"gone\"" + field("pairsLeft", moment.pairs_left) + "}";
    case Kind::Deal:
        return "{\"kind\":\"deal\"}";
    case Kind::StarWon:
        return "{\"kind\":\"star\"" + field("set", moment.set) + field("star", moment.star)
            + field("stars", moment.stars) + "}";
    case Kind::RoundFinished:
        return "{\"kind\":\"round\"}";
    }
    return "{}";
}

struct Game {
    game::GameWindow window;
    engine::VirtualClock clock { window };
    bool changed = true;
    // The cues asked for since the page last took them, as murvane_take_sounds gives them.
    std::vector<std::string> sounds;
    window::SoundCues cues { window.moments, [this](const std::vector<window::Cue>& asked) {
                                for (const window::Cue& cue : asked)
                                    sounds.push_back(
                                        (window::cue_cuts(cue) ? "say " : "effect ") + window::cue_file(cue));
                            } };
    // The moments of play since the page last took them, as JSON lines; only the
    // latest are kept for a page that does not take them.
    std::deque<std::string> moments;
    window::PlayMoments::ListenerId moments_listener = window.moments.listen([this](auto event) {
        for (const window::Moment& moment : event) moments.push_back(moment_json(moment));
        while (moments.size() > kept_moments) moments.pop_front();
    });
    static constexpr size_t kept_moments = 64;
    // The part of a millisecond the page has moved the clock by and the clock has
    // not yet taken: a page at 60 frames a second sends 16.67 ms at a time.
    double pending_millis = 0;
    // Whether murvane_take_change has told the page that the window ended.
    bool told_ended = false;
};

// The C functions do nothing (and answer 0 or "") until murvane_start has built it.
std::unique_ptr<Game> session;

// The longest key name murvane_key reads ("backtab"), with room to spare.
constexpr size_t longest_key_name = 16;
// The most time one murvane_advance moves the clock by: a second, as the page
// moves it at most a second a frame.
constexpr engine::Millis longest_advance = 1000;
std::string frame_text;

// What a list holds, one a line, into `text` (which lives until the next call),
// and the list emptied: the page takes it once.
template<typename Lines> const char* take_lines(Lines& lines, std::string& text)
{
    text.clear();
    for (const std::string& line : lines) text += line + '\n';
    lines.clear();
    return text.c_str();
}

// The page measures in pixels of the client area, the window in twips.
float twips(double pixels) { return static_cast<float>(pixels * engine::twips_per_pixel); }

const char* kind_name(engine::ControlClass kind)
{
    switch (kind) {
    case engine::ControlClass::Image:
        return "image";
    case engine::ControlClass::Label:
        return "label";
    case engine::ControlClass::CommandButton:
        return "button";
    case engine::ControlClass::OptionButton:
        return "option";
    case engine::ControlClass::Timer:
        return "timer";
    }
    return "";
}

void append_control(std::string& out, const engine::Form& form, const engine::Control& control)
{
    const engine::Rect& box = control.rect();
    out += "{\"kind\":\"";
    out += kind_name(control.control_class());
    out += "\",\"name\":";
    engine::append_json_string(out, control.member_name());
    out += ",\"box\":[";
    engine::append_json_number(out, box.left / engine::twips_per_pixel);
    out += ',';
    engine::append_json_number(out, box.top / engine::twips_per_pixel);
    out += ',';
    engine::append_json_number(out, box.width / engine::twips_per_pixel);
    out += ',';
    engine::append_json_number(out, box.height / engine::twips_per_pixel);
    out += ']';
    if (form.focus_frame() == &control) out += ",\"focus\":true";
    if (form.pressed() == &control) out += ",\"pressed\":true";
    if (form.cursor() == &control || form.choice() == &control) out += ",\"cursor\":true";
    if (auto* image = dynamic_cast<const engine::Image*>(&control)) {
        out += ",\"picture\":";
        engine::append_json_string(out, engine::picture_file(image->picture()));
    }
    if (auto* captioned = dynamic_cast<const engine::CaptionedControl*>(&control)) {
        out += ",\"caption\":";
        engine::append_json_string(out, captioned->caption());
    }
    if (auto* option = dynamic_cast<const engine::OptionButton*>(&control))
        out += std::string(",\"value\":") + (option->value() ? "true" : "false");
    out += '}';
}

} // namespace

extern "C" {

// Builds the window and runs its load; returns 0, or 1 when a run-time error ended it.
EMSCRIPTEN_KEEPALIVE int murvane_start()
{
    session = std::make_unique<Game>();
    session->window.add_listener({
        .invalidated = [](const engine::Rect&) { session->changed = true; },
        .focus_moved = [](engine::Control*) { session->changed = true; },
    });
    session->window.load(session->clock);
    session->changed = true;
    return session->window.failure() ? 1 : 0;
}

// The pointer, at a point of the client area in pixels. A press shows the control
// under it pressed, and the release over that same control clicks it; a release
// anywhere else clicks nothing.
EMSCRIPTEN_KEEPALIVE void murvane_press_at(double x, double y)
{
    if (!session) return;
    session->window.press_at(twips(x), twips(y));
}

EMSCRIPTEN_KEEPALIVE void murvane_drag_to(double x, double y)
{
    if (session) session->window.drag_to(twips(x), twips(y));
}

EMSCRIPTEN_KEEPALIVE void murvane_release_at(double x, double y)
{
    if (!session) return;
    session->window.release_at(twips(x), twips(y));
}

// The browser took the pointer away (a touch turned into a scroll, say): whatever
// was pressed is let go with no click, as a release at a point no control holds.
EMSCRIPTEN_KEEPALIVE void murvane_cancel_press()
{
    constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
    if (!session) return;
    session->window.release_at(nowhere, nowhere);
}

// 1 when a click at the point does something (the pointer shows a hand there).
EMSCRIPTEN_KEEPALIVE int murvane_clickable_at(double x, double y)
{
    return session && session->window.clickable_at(twips(x), twips(y)) != nullptr;
}

// A key by the driver's name (space, enter, tab, backtab, the arrows, f6).
// Returns 0 for a name the window does not take. The names are short: no more
// than longest_key_name bytes of the text are read.
EMSCRIPTEN_KEEPALIVE int murvane_key(const char* name)
{
    if (!session || !name) return 0;
    size_t length = strnlen(name, longest_key_name + 1);
    if (length > longest_key_name) return 0;
    std::optional<engine::Key> key = engine::key_named(std::string_view(name, length));
    if (!key) return 0;
    session->window.key(*key);
    return 1;
}

// Moves the window's clock on: every timer tick due in that time runs. A call
// moves it by at most longest_advance: the page sends the time since its last
// frame, and after a long while away the game takes up where it was. Time that
// is not a number, not finite or not above zero moves nothing; the parts of a
// millisecond add up over the calls.
EMSCRIPTEN_KEEPALIVE void murvane_advance(double milliseconds)
{
    if (!session || !std::isfinite(milliseconds) || milliseconds <= 0) return;
    double due = session->pending_millis + std::min(milliseconds, double(longest_advance));
    double whole = std::floor(due);
    session->pending_millis = due - whole;
    auto span = static_cast<engine::Millis>(whole);
    if (session->clock.can_advance(span)) session->clock.advance(span);
}

// True once since the window last changed its look, and once when it ends.
EMSCRIPTEN_KEEPALIVE int murvane_take_change()
{
    if (!session) return 0;
    bool newly_ended = session->window.ended() && !session->told_ended;
    session->told_ended = session->window.ended();
    bool changed = session->changed || newly_ended;
    session->changed = false;
    return changed;
}

// The cues asked for since the last call, one a line, in order: "say ar-4.wav"
// for a number said, which cuts the number still speaking, "effect chime.wav"
// for a sound that plays at once over whatever sounds.
EMSCRIPTEN_KEEPALIVE const char* murvane_take_sounds()
{
    static std::string text;
    return session ? take_lines(session->sounds, text) : "";
}

// The moments of play since the last call, one JSON object a line, in order (the
// latest 64 when the page has not asked for a while).
EMSCRIPTEN_KEEPALIVE const char* murvane_take_moments()
{
    static std::string text;
    return session ? take_lines(session->moments, text) : "";
}

// Every sound file the game can ask for, one a line: the page fetches them all.
EMSCRIPTEN_KEEPALIVE const char* murvane_sound_files()
{
    static std::string files;
    files.clear();
    if (!session) return "";
    for (const window::Cue& cue : window::every_cue()) files += window::cue_file(cue) + "\n";
    return files.c_str();
}

// What to draw, as JSON: the frame's description (the client size in pixels, the
// caption groups and the drawing steps from the bottom up), the window's state
// ("running", "unloaded" or "failed" with the engine's report), whether the
// keyboard is in the board, and the controls the window shows from the bottommost
// to the topmost (the one with the focus frame, the pressed and the card under
// the cursor marked), for hit tests and tests.
EMSCRIPTEN_KEEPALIVE const char* murvane_frame()
{
    if (!session) return "";
    const engine::Form& form = session->window;
    std::string& out = frame_text;
    out = engine::frame_json(engine::describe_frame(form));
    out.pop_back(); // the description's closing brace: the window's state follows
    out += ",\"caption\":";
    engine::append_json_string(out, form.caption);
    if (const auto& failure = form.failure()) {
        out += ",\"state\":\"failed\",\"report\":";
        engine::append_json_string(out, failure->report());
    } else {
        out += form.unloaded() ? ",\"state\":\"unloaded\"" : ",\"state\":\"running\"";
    }
    out += form.in_board() ? ",\"inBoard\":true" : ",\"inBoard\":false";
    out += ",\"controls\":[";
    bool first = true;
    const auto& controls = form.controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const engine::Control& control = **it;
        if (!form.shows(control)) continue;
        if (!first) out += ',';
        first = false;
        append_control(out, form, control);
    }
    out += "]}";
    return out.c_str();
}

} // extern "C"
