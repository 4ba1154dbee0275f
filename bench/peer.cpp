// SPDX-License-Identifier: GPL-3.0-or-later
// The game against the peer a teacher would pick instead, under an X server
// (Xvfb): time from process start to its first visible window, and its peak
// resident size once it has settled. The two run in turn, RUNS times each.
//
//   peer RUNS GAME -- PEER [ARGS...]
//
// The first visible window is the first top-level window mapped on the screen
// whose _NET_WM_PID is the process's (or one of its descendants'), at least
// 100 x 100; the server reports each map at once (SubstructureNotify on the root),
// so nothing is polled. The peak resident size is VmHWM from /proc/PID/status,
// read once it has not grown for two seconds (at most 30 s after the window), just
// before the process is ended.
#include "measure.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using bench::median;
using bench::monotonic_ns;

namespace {

long hwm_kb(pid_t pid)
{
    std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* status = std::fopen(path.c_str(), "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}

pid_t parent_of(pid_t pid)
{
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* stat = std::fopen(path.c_str(), "r");
    if (!stat) return 0;
    char text[1024] = {};
    size_t got = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[got] = 0;
    const char* after_name = std::strrchr(text, ')');
    int ppid = 0;
    if (after_name) std::sscanf(after_name + 1, " %*c %d", &ppid);
    return ppid;
}

bool descends_from(pid_t pid, pid_t ancestor)
{
    for (int depth = 0; pid > 1 && depth < 16; ++depth, pid = parent_of(pid))
        if (pid == ancestor) return true;
    return false;
}

long window_pid(Display* display, Window window)
{
    Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long items, left;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(
            display, window, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left, &data)
            == Success
        && data && items == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

int ignore_x_errors(Display*, XErrorEvent*) { return 0; } // a window may vanish while we look

struct Result {
    double visible_ms = -1;
    double hwm_mb = -1;
};

Result run(Display* display, const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (auto& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Its own process group, so that it and anything it starts end together.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    Result result;
    XSync(display, True); // forget maps from before
    pid_t pid;
    int64_t start = monotonic_ns();
    int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(error));
        return result;
    }

    // Waits for the first mapped window of the process, for at most a minute.
    pollfd x_connection { ConnectionNumber(display), POLLIN, 0 };
    while (result.visible_ms < 0 && monotonic_ns() - start < 60'000'000'000) {
        while (XPending(display) && result.visible_ms < 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) continue;
            int64_t mapped = monotonic_ns();
            XWindowAttributes attributes {};
            if (!XGetWindowAttributes(display, event.xmap.window, &attributes)) continue;
            long owner = window_pid(display, event.xmap.window);
            if (attributes.width >= 100 && attributes.height >= 100 && owner > 0
                && descends_from(pid_t(owner), pid))
                result.visible_ms = (mapped - start) / 1e6;
        }
        if (result.visible_ms < 0) poll(&x_connection, 1, 100);
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before showing a window\n", argv[0]);
            return result;
        }
    }
    if (result.visible_ms < 0) std::fprintf(stderr, "%s showed no window within a minute\n", argv[0]);

    // Lets it settle: VmHWM unchanged for 2 s, at most 30 s.
    long peak = hwm_kb(pid);
    int64_t settled_since = monotonic_ns(), waited_from = settled_since;
    while (monotonic_ns() - settled_since < 2'000'000'000 && monotonic_ns() - waited_from < 30'000'000'000) {
        usleep(100'000);
        long now = hwm_kb(pid);
        if (now != peak) {
            peak = now;
            settled_since = monotonic_ns();
        }
    }
    result.hwm_mb = peak / 1024.0;

    kill(-pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) return result;
        usleep(100'000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> game, peer;
    bool after_separator = false;
    for (int i = 2; i < argc; ++i) {
        if (!after_separator && std::strcmp(argv[i], "--") == 0)
            after_separator = true;
        else
            (after_separator ? peer : game).push_back(argv[i]);
    }
    if (argc < 5 || game.empty() || peer.empty()) {
        std::fprintf(stderr, "usage: peer RUNS GAME [ARGS...] -- PEER [ARGS...]\n");
        return 2;
    }
    int runs = std::max(1, std::atoi(argv[1]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "peer: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::vector<double> game_ms, peer_ms, game_mb, peer_mb;
    for (int round = 0; round < runs + 1; ++round) { // the first round warms the caches
        for (int turn = 0; turn < 2; ++turn) {
            bool game_turn = turn == 0;
            Result result = run(display, game_turn ? game : peer);
            if (result.visible_ms < 0) return 1;
            if (round == 0) continue;
            (game_turn ? game_ms : peer_ms).push_back(result.visible_ms);
            (game_turn ? game_mb : peer_mb).push_back(result.hwm_mb);
            std::fprintf(stderr, "  run %d %s: %.1f ms, %.1f MB\n", round, game_turn ? "game" : "peer",
                result.visible_ms, result.hwm_mb);
        }
    }
    double speed = median(peer_ms) / median(game_ms), size = median(peer_mb) / median(game_mb);
    std::printf(
        "against the peer under X (%s), median of %d runs each (in turn):\n", DisplayString(display), runs);
    std::printf("  %-30s game %8.1f ms  peer %8.1f ms  peer/game %6.1f  goal >= 17  %s\n",
        "start to first visible window", median(game_ms), median(peer_ms), speed,
        speed >= 17 ? "MET" : "NOT MET");
    std::printf("  %-30s game %8.1f MB  peer %8.1f MB  peer/game %6.1f  goal >= 6.5 %s\n",
        "peak resident size", median(game_mb), median(peer_mb), size, size >= 6.5 ? "MET" : "NOT MET");
    XCloseDisplay(display);
    return 0;
}
