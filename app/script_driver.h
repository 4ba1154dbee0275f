// The scenario driver: runs GameWindow headless on a virtual clock, one command a
// line: click, click-at, key, wait, print, set, shot and save.
#pragma once

#include "clock.h"
#include "game_window.h"

#include <iosfwd>
#include <stdexcept>
#include <string>

// A line the driver cannot carry out: it names nothing that exists, or is malformed.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptDriver {
public:
    ScriptDriver(std::ostream& out, std::ostream& err);

    // Runs every line of `script`; returns the exit status: 0 when the script ran
    // through or the window unloaded, 1 on a run-time error, 2 on a script error.
    int run(std::istream& script);

private:
    // Returns true while further commands may run.
    bool finished_with(int& status);
    void execute(const std::string& line);

    void click(const std::string& target);
    void click_at(const std::string& x, const std::string& y);
    void key(const std::string& name);
    void wait(const std::string& milliseconds);
    void print(const std::string& target);
    void set(const std::string& target, const std::string& value);
    void shot(const std::string& file);
    void save(const std::string& target, const std::string& file);

    std::ostream& m_out;
    std::ostream& m_err;
    game::GameWindow m_window;
    engine::VirtualClock m_clock { m_window };
};
