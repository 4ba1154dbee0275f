// SPDX-License-Identifier: GPL-3.0-or-later
// GameWindow as the definition gives it. Positions and sizes are in twips,
// colours 0x00BBGGRR; pictures name files in pictures/.
#include <window/definition.h>

#include <iterator>
#include <string_view>

namespace window {

namespace {

// The control table's rows, expanded from control_table.h.
#define MURVANE_MEMBERS_single single, single
// `single` fills both the first and last columns, so a plain control is one member from single to
// single; `array(0, 10)` gives first 0 and last 10, which is eleven members.
#define MURVANE_MEMBERS_array(first, last) first, last
// A handler column becomes its event plus the handler's name as a string: on(Click,
// Command4_Click) gives Event::Click, "Command4_Click".
#define MURVANE_HANDLER_on(event, handler) Event::event, #handler
// A row without a handler still needs a value in the event field. Click is only a filler here,
// because events_fit_classes and build both skip rows whose handler is nullptr, so a Label or
// Image with no handler is never tested against it.
#define MURVANE_HANDLER_no_handler Event::Click, nullptr
// Expands one table row into a ControlRow initializer with a trailing comma, so the whole table
// becomes a braced list. Row 4 becomes { 4, "Command4", ControlClass::CommandButton, 0, 5,
// Event::Click, "Command4_Click" }; the pasted macros split the members and handler columns into
// two fields each.
#define MURVANE_CONTROL_ROW(id, name, control_class, members, handler)                                       \
    ControlRow { id, #name, ControlClass::control_class, MURVANE_PASTE(MURVANE_MEMBERS_, members),           \
        MURVANE_PASTE(MURVANE_HANDLER_, handler) },
    // The 35 rows in ID order; control_table exposes them to build, and the compile-time checks
    // below read them.
    constexpr ControlRow controls[] = { MURVANE_GAME_WINDOW_CONTROLS(MURVANE_CONTROL_ROW) };

    // Shorthands for the visibility column of the design rows, which build turns into
    // set_visible(bool(...)).
    constexpr auto yes = Shown::Yes;
    constexpr auto no = Shown::No;

    // Two fonts serve every row. The bold one is used for the options and for the replay and exit
    // buttons; the plain one for the swatches and hidden buttons. build copies face, points and
    // bold into a Font.
    constexpr FontRow arial_bold_12 { "Arial", 12, true };
    constexpr FontRow default_font { "Sans", 8, false };

