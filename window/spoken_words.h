// SPDX-License-Identifier: GPL-3.0-or-later
// The words a screen reader is told of the game, in one language at a time: Arabic
// or English, as the user's locale asks. Numbers come first, as words, and nothing
// holds a mark a voice would read aloud (a slash, a colon, a dash, a bracket).
#pragma once

#include <window/definition.h>

#include <optional>
#include <string>
#include <string_view>

namespace window {

// The language of a locale's name as LANGUAGE, LC_ALL, LC_MESSAGES and LANG give
// it, each empty or absent when unset, the first set one deciding (LANGUAGE's
// first entry): Arabic for "ar" and "ar_EG.UTF-8", English for anything else.
Language reader_language(
    std::string_view language, std::string_view lc_all, std::string_view lc_messages, std::string_view lang);
// The same, from this process's environment.
Language reader_language();

// "seven", "سبعة": 1 to 20 as words; other numbers as digits.
std::string number_words(Language, int);
// The window's title as words.
std::string title_words(Language);
// A card face up: its number, then what it shows ("seven, the English word seven").
std::string face_words(Language, const Face&, Shows);
// A face-down card at its place on the board.
std::string face_down_words(Language, int place);
// A control's name from the name table; none for a control the table leaves out.
std::optional<std::string> control_words(Language, std::string_view name, std::optional<int> index);
// The stars a pair set has won, beside its option; empty for none.
std::string stars_words(Language, int stars);

// The moments of play.
std::string pair_found_words(Language);
std::string pair_gone_words(Language, int pairs_left);
std::string all_pairs_found_words(Language);
std::string star_won_words(Language, int stars);
std::string deal_words(Language);
std::string stars_cleared_words(Language);
// The front ends' speaker button, and what turning it says.
std::string sound_button_words(Language);
std::string sound_words(Language, bool on);
std::string board_edge_words(Language);
// The groups a front end may gather controls into, each named as a whole: the
// options choosing the pair set, the colour swatches, the cards, the card backs.
enum class ControlGroup { Sets, Colours, Board, Backs };
std::string group_words(Language, ControlGroup);

// Between two things said at once.
std::string_view separator(Language);

} // namespace window
