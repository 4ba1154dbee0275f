// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up and idle programs share: a watch on a widget's paint events,
// the monotonic clock, the process's peak resident size and CPU time.
#pragma once

#include "measure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <sys/resource.h>

namespace bench {

// A field of /proc/self/status in kB (VmHWM: peak resident size; VmRSS: current).
inline long status_kb(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kb = std::strtol(line + length + 1, nullptr, 10);
    std::fclose(status);
    return kb;
}

// User plus system CPU time of the whole process so far.
inline double cpu_ms()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Counts the paint events a widget receives and runs a call once, after the
// first one has been painted and flushed: the event loop takes a queued call only
// when the paint that raised it, and the flush to the window, are done.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget& widget)
        : QObject(&widget)
    {
        widget.installEventFilter(this);
    }

    // Paint events received so far, the first frame's included.
    int paints() const { return m_paints; }
    void on_first_frame(std::function<void()> first_frame) { m_first_frame = std::move(first_frame); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_paints++ == 0)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_first_frame) m_first_frame();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> m_first_frame;
    int m_paints = 0;
};

// What a start-up program does once its first frame is on screen, by its mode:
//   --first-frame         prints the time of the frame and the peak resident size, and quits;
//   --idle SECONDS        leaves the window untouched for SECONDS, then prints the CPU time
//                         used and the paint events received in that time, and quits.
struct Mode {
    bool idle = false;
    double idle_seconds = 0;
};

// Reads the mode from the arguments and leaves only the program's name for Qt.
inline Mode take_mode(int& argc, char** argv)
{
    Mode mode;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc) {
            mode.idle = true;
            mode.idle_seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--first-frame") != 0) {
            std::fprintf(stderr, "usage: %s [--first-frame | --idle SECONDS]\n", argv[0]);
            std::exit(2);
        }
    }
    argc = 1;
    return mode;
}

// Watches `widget` for `mode` and quits the application when done. The watch is a
// child of the widget and lives as long as it.
inline void watch(QWidget& widget, const Mode& mode)
{
    auto* watch = new PaintWatch(widget);
    watch->on_first_frame([watch, mode] {
        if (!mode.idle) {
            std::printf("frame_ns=%lld hwm_kb=%ld\n", (long long)monotonic_ns(), status_kb("VmHWM"));
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        }
        double cpu_at_frame = cpu_ms();
        int paints_at_frame = watch->paints();
        QTimer::singleShot(int(mode.idle_seconds * 1000), Qt::PreciseTimer, watch, [=] {
            std::printf("idle_cpu_ms=%.1f idle_paints=%d hwm_kb=%ld\n", cpu_ms() - cpu_at_frame,
                watch->paints() - paints_at_frame, status_kb("VmHWM"));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
}

} // namespace bench
