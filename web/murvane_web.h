// SPDX-License-Identifier: GPL-3.0-or-later
// The game's C functions for the page (murvane_web.cpp): the page starts the
// window, sends it the pointer, keys and time, and reads back what to draw.
#pragma once

// Until murvane_start has run, every function does nothing and answers 0 or an
// empty string. murvane_key reads at most 17 bytes of the name: a longer one is
// no key's and is refused (the page's wrapper, web/core_api.js, refuses it before
// it reaches the stack). murvane_advance moves the clock by at most a second a
// call and ignores a time that is not a number, not finite or not above zero;
// the parts of a millisecond carry over to the next call. murvane_take_change is
// true once after any change, and once when the window ends.

extern "C" {

int murvane_start();
void murvane_press_at(double x, double y);
void murvane_drag_to(double x, double y);
void murvane_release_at(double x, double y);
void murvane_cancel_press();
int murvane_clickable_at(double x, double y);
int murvane_key(const char* name);
void murvane_advance(double milliseconds);
// The time murvane_advance must move the clock by for the next timer tick to run,
// in milliseconds (parts of one included), or -1 when none will: before the start,
// once the window has ended, or while no timer runs.
double murvane_next_deadline();
// The same for the next tick that can change what the window shows or says, or -1
// when none will before the person acts: the page sleeps until then, and the ticks
// it sleeps through (the one-second tick that only counts) run when it next calls
// murvane_advance.
double murvane_next_wake();
int murvane_take_change();
// The cues asked for since the last call, one a line, in order: "say ar-4.wav" for
// a number said, which cuts the number still speaking, "effect chime.wav" for a
// sound that plays at once over whatever sounds.
const char* murvane_take_sounds();
// The moments of play since the last call, one JSON object a line, in the order the
// player saw them: "card" (a card shown) and "pair" (a pair shown) with the card,
// its number and language ("ar" or "en"), "gone" with pairsLeft, "deal", "star"
// with set, star (its place, 1 to 3) and stars (how many the set shows), "round".
const char* murvane_take_moments();
// 1 when either of the two above has something to give.
int murvane_pending();
const char* murvane_sound_files();
const char* murvane_frame();
// For a screen reader, in the language of a browser's language tag ("ar", "ar-EG":
// Arabic; anything else English), at most 35 bytes read: what it finds on the
// window as JSON, and what it says of play since last asked; the sound turned off
// or on, said with what comes next; a shown control clicked or given the keyboard
// by its member name ("Image1(4)"), at most 16 bytes read, 1 when it was.
const char* murvane_accessible(const char* language);
const char* murvane_take_said(const char* language);
void murvane_say_sound(int on);
int murvane_click(const char* member);
int murvane_focus_on(const char* member);

} // extern "C"
