// SPDX-License-Identifier: GPL-3.0-or-later
// GameWindow's control table: every named control in ID order, with its class, its
// members and the handler its event runs. It is the one place a control or a
// handler is named: the rows of the definition (definition.h), the accessors of
// GameWindowControls, and GameWindow's handler declarations and wiring are all
// expanded from it, and the design tables are checked against it when the window
// is built.
//
// A row reads: ID, control, class, members, event → handler, where members is
// `single` or `array(first, last)` and the last column `on(Event, Handler)` or
// `no_handler`. A row's macro X is supplied by whoever expands the table.
#pragma once

// clang-format off
#define MURVANE_GAME_WINDOW_CONTROLS(X)                                       \
    X( 1, Command7, CommandButton, single,       on(Click, Command7_Click))   \
    X( 2, Command6, CommandButton, single,       on(Click, Command6_Click))   \
    X( 3, Command5, CommandButton, single,       on(Click, Command5_Click))   \
    X( 4, Command4, CommandButton, array(0, 5),  on(Click, Command4_Click))   \
    X( 5, Command3, CommandButton, single,       on(Click, Command3_Click))   \
    X( 6, Timer2,   Timer,         single,       on(Timer, Timer2_Timer))     \
    X( 7, Command2, CommandButton, single,       on(Click, Command2_Click))   \
    X( 8, Option10, OptionButton,  single,       on(Click, Option10_Click))   \
    X( 9, Option9,  OptionButton,  single,       on(Click, Option9_Click))    \
    X(10, Option8,  OptionButton,  single,       on(Click, Option8_Click))    \
    X(11, Option7,  OptionButton,  single,       on(Click, Option7_Click))    \
    X(12, Option6,  OptionButton,  single,       on(Click, Option6_Click))    \
    X(13, Option5,  OptionButton,  single,       on(Click, Option5_Click))    \
    X(14, Option4,  OptionButton,  single,       on(Click, Option4_Click))    \
    X(15, Option3,  OptionButton,  single,       on(Click, Option3_Click))    \
    X(16, Option2,  OptionButton,  single,       on(Click, Option2_Click))    \
    X(17, Option1,  OptionButton,  single,       on(Click, Option1_Click))    \
    X(18, Command1, CommandButton, single,       on(Click, Command1_Click))   \
    X(19, Timer1,   Timer,         single,       on(Timer, Timer1_Timer))     \
    X(20, Image13,  Image,         array(0, 5),  no_handler)                  \
    X(21, Image12,  Image,         array(0, 29), no_handler)                  \
    X(22, Image10,  Image,         single,       no_handler)                  \
    X(23, Image9,   Image,         single,       no_handler)                  \
    X(24, Label3,   Label,         array(0, 2),  no_handler)                  \
    X(25, Label2,   Label,         single,       on(Change, Label2_Change))   \
    X(26, Label1,   Label,         single,       no_handler)                  \
    X(27, Image8,   Image,         array(0, 10), no_handler)                  \
    X(28, Image7,   Image,         array(0, 10), no_handler)                  \
    X(29, Image6,   Image,         array(0, 10), no_handler)                  \
    X(30, Image5,   Image,         array(0, 10), no_handler)                  \
    X(31, Image4,   Image,         array(0, 20), no_handler)                  \
    X(32, Image3,   Image,         array(0, 9),  on(Click, Image3_Click))     \
    X(33, Image2,   Image,         array(0, 20), no_handler)                  \
    X(34, Image1,   Image,         array(0, 20), on(Click, Image1_Click))     \
    X(35, Image11,  Image,         single,       no_handler)

// The window's own event: Load runs this handler once, before the window shows.
#define MURVANE_GAME_WINDOW_LOAD(X) X(on(Load, Form_Load))
// clang-format on

// Helpers for expanding a row's columns. A column's first word is pasted onto a
// prefix, so `array(0, 5)` becomes `PREFIX_array(0, 5)` and `on(Click, X)`
// becomes `PREFIX_on(Click, X)`.
#define MURVANE_PASTE(prefix, column) prefix##column
// MURVANE_PASTE(MURVANE_WHEN_, handler)(TEXT) keeps TEXT for a row with a handler
// and drops it for a row without; MURVANE_PASTE(MURVANE_NAME_, handler) is the
// handler's name.
#define MURVANE_WHEN_on(event, handler) MURVANE_KEEP
#define MURVANE_WHEN_no_handler MURVANE_DROP
#define MURVANE_KEEP(...) __VA_ARGS__
#define MURVANE_DROP(...)
#define MURVANE_NAME_on(event, handler) handler
#define MURVANE_NAME_no_handler
#define MURVANE_STRING(text) MURVANE_STRING_OF(text)
#define MURVANE_STRING_OF(text) #text