    // clang-format off

// The back template (0) and the twenty cards, in their opening arrangement.
constexpr ImageRow cards[] = {
    { "Image1",  0, 13920, 3120,  420,  915, no,  "back-0.jpg" },
    { "Image1",  1,  1560,  420, 1395, 1800, yes, "back-0.jpg" },
    { "Image1",  2,  4440, 2280, 1395, 1800, yes, "back-0.jpg" },
    { "Image1",  3,  1560, 2280, 1395, 1800, yes, "back-0.jpg" },
    { "Image1",  4,  7320, 4140, 1395, 1800, yes, "back-0.jpg" },
    { "Image1",  5,  1560, 6000, 1395, 1800, yes, "back-0.jpg" },
    { "Image1",  6,  4440, 4140, 1395, 1800, yes, "back-0.jpg" },
    { "Image1",  7,  3000, 2280, 1395, 1800, yes, "back-0.jpg" },
    { "Image1",  8,  4440, 6000, 1395, 1800, yes, "back-0.jpg" },
    { "Image1",  9,  5880, 2280, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 10,  7320,  420, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 11,  7320, 6000, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 12,  3000, 4140, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 13,  4440,  420, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 14,  5880, 4140, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 15,  3000,  420, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 16,  7320, 2280, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 17,  5880, 6000, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 18,  1560, 4140, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 19,  3000, 6000, 1395, 1800, yes, "back-0.jpg" },
    { "Image1", 20,  5880,  420, 1395, 1800, yes, "back-0.jpg" },
};

// The card-back chooser; from the top the column reads 8, 0, 1, .. 7, 9.
constexpr ImageRow chooser[] = {
    { "Image3", 0, 765, 1080, 390, 620, yes, "back-0.jpg" },
    { "Image3", 1, 765, 1860, 390, 630, yes, "back-1.jpg" },
    { "Image3", 2, 765, 2580, 390, 630, yes, "back-2.jpg" },
    { "Image3", 3, 765, 3320, 390, 630, yes, "back-3.jpg" },
    { "Image3", 4, 765, 4080, 390, 630, yes, "back-4.jpg" },
    { "Image3", 5, 765, 4860, 390, 630, yes, "back-5.jpg" },
    { "Image3", 6, 765, 5640, 390, 630, yes, "back-6.jpg" },
    { "Image3", 7, 765, 6420, 390, 630, yes, "back-7.jpg" },
    { "Image3", 8, 760,  380, 390, 585, yes, "back-8.jpg" },
    { "Image3", 9, 765, 7200, 390, 630, yes, "back-9.jpg" },
};

// Colour swatches; from the left the row reads 0, 2, 1, 3, 4, 5.
constexpr ButtonRow swatches[] = {
    { "Command4", 0, "",  9240, 7500, 315, 315, yes, 18, 0x00404040, default_font },
    { "Command4", 1, "",  9960, 7500, 315, 315, yes, 19, 0x000000C0, default_font },
    { "Command4", 2, "",  9600, 7500, 315, 315, yes, 20, 0x00004080, default_font },
    { "Command4", 3, "", 10320, 7500, 315, 315, yes, 21, 0x00C0C000, default_font },
    { "Command4", 4, "", 10680, 7500, 315, 315, yes, 22, 0x00FF0000, default_font },
    { "Command4", 5, "", 11040, 7500, 315, 315, yes, 23, 0x00008000, default_font },
};

// The two visible buttons share a top of 8160 and a size of 1400 by 675, one at left 10140 and one
// at 780. Both are `single`, so they are named without an index.
constexpr ButtonRow replay_exit[] = {
    { "Command1", single, "اعادة اللعبة", 10140, 8160, 1400, 675, yes,  0, 0x00808080, arial_bold_12 },
    { "Command3", single, "خروج",           780, 8160, 1400, 675, yes, 17, 0x00808080, arial_bold_12 },
};

// The ten pair-set options, one group; Option1 is selected at start.
constexpr OptionRow options[] = {
    { "Option1", "متطابقان في العدد (1)", 9120, 1080, 2400, 450, 1, true, 0x00004080, 0x00FFFFFF, arial_bold_12 },
    { "Option2", "متطابقان في العدد (2)", 9120, 1500, 2400, 450, 2, false, 0x00004080, 0x00FFFFFF, arial_bold_12 },
    { "Option3", "الرقم والشكل  (عربي1)", 9120, 1980, 2400, 450, 3, false, 0x00004080, 0x00FFFFFF, arial_bold_12 },
    { "Option4", "الرقم والشكل (عربي 2)", 9120, 2460, 2400, 450, 4, false, 0x00004080, 0x00FFFFFF, arial_bold_12 },
    { "Option5", "الرقم والشكل(انجليزي1)", 9120, 2940, 2400, 450, 5, false, 0x00004080, 0x00FFFFFF, arial_bold_12 },
    { "Option6", "الرقم والشكل (انجليزي2)", 9120, 3420, 2400, 450, 6, false, 0x00004080, 0x00FFFFFF, arial_bold_12 },
    { "Option7", "الرقم والكلمة (عربي)", 9120, 3900, 2400, 450, 7, false, 0x00004080, 0x00FFFFFF, arial_bold_12 },
    { "Option8", "الرقم عربي وانجليزي", 9120, 4380, 2400, 450, 8, false, 0x00004080, 0x00FFFFFF, arial_bold_12 },
    { "Option9", "الرقم والكلمة (انجليزي)", 9120, 4860, 2400, 450, 9, false, 0x00004080, 0x00FFFFFF, arial_bold_12 },
    { "Option10", "الكلمة عربي انجليزي", 9120, 5340, 2400, 450, 10, false, 0x00004080, 0x00FFFFFF, arial_bold_12 },
};

// The board; it starts with the wooden theme picture.
constexpr ImageRow board[] = {
    { "Image11", single, 555, 180, 11100, 8835, yes, "theme-0.jpg" },
};

// Hidden buttons, pressed by the handlers as procedures.
constexpr ButtonRow hidden_buttons[] = {
    { "Command2", single, "Command2",   12540, 2820, 975, 375, no, 13, 0x00F0F0F0, default_font },
    { "Command5", single, "مسح النجوم", 11820, 8580, 1035, 375, no, 24, 0x00F0F0F0, default_font },
    { "Command6", single, "وضع النجوم", 11820, 8160, 1035, 375, no, 25, 0x00F0F0F0, default_font },
    { "Command7", single, "Command7",   11760, 7680, 795, 375, no, 26, 0x00F0F0F0, default_font },
};

// Hidden labels: the tick label and the last-click ring with its empty marker.
constexpr LabelRow hidden_labels[] = {
    { "Label1", single, "0",  12060, 6840, 495, 315, no, 11 },
    { "Label2", single, "30", 12120, 6480, 435, 315, no, 12 },
    { "Label3", 0, empty_marker,    60, 2820, 495, 375, no, 14 },
    { "Label3", 1, empty_marker,    60, 3240, 495, 375, no, 15 },
    { "Label3", 2, empty_marker,    60, 3660, 495, 375, no, 16 },
};

// Timer rows give only a name and an interval, with no index or position. make_timer hides each
// timer and stores its interval, and defined() counts both rows as `single` members.
constexpr TimerRow timers[] = {
    { "Timer1", 400 },
    { "Timer2", 1000 },
};

// Hidden images: face holders, face banks, theme pictures and the star grid.
constexpr ImageRow hidden_images[] = {
    { "Image9",  single, 12060, 6000, 435, 495, no, "rose.gif" },
    { "Image10", single, 12000, 5580, 420, 435, no, "rose.gif" },
    { "Image2",  0, 13860, 180, 200, 405, no, "question.jpg" },
    { "Image2",  1, 13680, 180, 195, 405, no, "diamonds-1.jpg" },
    { "Image2",  2, 13500, 180, 195, 405, no, "diamonds-2.jpg" },
    { "Image2",  3, 13320, 180, 195, 405, no, "diamonds-3.jpg" },
    { "Image2",  4, 13080, 180, 195, 405, no, "diamonds-4.jpg" },
    { "Image2",  5, 12840, 180, 195, 405, no, "diamonds-5.jpg" },
    { "Image2",  6, 12660, 180, 195, 405, no, "diamonds-6.jpg" },
    { "Image2",  7, 12420, 180, 195, 405, no, "diamonds-7.jpg" },
    { "Image2",  8, 12180, 180, 195, 405, no, "diamonds-8.jpg" },
    { "Image2",  9, 11940, 180, 195, 405, no, "diamonds-9.jpg" },
    { "Image2", 10, 11700, 180, 195, 405, no, "diamonds-10.jpg" },
    { "Image2", 11, 13860, 600, 200, 405, no, "hearts-1.jpg" },
    { "Image2", 12, 13620, 600, 195, 405, no, "hearts-2.jpg" },
    { "Image2", 13, 13380, 600, 195, 405, no, "hearts-3.jpg" },
    { "Image2", 14, 13140, 660, 195, 405, no, "hearts-4.jpg" },
    { "Image2", 15, 12900, 660, 195, 405, no, "hearts-5.jpg" },
    { "Image2", 16, 12660, 660, 195, 405, no, "hearts-6.jpg" },
    { "Image2", 17, 12480, 660, 195, 405, no, "hearts-7.jpg" },
    { "Image2", 18, 12240, 660, 195, 405, no, "hearts-8.jpg" },
    { "Image2", 19, 12000, 660, 195, 405, no, "hearts-9.jpg" },
    { "Image2", 20, 11700, 660, 195, 405, no, "hearts-10.jpg" },
    { "Image4",  0, 13980, 1860, 195, 405, no, "balls-1.jpg" },
    { "Image4",  1, 13740, 1860, 195, 405, no, "stars-1.jpg" },
    { "Image4",  2, 13560, 1860, 195, 405, no, "stars-2.jpg" },
    { "Image4",  3, 13320, 1860, 195, 405, no, "stars-3.jpg" },
    { "Image4",  4, 13080, 1860, 195, 405, no, "stars-4.jpg" },
    { "Image4",  5, 12840, 1860, 195, 405, no, "stars-5.jpg" },
    { "Image4",  6, 12600, 1860, 195, 405, no, "stars-6.jpg" },
    { "Image4",  7, 12360, 1860, 195, 405, no, "stars-7.jpg" },
    { "Image4",  8, 12120, 1860, 195, 405, no, "stars-8.jpg" },
    { "Image4",  9, 11880, 1800, 195, 405, no, "stars-9.jpg" },
    { "Image4", 10, 11640, 1860, 195, 405, no, "stars-10.jpg" },
    { "Image4", 11, 13980, 2220, 195, 405, no, "balls-1.jpg" },
    { "Image4", 12, 13800, 2220, 195, 405, no, "balls-2.jpg" },
    { "Image4", 13, 13560, 2220, 195, 405, no, "balls-3.jpg" },
    { "Image4", 14, 13320, 2220, 195, 405, no, "balls-4.jpg" },
    { "Image4", 15, 13080, 2220, 195, 405, no, "balls-5.jpg" },
    { "Image4", 16, 12840, 2220, 195, 405, no, "balls-6.jpg" },
    { "Image4", 17, 12600, 2220, 195, 405, no, "balls-7.jpg" },
    { "Image4", 18, 12300, 2220, 195, 405, no, "balls-8.jpg" },
    { "Image4", 19, 12060, 2220, 195, 405, no, "balls-9.jpg" },
    { "Image4", 20, 11820, 2220, 195, 405, no, "balls-10.jpg" },
    { "Image5",  0, 13680, 3720, 315, 405, no, "western-1.jpg" },
    { "Image5",  1, 13680, 4200, 315, 405, no, "western-1.jpg" },
    { "Image5",  2, 13680, 4620, 315, 405, no, "western-2.jpg" },
    { "Image5",  3, 13680, 5040, 315, 405, no, "western-3.jpg" },
    { "Image5",  4, 13680, 5460, 315, 405, no, "western-4.jpg" },
    { "Image5",  5, 13680, 5880, 315, 405, no, "western-5.jpg" },
    { "Image5",  6, 13680, 6300, 315, 405, no, "western-6.jpg" },
    { "Image5",  7, 13680, 6660, 315, 405, no, "western-7.jpg" },
    { "Image5",  8, 13680, 7080, 315, 405, no, "western-8.jpg" },
    { "Image5",  9, 13680, 7440, 315, 405, no, "western-9.jpg" },
    { "Image5", 10, 13680, 7860, 315, 405, no, "western-10.jpg" },
    { "Image6",  0, 13320, 3720, 315, 405, no, "indic-1.jpg" },
    { "Image6",  1, 13320, 4200, 315, 405, no, "indic-1.jpg" },
    { "Image6",  2, 13320, 4620, 315, 405, no, "indic-2.jpg" },
    { "Image6",  3, 13320, 5040, 315, 405, no, "indic-3.jpg" },
    { "Image6",  4, 13320, 5460, 315, 405, no, "indic-4.jpg" },
    { "Image6",  5, 13320, 5880, 315, 405, no, "indic-5.jpg" },
    { "Image6",  6, 13320, 6300, 315, 405, no, "indic-6.jpg" },
    { "Image6",  7, 13320, 6720, 315, 405, no, "indic-7.jpg" },
    { "Image6",  8, 13320, 7080, 315, 405, no, "indic-8.jpg" },
    { "Image6",  9, 13320, 7440, 315, 405, no, "indic-9.jpg" },
    { "Image6", 10, 13320, 7860, 315, 405, no, "indic-10.jpg" },
    { "Image7",  0, 12960, 3780, 315, 405, no, "arabic-1.jpg" },
    { "Image7",  1, 12960, 4260, 315, 405, no, "arabic-1.jpg" },
    { "Image7",  2, 12960, 4680, 315, 405, no, "arabic-2.jpg" },
    { "Image7",  3, 12960, 5100, 315, 405, no, "arabic-3.jpg" },
    { "Image7",  4, 12960, 5520, 315, 405, no, "arabic-4.jpg" },
    { "Image7",  5, 12960, 5940, 315, 405, no, "arabic-5.jpg" },
    { "Image7",  6, 12960, 6300, 315, 405, no, "arabic-6.jpg" },
    { "Image7",  7, 12960, 6720, 315, 405, no, "arabic-7.jpg" },
    { "Image7",  8, 12960, 7140, 315, 405, no, "arabic-8.jpg" },
    { "Image7",  9, 12960, 7500, 315, 405, no, "arabic-9.jpg" },
    { "Image7", 10, 12960, 7860, 315, 405, no, "arabic-10.jpg" },
    { "Image8",  0, 12600, 3780, 315, 405, no, "english-1.jpg" },
    { "Image8",  1, 12600, 4200, 315, 405, no, "english-1.jpg" },
    { "Image8",  2, 12600, 4620, 315, 405, no, "english-2.jpg" },
    { "Image8",  3, 12600, 4980, 315, 405, no, "english-3.jpg" },
    { "Image8",  4, 12600, 5400, 315, 405, no, "english-4.jpg" },
    { "Image8",  5, 12600, 5820, 315, 405, no, "english-5.jpg" },
    { "Image8",  6, 12600, 6240, 315, 405, no, "english-6.jpg" },
    { "Image8",  7, 12600, 6660, 315, 405, no, "english-7.jpg" },
    { "Image8",  8, 12600, 7080, 315, 405, no, "english-8.jpg" },
    { "Image8",  9, 12600, 7440, 315, 405, no, "english-9.jpg" },
    { "Image8", 10, 12600, 7800, 315, 405, no, "english-10.jpg" },
    { "Image13", 0, 9060, 6120, 420, 615, no, "theme-0.jpg" },
    { "Image13", 1, 9900, 5940, 360, 615, no, "theme-1.jpg" },
    { "Image13", 2, 9480, 5940, 360, 615, no, "theme-2.jpg" },
    { "Image13", 3, 10200, 5940, 420, 615, no, "theme-3.jpg" },
    { "Image13", 4, 10620, 6000, 345, 615, no, "theme-4.jpg" },
    { "Image13", 5, 11040, 6180, 345, 615, no, "theme-5.jpg" },
    { "Image12",  0, 11700, 1140, 360, 360, no, "star.gif" },
    { "Image12",  1, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12",  2, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12",  3, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12",  4, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12",  5, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12",  6, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12",  7, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12",  8, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12",  9, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 10, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 11, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 12, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 13, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 14, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 15, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 16, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 17, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 18, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 19, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 20, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 21, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 22, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 23, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 24, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 25, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 26, 11940, 3720, 360, 360, no, "star.gif" },
    { "Image12", 27, 12000, 3660, 360, 360, no, "star.gif" },
    { "Image12", 28, 11880, 3720, 360, 360, no, "star.gif" },
    { "Image12", 29, 11940, 3660, 360, 360, no, "star.gif" },
};

// Topmost first; the engine draws from the bottom up, so earlier covers later.
constexpr DrawRun draw_runs[] = {
    { "Command7" }, { "Command6" }, { "Command5" }, { "Command4", 5, 0 }, { "Command3" }, { "Timer2" },
    { "Command2" }, { "Option10" }, { "Option9" }, { "Option8" }, { "Option7" }, { "Option6" },
    { "Option5" }, { "Option4" }, { "Option3" }, { "Option2" }, { "Option1" }, { "Command1" },
    { "Timer1" }, { "Image13", 5, 2 }, { "Image13", 0, 0 }, { "Image12", 29, 0 }, { "Image13", 1, 1 },
    { "Image10" }, { "Image9" }, { "Label3", 2, 0 }, { "Label2" }, { "Label1" }, { "Image8", 10, 0 },
    { "Image7", 10, 0 }, { "Image6", 10, 0 }, { "Image5", 10, 10 }, { "Image5", 8, 1 }, { "Image5", 9, 9 },
    { "Image5", 0, 0 }, { "Image4", 20, 0 }, { "Image3", 9, 0 }, { "Image2", 20, 3 }, { "Image1", 20, 20 },
    { "Image2", 2, 0 }, { "Image1", 19, 0 }, { "Image11" },
};

