// SPDX-License-Identifier: GPL-3.0-or-later
// The game's C functions for the page (murvane_web.cpp): the page starts the
// window, sends it the pointer, keys and time, and reads back what to draw.
#pragma once

extern "C" {

int murvane_start();
void murvane_press_at(double x, double y);
void murvane_drag_to(double x, double y);
void murvane_release_at(double x, double y);
void murvane_cancel_press();
int murvane_clickable_at(double x, double y);
int murvane_key(const char* name);
void murvane_advance(double milliseconds);
int murvane_take_change();
const char* murvane_take_sounds();
const char* murvane_sound_files();
const char* murvane_frame();

} // extern "C"
