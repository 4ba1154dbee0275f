// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario driver: runs GameWindow headless on a virtual clock, one command a
// line: click, click-at, key, wait, print, set, shot, save and sounds. Words are separated
// by any run of blanks (spaces and tabs); blanks at either end of a line, a CR
// before its LF and a UTF-8 byte-order mark at the start of the script are ignored.
#pragma once

#include <app/property_text.h>
#include <engine/clock.h>
#include <game/game_window.h>
#include <window/sound_cues.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A line the driver cannot carry out: it names nothing that exists, or is malformed.
// Its message shows a NUL byte of the line as \0.
struct ScriptError : std::runtime_error {
    explicit ScriptError(std::string_view message)
        : std::runtime_error(app::without_nul(message))
    {
    }
};

// What only a front end that can draw offers: `shot` renders the window to a PNG
// file, `save` writes a picture's file. Either may be missing (a core-only build);
// the command is then a script error. Each throws ScriptError when it cannot write.
struct PictureOutput {
    std::function<void(const engine::Form&, const std::string& file)> shot;
    std::function<void(const engine::Picture&, const std::string& file)> save;
};

class ScriptDriver {
public:
    ScriptDriver(std::ostream& out, std::ostream& err, PictureOutput pictures = {});

    // The longest a single wait may be, one year: longer is a script error, so that
    // no script sets the clock running for centuries.
    static constexpr long long longest_wait = 365LL * 24 * 60 * 60 * 1000;
    // The most timer ticks a single wait may raise: every tick runs its handler, so
    // a short interval makes even a wait within the year hours of work.
    static constexpr uint64_t most_ticks = 10'000'000;
    // The longest line a script may hold, in bytes (its end of line not counted): a
    // longer one is a script error, so that an endless line (a device such as
    // /dev/zero for a script) is never read into memory.
    static constexpr size_t longest_line = 16 << 20;

    // Runs every line of `script`; returns the exit status: 0 when the script ran
    // through or the window unloaded, 1 on a run-time error, 2 on a script error
    // (a script that cannot be read to its end included). It stops early, with 0,
    // once the output stream has failed, whose owner reports it.
    int run(std::istream& script);

private:
    // True once the script is over: the window failed (status 1, its report on the
    // error stream) or unloaded (status 0, "unloaded" printed). False while further
    // commands may run.
    bool finished_with(int& status);
    // `line` has no blanks at either end and is not empty.
    void execute(std::string_view line);

    void click(const std::string& target);
    void click_at(const std::string& x, const std::string& y);
    void key(const std::string& name);
    void wait(const std::string& milliseconds);
    void print(const std::string& target);
    void set(const std::string& target, const std::string& value);
    void shot(const std::string& file);
    void save(const std::string& target, const std::string& file);
    // Prints the sound cues asked for since the previous `sounds`, one a line.
    void sounds();

    // The picture a member name such as Image3(2) stands for, for `set ... .Picture`.
    engine::PictureHandle picture_of(std::string_view member) const;

    std::ostream& m_out;
    std::ostream& m_err;
    PictureOutput m_pictures;
    game::GameWindow m_window;
    engine::VirtualClock m_clock { m_window };
    std::vector<window::Cue> m_cues_heard;
    window::SoundCues m_sound_cues { m_window.moments, [this](const std::vector<window::Cue>& cues) {
                                        m_cues_heard.insert(m_cues_heard.end(), cues.begin(), cues.end());
                                    } };
};