    // clang-format on

    // -- The tables agree with the control table, checked as the program is compiled.

    constexpr bool same(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

    // The ID column must read 1, 2, ... 35 down the table, so a row inserted or moved without
    // renumbering stops the build.
    consteval bool ids_run_from_one()
    {
        for (size_t at = 0; at < std::size(controls); ++at)
            if (controls[at].id != int(at) + 1) return false;
        return true;
    }

    // Compares each pair of rows once. check_against_table's final count depends on no name
    // appearing twice.
    consteval bool names_are_unique()
    {
        for (size_t a = 0; a < std::size(controls); ++a)
            for (size_t b = a + 1; b < std::size(controls); ++b)
                if (same(controls[a].name, controls[b].name)) return false;
        return true;
    }

    // Only rows with a handler are tested. Click fits any class except Label and Timer; Change
    // fits only a Label; Timer fits only a Timer; any other event fails. Load never appears in the
    // rows, because the window's own handler comes from MURVANE_GAME_WINDOW_LOAD.
    consteval bool events_fit_classes()
    {
        for (const ControlRow& row : controls) {
            if (!row.handler) continue;
            bool clickable
                = row.control_class != ControlClass::Label && row.control_class != ControlClass::Timer;
            bool fits = row.event == Event::Click ? clickable
                : row.event == Event::Change      ? row.control_class == ControlClass::Label
                : row.event == Event::Timer       ? row.control_class == ControlClass::Timer
                                                  : false;
            if (!fits) return false;
        }
        return true;
    }

    // How many rows of the design tables define member `index` of `name` as a control of `control_class`.
    template<typename Row>
    constexpr int defined(const Row* rows, size_t count, ControlClass control_class, ControlClass row_class,
        const char* name, int index)
    {
        // Counts rather than stopping at the first match, so a member defined twice gives 2 and
        // fails the check, just as a missing one gives 0.
        int found = 0;
        for (size_t at = 0; at < count; ++at) {
            int row_index = single;
            // Rows of a type with an index field use it. OptionRow and TimerRow have none, so each
            // of their rows counts as the `single` member of its name.
            if constexpr (requires { rows[at].index; }) row_index = rows[at].index;
            // A row counts only when its table's class is the class the control table gives, so an
            // image row for a control listed as a button adds nothing.
            if (same(rows[at].name, name) && row_index == index && control_class == row_class) ++found;
        }
        return found;
    }

    // Sums the count over all ten design tables, each paired with the class its rows are built as.
    // For Image1(4), only the cards table contributes, giving 1.
    consteval int times_defined(ControlClass control_class, const char* name, int index)
    {
        using enum ControlClass;
        auto in = [&](const auto& table, ControlClass table_class) {
            return defined(table, std::size(table), control_class, table_class, name, index);
        };
        return in(cards, Image) + in(chooser, Image) + in(board, Image) + in(hidden_images, Image)
            + in(swatches, CommandButton) + in(replay_exit, CommandButton) + in(hidden_buttons, CommandButton)
            + in(options, OptionButton) + in(hidden_labels, Label) + in(timers, Timer);
    }

    // A run whose from is `single` covers only the `single` member; any other run covers from down
    // to to, inclusive. Image13 is split into runs 5 to 2, then 0, then 1, and Image5 into 10, 8
    // to 1, 9 and 0. Each index still falls in exactly one run, so each is counted once.
    consteval int times_drawn(const char* name, int index)
    {
        int found = 0;
        for (const DrawRun& run : draw_runs) {
            if (!same(run.name, name)) continue;
            if (run.from == single ? index == single : index <= run.from && index >= run.to) ++found;
        }
        return found;
    }

    // Rows across all ten tables: 21 cards, 10 backs, 1 board, 124 hidden images, 6 swatches, 2
    // replay and exit buttons, 4 hidden buttons, 10 options, 5 labels and 2 timers, which is 185
    // in all.
    consteval size_t design_rows()
    {
        return std::size(cards) + std::size(chooser) + std::size(board) + std::size(hidden_images)
            + std::size(swatches) + std::size(replay_exit) + std::size(hidden_buttons) + std::size(options)
            + std::size(hidden_labels) + std::size(timers);
    }

    // Each member of the control named `name`, of its class, defined once and drawn once.
    consteval bool members_defined_and_drawn_once(const char* name)
    {
        // Finds the control's row by name; for a single control the inner loop runs once, with
        // index `single`.
        for (const ControlRow& row : controls) {
            if (!same(row.name, name)) continue;
            for (int index = row.first; index <= row.last; ++index)
                if (times_defined(row.control_class, row.name, index) != 1
                    || times_drawn(row.name, index) != 1)
                    return false;
            // Names are unique, so the first matching row is the only one.
            return true;
        }
        // Reached only for a name the table does not hold.
        return false;
    }

    // Each row adds last - first + 1 members, and a single row has both equal to `single`, so it
    // adds 1. The array rows give 162 and the 23 single controls give 23, for 185.
    consteval size_t table_members()
    {
        size_t members = 0;
        for (const ControlRow& row : controls) members += size_t(row.last - row.first + 1);
        return members;
    }

    // Each failing assert stops compilation with a message naming the rule that broke.
    static_assert(std::size(controls) == 35, "the window has 35 named controls");
    static_assert(ids_run_from_one(), "control IDs run 1, 2, 3 ... in table order");
    static_assert(names_are_unique(), "each control name appears once in the control table");
    static_assert(events_fit_classes(),
        "Click belongs to images, buttons and options; Change to labels; Timer to timers");
// Expands into one static_assert per control-table row, so a failure names the control whose
// members are missing, doubled or not drawn.
#define MURVANE_CHECK_MEMBERS(id, name, control_class, members, handler)                                     \
    static_assert(members_defined_and_drawn_once(#name),                                                     \
        #name ": each member "                                                                               \
              "needs one design row of its class and one place in the drawing order");
    MURVANE_GAME_WINDOW_CONTROLS(MURVANE_CHECK_MEMBERS)
#undef MURVANE_CHECK_MEMBERS
    static_assert(
        design_rows() == table_members(), "a design row names a control or member the control table lacks");
    // With every table member defined exactly once, the design rows are at least as many as the
    // members, so equal totals leave no row for a control or index outside the table. Drawing runs
    // are checked here only for table members; Builder::make's VERIFY covers the rest when the
    // window is built.
    static_assert(table_members() == 185, "the window has 185 control instances");

} // namespace

// The window itself: its name, caption, client size in twips, and the files for its background and
// icon. build gives both pictures this name as their carrier.
const WindowProperties window_properties {
    .name = "GameWindow",
    .caption = "Murvane  أ/ Orvessin",
    .client_width = 14310,
    .client_height = 9105,
    .background = "background.gif",
    .icon = "icon.ico",
};

// Stringizes the handler's name through two macro levels, so the paste happens before #. on(Load,
// Form_Load) becomes MURVANE_NAME_on(Load, Form_Load), then Form_Load, then "Form_Load".
#define MURVANE_LOAD_HANDLER(handler) MURVANE_STRING(MURVANE_PASTE(MURVANE_NAME_, handler))
// Expanded once from the load row, so the value is "Form_Load", which build passes to wire_load.
const char* const load_handler = MURVANE_GAME_WINDOW_LOAD(MURVANE_LOAD_HANDLER);

// The arrays sit in an unnamed namespace, and these spans are how other files reach them. The
// arrays have static storage duration, so they outlive every use, which the Builder's makers rely
// on when they keep references to rows.
const std::span<const ControlRow> control_table = controls;
const std::span<const ImageRow> card_table = cards;
const std::span<const ImageRow> chooser_table = chooser;
const std::span<const ButtonRow> swatch_table = swatches;
const std::span<const ButtonRow> replay_exit_table = replay_exit;
const std::span<const OptionRow> option_table = options;
const std::span<const ImageRow> board_table = board;
const std::span<const ButtonRow> hidden_button_table = hidden_buttons;
const std::span<const LabelRow> hidden_label_table = hidden_labels;
const std::span<const TimerRow> timer_table = timers;
const std::span<const ImageRow> hidden_image_table = hidden_images;
// The runs exactly as written in draw_runs, topmost first; build adds controls in this order.
const std::span<const DrawRun> drawing_order = draw_runs;

} // namespace window
