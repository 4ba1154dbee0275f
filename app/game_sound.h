// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound on the desktop: the cues of the board played through the
// sound player, M and the speaker button to turn sound off and on (said briefly on
// the window), --mute to start quiet, and the choice kept for the next start.
#pragma once

#include <app/sound_button.h>
#include <app/sound_player.h>
#include <window/sound_cues.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace engine {
class FormView;
}

namespace app {

// The one file the game keeps between starts: murvane/murvane.ini in the user's
// configuration folder, $XDG_CONFIG_HOME or else $HOME/.config; none when neither
// is an absolute path (no home: the choice is not kept).
std::optional<QString> settings_file();

class GameSound final : public QObject {
public:
    // Listens to the window's moments of play at once; the player itself starts
    // only after the window's first frame, so that sound costs the start nothing.
    // Quiet when `start_muted` (--mute) or when M left it so at the previous start.
    GameSound(engine::FormView&, window::PlayMoments&, bool start_muted);
    // Takes its button off the window.
    ~GameSound() override;
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    bool muted() const { return m_muted; }
    void set_muted(bool);
    // What M and the sound button do: sound off or on, said briefly on the window
    // and kept for the next start.
    void toggle();
    // The speaker in the window's corner, for a test.
    SoundButton* button() const { return m_button; }

    // Whether the sound was left off at the previous start (M's choice).
    static bool remembered_muted();
    // Keeps M's choice in settings_file() for the next start, when that file can
    // be written without replacing anything but a regular file; else, silently,
    // nowhere.
    static void remember_muted(bool muted);

protected:
    bool eventFilter(QObject*, QEvent*) override;

private:
    void play(const std::vector<window::Cue>&);
    void start_player();

    engine::FormView& m_view;
    QPointer<SoundButton> m_button; // owned by the view, which may go first
    window::SoundCues m_cues;
    SoundPlayer m_player;
    bool m_muted;
    bool m_player_started = false;
};

} // namespace app
