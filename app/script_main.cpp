// SPDX-License-Identifier: GPL-3.0-or-later
// murvane-script [FILE]: plays a scenario against GameWindow, headless, and draws
// the window into pictures for shot and save.
#include <app/first_frame_pack.h>
#include <app/script_cli.h>

#include <engine/qt/form_painter.h>
#include <engine/qt/picture_store.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every byte reaches the file, or the reason it did not is the script's error: a
// full disk shows only when the file is flushed and closed. The name is the bytes
// the script gave, opened as they are (Qt would read them as UTF-8 and take a
// leading ':' for one of its resources).
void write_file(const std::string& file, const QByteArray& bytes)
{
    auto fail = [&](int error) { throw ScriptError("cannot write " + file + ": " + app::error_text(error)); };
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd == -1) fail(errno);
    for (qsizetype at = 0; at < bytes.size();) {
        ssize_t count = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            int error = count < 0 ? errno : EIO;
            ::close(fd);
            fail(error);
        }
        at += count;
    }
    if (::close(fd) != 0 && errno != EINTR) fail(errno);
}

PictureOutput qt_pictures()
{
    return {
        .shot =
            [](const engine::Form& form, const std::string& file) {
                if (engine::client_size(form).isEmpty())
                    throw ScriptError(
                        "the window's client area is empty: there is nothing to draw into " + file);
                if (auto missing = engine::missing_picture_files(form); !missing.empty())
                    throw ScriptError(
                        "the window's picture " + missing.front() + " is not carried by this program");
                // Encoded in memory first, so that a failed write is seen, not lost in the encoder.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                bool drawn = engine::render_form(form).save(&buffer, "PNG");
                if (auto broken = engine::take_undecodable_picture())
                    throw ScriptError("the picture " + *broken + " does not decode");
                if (!drawn) throw ScriptError("cannot draw the window for " + file);
                write_file(file, png);
            },
        .save =
            [](const engine::Picture& picture, const std::string& file) {
                QByteArray bytes = engine::picture_bytes(picture);
                if (bytes.isEmpty()) throw ScriptError(picture.carrier + " carries no picture file");
                write_file(file, bytes);
            },
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (!app::standard_streams_ready()) return app::output_error;
    // Headless whatever the environment says: the window is drawn only into
    // pictures, the same on every machine, and no platform named in the
    // environment (one that is missing aborts Qt) is ever loaded.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt wants a private runtime folder; without a session there is none, and it
    // would warn on standard error, which belongs to the scenario's reports.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        std::string runtime = "/tmp/runtime-" + std::to_string(getuid());
        struct stat info { };
        if ((mkdir(runtime.c_str(), 0700) == 0 || errno == EEXIST) && stat(runtime.c_str(), &info) == 0
            && info.st_uid == getuid() && (info.st_mode & 0777) == 0700)
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // Qt gets a command line of its own: the driver's arguments are the driver's,
    // never -platform or -style for Qt to act on.
    int qt_argc = 1;
    char qt_name[] = "murvane-script";
    char* qt_argv[] = { qt_name, nullptr };
    QGuiApplication app(qt_argc, qt_argv);
    // Shots show what the window shows, the carried first frame included.
    app::use_first_frame_pack();
    return app::run_script_cli(argc, argv, qt_pictures());
}
