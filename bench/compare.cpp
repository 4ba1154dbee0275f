// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the game's start-up program and the bare window's side by side and prints
// medians and ratios against the goals.
//
//   compare startup GAME BARE [RUNS]   time from process start to the first painted
//                                      frame, and the peak resident size (VmHWM) then;
//                                      the two programs run in turn, RUNS times each
//   compare idle GAME BARE [SECONDS]   both programs at once, left untouched for SECONDS
//                                      after their first frame: CPU time and paint events
//
// The platform is whatever the environment gives Qt (QT_QPA_PLATFORM, DISPLAY).
#include "measure.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using bench::median;
using bench::monotonic_ns;

namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;
};

// Starts `program` with `args`, its standard output on a pipe.
Child spawn(const std::string& program, const std::vector<std::string>& args)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    std::vector<char*> argv { const_cast<char*>(program.c_str()) };
    for (auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Child child;
    int error = posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (error != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(error));
        std::exit(1);
    }
    child.out = pipe_fds[0];
    return child;
}

// Reads the child's output to its end and waits for it; "key=value" pairs.
std::map<std::string, double> finish(const Child& child)
{
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(child.out, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) text.append(buffer, size_t(got));
    close(child.out);
    int status = 0;
    rusage usage {};
    wait4(child.pid, &status, 0, &usage);
    std::map<std::string, double> values;
    size_t at = 0;
    while ((at = text.find('=', at)) != std::string::npos) {
        size_t start = text.find_last_of(" \n", at);
        start = start == std::string::npos ? 0 : start + 1;
        values[text.substr(start, at - start)] = std::strtod(text.c_str() + at + 1, nullptr);
        ++at;
    }
    values["maxrss_kb"] = double(usage.ru_maxrss);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) values["failed"] = 1;
    return values;
}

// The platform's name, without its options (offscreen:configfile=...).
const char* platform()
{
    static std::string name;
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    name = qpa && *qpa ? std::string(qpa).substr(0, std::string(qpa).find(':')) : "xcb";
    return name.c_str();
}

void print_ratio(const char* what, const char* unit, double game, double bare, double goal)
{
    double ratio = bare > 0 ? game / bare : 0;
    std::printf("  %-34s game %8.1f %s  bare %8.1f %s  ratio %5.2f  goal <= %.1f  %s\n", what, game, unit,
        bare, unit, ratio, goal, ratio <= goal ? "MET" : "NOT MET");
}

int startup(const std::string& game, const std::string& bare, int runs)
{
    const int warmup = 2; // fills the caches of fonts and libraries; not counted
    std::vector<double> game_ms, bare_ms, game_kb, bare_kb;
    for (int round = 0; round < warmup + runs; ++round) {
        // Interleaved, and which goes first alternates, so that neither gains from the
        // other's leftovers in the caches or from the machine's load drifting.
        for (int turn = 0; turn < 2; ++turn) {
            bool game_turn = (turn == 0) == (round % 2 == 0);
            int64_t start = monotonic_ns();
            auto values = finish(spawn(game_turn ? game : bare, { "--first-frame" }));
            if (values.count("failed") || !values.count("frame_ns")) {
                std::fprintf(
                    stderr, "%s did not report its first frame\n", (game_turn ? game : bare).c_str());
                return 1;
            }
            if (round < warmup) continue;
            double ms = (values["frame_ns"] - double(start)) / 1e6;
            (game_turn ? game_ms : bare_ms).push_back(ms);
            (game_turn ? game_kb : bare_kb).push_back(values["hwm_kb"]);
        }
    }
    std::printf("start-up on the %s platform, median of %d runs each (game and bare window in turn):\n",
        platform(), runs);
    // Under X the server's own work is the same for both windows, so the goal is closer.
    bool offscreen = std::strncmp(platform(), "offscreen", 9) == 0;
    print_ratio(
        "process start to first frame", "ms", median(game_ms), median(bare_ms), offscreen ? 1.2 : 1.1);
    print_ratio(
        "peak resident size at first frame", "MB", median(game_kb) / 1024, median(bare_kb) / 1024, 1.2);
    auto spread = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::to_string(v.front()).substr(0, 6) + ".." + std::to_string(v.back()).substr(0, 6);
    };
    std::printf(
        "  (start-up range: game %s ms, bare %s ms)\n", spread(game_ms).c_str(), spread(bare_ms).c_str());
    return 0;
}

int idle(const std::string& game, const std::string& bare, double seconds)
{
    std::string span = std::to_string(seconds);
    Child game_child = spawn(game, { "--idle", span });
    Child bare_child = spawn(bare, { "--idle", span });
    auto g = finish(game_child);
    auto b = finish(bare_child);
    if (g.count("failed") || b.count("failed") || !g.count("idle_paints") || !b.count("idle_paints")) {
        std::fprintf(stderr, "an idle run did not report\n");
        return 1;
    }
    std::printf("idle on the %s platform: %.0f s untouched after the first frame (both at once):\n",
        platform(), seconds);
    std::printf("  %-34s game %8.1f ms  bare %8.1f ms  (%.3f%% and %.3f%% of one core)\n", "CPU time used",
        g["idle_cpu_ms"], b["idle_cpu_ms"], g["idle_cpu_ms"] / (seconds * 10),
        b["idle_cpu_ms"] / (seconds * 10));
    std::printf("  %-34s game %8.0f     bare %8.0f     goal 0  %s\n", "paint events", g["idle_paints"],
        b["idle_paints"], g["idle_paints"] == 0 ? "MET" : "NOT MET");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    if (argc >= 4 && std::strcmp(argv[1], "startup") == 0)
        return startup(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 15);
    if (argc >= 4 && std::strcmp(argv[1], "idle") == 0)
        return idle(argv[2], argv[3], argc > 4 ? std::atof(argv[4]) : 60);
    std::fprintf(stderr, "usage: compare startup GAME BARE [RUNS] | compare idle GAME BARE [SECONDS]\n");
    return 2;
}
