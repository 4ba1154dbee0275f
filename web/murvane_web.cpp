// SPDX-License-Identifier: GPL-3.0-or-later
// The game for the page: the window and its handlers run here, on a clock the page
// moves with real time. The page sends clicks, keys and time through these C
// functions and reads back what to draw; no rule of the game lives in the page.
#include <web/murvane_web.h>

#include <game/game_window.h>
#include <window/board.h>
#include <window/narration.h>
#include <window/sound_cues.h>
#include <window/spoken_words.h>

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
#include <array>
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
    // What a screen reader is told, in each language the page asked for: made at
    // the first ask, it hears play from then on. `also` holds what is said beside
    // play (the board's edge, sound off or on) until the page takes it.
    struct Reader {
        engine::Narration narration;
        std::string also;
    };
    std::array<std::unique_ptr<Reader>, 2> readers;
    Reader& reader(window::Language language)
    {
        auto& made = readers[language == window::Language::Arabic ? 0 : 1];
        if (!made) made.reset(new Reader { window::narration(window, window.moments, language), {} });
        return *made;
    }
    void say_beside(auto words_in)
    {
        for (auto language : { window::Language::Arabic, window::Language::English }) {
            auto& made = readers[language == window::Language::Arabic ? 0 : 1];
            if (!made) continue;
            if (!made->also.empty()) made->also += window::separator(language);
            made->also += words_in(language);
        }
    }
};

// The C functions do nothing (and answer 0 or "") until murvane_start has built it.
std::unique_ptr<Game> session;

// The longest key name murvane_key reads ("backtab"), with room to spare; the
// longest member name murvane_click reads ("Command4(5)"), and the longest
// language tag the functions for screen readers read ("ar-EG", "en-GB-oxendict").
constexpr size_t longest_key_name = 16;
constexpr size_t longest_member_name = 16;
constexpr size_t longest_language_tag = 35;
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

// A C string of at most `longest` bytes, or none.
std::optional<std::string_view> short_text(const char* text, size_t longest)
{
    if (!text) return std::nullopt;
    size_t length = strnlen(text, longest + 1);
    if (length > longest) return std::nullopt;
    return std::string_view(text, length);
}

// The language a screen reader is told in, from the browser's first language (a
// tag such as "ar", "ar-EG" or "en-GB"), as the desktop takes it from the locale.
window::Language language_of(const char* tag)
{
    auto text = short_text(tag, longest_language_tag);
    return window::reader_language("", "", "", text.value_or(""));
}

// The shown control named as the page names it ("Command1", "Image1(4)").
engine::Control* shown_member(const char* member)
{
    auto name = short_text(member, longest_member_name);
    if (!session || !name) return nullptr;
    engine::Form& form = session->window;
    for (auto& control : form.controls())
        if (control->member_name() == *name && form.shows(*control)) return control.get();
    return nullptr;
}

// What the page lays over its canvas for a screen reader, control by control in
// the order the keyboard goes (as the desktop's accessibility tree has them):
// the tab stops (Replay, the options, Exit, the swatches), the cards in reading
// order of their places, then the card backs.
struct ReaderGroup {
    const char* id;
    window::ControlGroup group;
};
constexpr ReaderGroup sets { "sets", window::ControlGroup::Sets };
constexpr ReaderGroup colours { "colours", window::ControlGroup::Colours };
constexpr ReaderGroup cards { "board", window::ControlGroup::Board };
constexpr ReaderGroup backs { "backs", window::ControlGroup::Backs };

