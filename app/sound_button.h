// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker in the window's empty top-right corner: turns sound off and on as M
// does, and shows which it is (waves when on, crossed out when off).
#pragma once

#include <QAbstractButton>
#include <QRect>

namespace app {

// Where the button sits, in pixels of the window's client area at its design size:
// on the green ground right of the wooden frame, at the top. The page puts its
// own button on the same box (soundCorner in web/murvane.js).
inline constexpr QRect sound_corner { 874, 14, 64, 64 };

// A toggle button, checked while sound is on. A click (press and release on it),
// or assistive technology's toggle, changes it and says so through toggled(); the
// owner shows what is the case with show_sound_on(). Assistive technology finds it
// as "Sound / الصوت", checked while sound is on, its key M.
class SoundButton final : public QAbstractButton {
public:
    explicit SoundButton(QWidget* parent = nullptr);

    void show_sound_on(bool on) { setChecked(on); }

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace app
