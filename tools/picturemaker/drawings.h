// SPDX-License-Identifier: GPL-3.0-or-later
// The families of pictures the window carries, each drawn by its own file.
#pragma once

#include "writers.h"

#include <QImage>

#include <vector>

namespace pm {

// backs.cpp: the ten card backs of the chooser, k = 0..9.
QImage draw_back(int k);

// faces.cpp: the card faces. Every face showing the number m (1..10) wears the
// frame and ground of m, whatever its bank, so the two cards of a pair match.
enum class Bank { Diamonds, Hearts, Stars, Balls, Western, Indic, Arabic, English };
QImage draw_face(Bank bank, int m);
constexpr int face_width = 115; // 115 x 148 has the proportions of a card on the board (93 x 120)
constexpr int face_height = 148;

// themes.cpp: the six board pictures, i = 0..5.
QImage draw_theme(int i);

// window_pictures.cpp: the window's own pictures and the odd ones out.
IndexedImage draw_background(); // 960 x 720, at most 79 colours
std::vector<QImage> draw_icon(); // 32 x 32 and 16 x 16
QImage draw_rose_holder(); // 100 x 105, transparent ground
QImage draw_gold_star(); // 16 x 15, transparent ground
QImage draw_question(); // 254 x 254

// app_icon.cpp: the application icon desktops show, the window icon's pen drawn
// smooth at `size` x `size` pixels (16 or more), on a transparent ground.
QImage draw_app_icon(int size);
constexpr int app_icon_sizes[] = { 16, 22, 24, 32, 48, 64, 128, 256 }; // the hicolor sizes desktops ask for
constexpr int web_icon_sizes[] = { 192, 512 }; // the sizes a web app manifest needs to install the page

} // namespace pm
