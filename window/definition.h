// SPDX-License-Identifier: GPL-3.0-or-later
// The window definition of GameWindow, as plain data: the window's own properties,
// the control table, one table per control family and the drawing order.
// Nothing here runs; build.cpp builds the controls from it.
#pragma once

#include <engine/control.h>
#include <engine/form.h>
#include <window/control_table.h>

#include <cstdint>
#include <span>

namespace window {

using engine::Color;
using engine::ControlClass;
using engine::Event;

constexpr int single = -1; // the index column of a control that is not an array

// The last-click ring's empty marker: the design caption of Label3(0..2), and the
// text the game writes to empty an entry.
constexpr const char* empty_marker = "50";

enum class Shown : bool { No = false, Yes = true };

struct WindowProperties {
    const char* name;
    const char* caption;
    int client_width, client_height; // twips
    const char* background; // picture files, in pictures/
    const char* icon;
};

struct ControlRow {
    int id;
    const char* name;
    ControlClass control_class;
    int first, last; // member indices; `single` for both when not an array
    Event event;
    const char* handler; // nullptr: no event of this control has a handler
};

struct ImageRow {
    const char* name;
    int index;
    int left, top, width, height;
    Shown visible;
    const char* picture;
};

struct FontRow {
    const char* face;
    int points;
    bool bold;
};

struct ButtonRow {
    const char* name;
    int index;
    const char* caption;
    int left, top, width, height;
    Shown visible;
    int tab_index;
    Color back_color;
    FontRow font;
};

struct OptionRow {
    const char* name;
    const char* caption;
    int left, top, width, height;
    int tab_index;
    bool value;
    Color back_color, fore_color;
    FontRow font;
};

struct LabelRow {
    const char* name;
    int index;
    const char* caption;
    int left, top, width, height;
    Shown visible;
    int tab_index;
};

struct TimerRow {
    const char* name;
    int interval;
};

// A run of the drawing order: members `from` down to `to` of `name`, topmost first.
struct DrawRun {
    const char* name;
    int from = single, to = single;
};

// The language a card face is said in: English words in English, every other face
// (pips, balls, numerals, Arabic words) in Arabic.
enum class Language { Arabic, English };

// What a card face shows: its number, 1 to 10, and the language it is said in.
struct Face {
    int number;
    Language language;

    bool operator==(const Face&) const = default;
};

// What a face shows beside its number, which a screen reader names in words.
enum class Shows {
    RedDiamonds,
    RedHearts,
    OrangeStars,
    BlueBalls,
    TurquoiseBalls,
    Numeral, // a Western numeral, 7
    IndicNumeral, // an Arabic-Indic numeral, ٧
    ArabicWord,
    EnglishWord,
};

// A picture file that is a card face: its number and language, and what it shows.
struct FaceRow {
    const char* file;
    Face face;
    Shows shows;
};

// A control's name for assistive technology, in each language, beside the design
// values (index `single` for a control that is no array member).
struct AccessibleNameRow {
    const char* name;
    int index;
    const char* arabic;
    const char* english;
};

extern const WindowProperties window_properties;
extern const char* const load_handler;
extern const std::span<const ControlRow> control_table;
extern const std::span<const ImageRow> card_table;
extern const std::span<const ImageRow> chooser_table;
extern const std::span<const ButtonRow> swatch_table;
extern const std::span<const ButtonRow> replay_exit_table;
extern const std::span<const OptionRow> option_table;
extern const std::span<const ImageRow> board_table;
extern const std::span<const ButtonRow> hidden_button_table;
extern const std::span<const LabelRow> hidden_label_table;
extern const std::span<const TimerRow> timer_table;
extern const std::span<const ImageRow> hidden_image_table;
extern const std::span<const DrawRun> drawing_order;
extern const std::span<const FaceRow> face_table;
extern const std::span<const AccessibleNameRow> accessible_name_table;

} // namespace window