void append_reader_control(std::string& out, const engine::Form& form, const engine::Control& control,
    const engine::Narration& narration, window::Language language)
{
    const engine::Rect& box = control.rect();
    out += "{\"id\":";
    engine::append_json_string(out, control.member_name());
    std::string name = narration.name ? narration.name(control) : std::string();
    if (name.empty()) name = control.accessible_name();
    if (auto* captioned = dynamic_cast<const engine::CaptionedControl*>(&control); name.empty() && captioned)
        name = captioned->caption();
    if (std::string beside = narration.description ? narration.description(control) : ""; !beside.empty())
        name += std::string(window::separator(language)) + beside;
    // The group and the choice the desktop's screen reader is told, from the same
    // narration: an option is chosen by its value, a swatch or a back as the
    // narration says.
    const ReaderGroup* group = nullptr;
    if (auto in = window::group_of(control))
        for (const ReaderGroup* each : { &sets, &colours, &cards, &backs })
            if (each->group == *in) group = each;
    bool checked = false;
    if (auto* option = dynamic_cast<const engine::OptionButton*>(&control))
        checked = option->value();
    else if (narration.chosen)
        checked = narration.chosen(control).value_or(false);
    out += ",\"role\":\"";
    out += group == &cards ? "cell" : group ? "radio" : "button";
    out += '"';
    if (group) {
        out += ",\"group\":\"";
        out += group->id;
        out += '"';
    }
    if (group && group != &cards) out += checked ? ",\"checked\":true" : ",\"checked\":false";
    if (auto place = form.board_place(control)) {
        auto [row, column] = form.board_cell(control).value();
        out += ",\"place\":" + std::to_string(*place) + ",\"row\":" + std::to_string(row + 1)
            + ",\"column\":" + std::to_string(column + 1);
        auto* image = dynamic_cast<const engine::Image*>(&control);
        bool face_up = image && image->picture() && window::face_of(*image->picture());
        out += face_up ? ",\"faceUp\":true" : ",\"faceUp\":false";
    }
    out += ",\"name\":";
    engine::append_json_string(out, name);
    out += ",\"box\":[";
    engine::append_json_number(out, box.left / engine::twips_per_pixel);
    out += ',';
    engine::append_json_number(out, box.top / engine::twips_per_pixel);
    out += ',';
    engine::append_json_number(out, box.width / engine::twips_per_pixel);
    out += ',';
    engine::append_json_number(out, box.height / engine::twips_per_pixel);
    out += ']';
    if (form.keyboard_target() == &control) out += ",\"focused\":true";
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
    session->window.add_listener({
        .board_edge = [] { session->say_beside(window::board_edge_words); },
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

// How many milliseconds of murvane_advance bring the next timer tick (the parts
// of a millisecond already sent counted), or -1 when no tick will come: the page
// sleeps until then, and wakes sooner only for the person's input.
EMSCRIPTEN_KEEPALIVE double murvane_next_deadline()
{
    if (!session || session->window.ended()) return -1;
    std::optional<engine::Millis> due = session->clock.next_due();
    if (!due) return -1;
    return std::max(0.0, double(*due - session->clock.now()) - session->pending_millis);
}

// Like murvane_next_deadline, for the next tick that can change what the window
// shows or says: the one-second tick with no pair to take off only counts, and so
// does every one after it until the person acts. The page sleeps until this one
// (-1: until the person acts) and has the ticks it slept through run, in order,
// when it next moves the clock.
EMSCRIPTEN_KEEPALIVE double murvane_next_wake()
{
    if (!session || session->window.ended()) return -1;
    const game::GameWindow& window = session->window;
    std::optional<engine::Millis> due = session->clock.next_due([&](const engine::Timer& timer) {
        return &timer != &window.Timer2() || !window.next_tick_only_counts();
    });
    if (!due) return -1;
    return std::max(0.0, double(*due - session->clock.now()) - session->pending_millis);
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

// 1 when murvane_take_sounds or murvane_take_moments has something to give: the
// page, woken for a tick, asks for them only then.
EMSCRIPTEN_KEEPALIVE int murvane_pending()
{
    return session && (!session->sounds.empty() || !session->moments.empty());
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

// What a screen reader finds on the window, in the language of `language` (a
// browser's language tag: Arabic for "ar" and "ar-EG", English otherwise), as
// JSON: {"language" ("ar" or "en"), "title", "sound" (the speaker button's name), "groups": {"sets",
// "colours", "board", "backs"} (each group's name), "controls": [...]}, the controls in the keyboard's order,
// each with its "id" (member name), "role" ("button", "radio" or "cell"), "group" and "checked" (radios),
// "place", "row", "column" and "faceUp" (cells), "name", "box" (pixels of the client area) and "focused" on
// the one the keys act on. Empty once the window has ended.
EMSCRIPTEN_KEEPALIVE const char* murvane_accessible(const char* language)
{
    static std::string out;
    out.clear();
    if (!session || session->window.ended()) return "";
    const engine::Form& form = session->window;
    window::Language spoken = language_of(language);
    const engine::Narration& narration = session->reader(spoken).narration;
    out += spoken == window::Language::Arabic ? "{\"language\":\"ar\"" : "{\"language\":\"en\"";
    out += ",\"title\":";
    engine::append_json_string(out, narration.window_name);
    out += ",\"sound\":";
    engine::append_json_string(out, window::sound_button_words(spoken));
    out += ",\"groups\":{";
    for (const ReaderGroup* group : { &sets, &colours, &cards, &backs }) {
        if (group != &sets) out += ',';
        out += '"';
        out += group->id;
        out += "\":";
        engine::append_json_string(out, window::group_words(spoken, group->group));
    }
    out += "},\"controls\":[";
    std::vector<engine::Control*> shown = form.reader_order();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i) out += ',';
        append_reader_control(out, form, *shown[i], narration, spoken);
    }
    out += "]}";
    return out.c_str();
}

// What the screen reader says since the page last asked, in the language of
// `language`: the moments of play, then the board's edge or the sound turned off
// or on; empty for nothing. Play is heard from the first ask in that language
// (murvane_accessible or this) on.
EMSCRIPTEN_KEEPALIVE const char* murvane_take_said(const char* language)
{
    static std::string out;
    out.clear();
    if (!session || session->window.ended()) return "";
    window::Language spoken = language_of(language);
    Game::Reader& reader = session->reader(spoken);
    out = reader.narration.announcement ? reader.narration.announcement() : "";
    if (!reader.also.empty()) {
        if (!out.empty()) out += window::separator(spoken);
        out += std::exchange(reader.also, {});
    }
    return out.c_str();
}

// The sound turned off (0) or on: said with what is said next.
EMSCRIPTEN_KEEPALIVE void murvane_say_sound(int on)
{
    if (session)
        session->say_beside([on](window::Language language) { return window::sound_words(language, on); });
}

// Clicks a shown control by its member name, as a screen reader presses it: 1
// when the click went to the window, 0 for a name no shown control has, for a
// control a click does nothing on, or once the window has ended.
EMSCRIPTEN_KEEPALIVE int murvane_click(const char* member)
{
    engine::Control* control = shown_member(member);
    if (!control || session->window.ended() || !session->window.clickable(*control)) return 0;
    session->window.click(*control);
    return 1;
}

// Moves the keyboard to a shown control by its member name, as a screen reader
// asks: a tab stop takes the focus, a card the card cursor. 1 when the keyboard
// can reach it.
EMSCRIPTEN_KEEPALIVE int murvane_focus_on(const char* member)
{
    engine::Control* control = shown_member(member);
    if (!control || session->window.ended() || !session->window.keyboard_reaches(*control)) return 0;
    session->window.focus_on(*control);
    return 1;
}

} // extern "C"
