// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/script_cli.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Whether the standard stream `fd` is open, under Node. Node gives each standard
// stream it finds closed at its start /dev/null, opened for reading and writing,
// before any script of ours runs; a shell's redirection to /dev/null opens it for
// writing alone.
EM_JS(int, node_stream_open, (int fd), {
    var fs = require('fs');
    try {
        var lines = fs.readFileSync('/proc/self/fdinfo/' + fd, 'utf8').split(String.fromCharCode(10));
        var flags = lines.find(function(line) { return line.startsWith('flags:'); });
        var stream = fs.fstatSync(fd);
        var nothing = fs.statSync('/dev/null');
        var given = flags && (parseInt(flags.slice(6).trim(), 8) & 3) == 2 && stream.isCharacterDevice()
            && stream.rdev == nothing.rdev;
        return given ? 0 : 1;
    } catch (e) {
        return 1;
    }
});
#endif

namespace app {

namespace {

    // The script's bytes straight from a file descriptor. A failed read is not taken
    // for the end of the script: it throws, which leaves the reading stream bad, and
    // the reason is kept for the report.
    class ScriptReader final : public std::streambuf {
    public:
        explicit ScriptReader(int fd)
            : m_fd(fd)
        {
        }

        int error() const { return m_error; }

    protected:
        int_type underflow() override
        {
            ssize_t count;
            do count = ::read(m_fd, m_buffer, sizeof m_buffer);
            while (count < 0 && errno == EINTR);
            if (count < 0) {
                m_error = errno;
                throw std::runtime_error(error_text(m_error));
            }
            if (count == 0) return traits_type::eof();
            setg(m_buffer, m_buffer, m_buffer + count);
            return traits_type::to_int_type(*gptr());
        }

    private:
        int m_fd;
        int m_error = 0;
        char m_buffer[4096];
    };

    // What the script prints, straight to a file descriptor. The first failed write
    // is kept, its reason with it, and everything after it is dropped: the stream
    // goes bad, and the driver stops, as no one can see what it would print.
    class OutputWriter final : public std::streambuf {
    public:
        explicit OutputWriter(int fd)
            : m_fd(fd)
        {
            setp(m_buffer, m_buffer + sizeof m_buffer);
        }

        int error() const { return m_error; }

    protected:
        int_type overflow(int_type c) override
        {
            if (!drain()) return traits_type::eof();
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                *pptr() = traits_type::to_char_type(c);
                pbump(1);
            }
            return traits_type::not_eof(c);
        }

        int sync() override { return drain() ? 0 : -1; }

    private:
        bool drain()
        {
            for (char* at = pbase(); m_error == 0 && at < pptr();) {
                ssize_t count = ::write(m_fd, at, size_t(pptr() - at));
                if (count < 0 && errno == EINTR) continue;
                if (count <= 0)
                    m_error = count < 0 ? errno : EIO;
                else
                    at += count;
            }
            setp(m_buffer, m_buffer + sizeof m_buffer);
            return m_error == 0;
        }

        int m_fd;
        int m_error = 0;
        char m_buffer[4096];
    };

#ifdef __EMSCRIPTEN__
    bool is_open(int fd) { return node_stream_open(fd) != 0; }
#else
    bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }
#endif

    // The length of the UTF-8 character at the start of `text`, or 0 when its
    // first byte starts none (a stray byte, a cut, overlong or surrogate form).
    size_t utf8_length(std::string_view text)
    {
        auto byte = static_cast<unsigned char>(text[0]);
        size_t length = byte < 0x80 ? 1
            : (byte & 0xE0) == 0xC0 ? 2
            : (byte & 0xF0) == 0xE0 ? 3
            : (byte & 0xF8) == 0xF0 ? 4
                                    : 0;
        if (length == 0 || length > text.size()) return 0;
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            auto next = static_cast<unsigned char>(text[i]);
            if ((next & 0xC0) != 0x80) return 0;
            code = code << 6 | (next & 0x3F);
        }
        static constexpr char32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
        return length;
    }

    // The name as UTF-8 text, a byte that is not UTF-8 shown as U+FFFD, as Node
    // reads a command line.
    std::string shown_name(std::string_view name)
    {
        std::string shown;
        while (!name.empty()) {
            size_t length = utf8_length(name);
            shown += length ? name.substr(0, length) : "\xEF\xBF\xBD";
            name.remove_prefix(length ? length : 1);
        }
        return shown;
    }

    // Why the driver cannot open a script of this name as given, or nothing: the
    // same answer on every build. A name must be UTF-8 without U+FFFD (Node reads
    // the command line as UTF-8 text, a byte it cannot read made U+FFFD, and would
    // open another file), and each part of its path at most 255 bytes (the longest
    // a Linux file system takes; Node's file system would cut it instead).
    std::string unusable_name(std::string_view name)
    {
        for (size_t at = 0, part = 0; at <= name.size(); ++at) {
            if (at < name.size() && name[at] != '/') continue;
            if (at - part > 255) return error_text(ENAMETOOLONG);
            part = at + 1;
        }
        for (size_t at = 0; at < name.size();) {
            size_t length = utf8_length(name.substr(at));
            if (length == 0 || name.substr(at, length) == "\xEF\xBF\xBD")
                return "the name is not UTF-8 text (U+FFFD stands for a byte that is not)";
            at += length;
        }
        return {};
    }

    // Everything printed has reached standard output, or the reason it has not.
    bool output_written(std::ostream& out, const OutputWriter& writer)
    {
        out.flush();
        if (writer.error() == 0) return true;
        std::cerr << "murvane-script: cannot write standard output: " << error_text(writer.error()) << '\n';
        return false;
    }

} // namespace

std::string error_text(int error)
{
    switch (error) {
    case EPERM:
        return "Operation not permitted";
    case ENOENT:
        return "No such file or directory";
    case EINTR:
        return "Interrupted system call";
    case EIO:
        return "Input/output error";
    case ENXIO:
        return "No such device or address";
    case EBADF:
        return "Bad file descriptor";
    case EAGAIN:
        return "Resource temporarily unavailable";
    case ENOMEM:
        return "Cannot allocate memory";
    case EACCES:
        return "Permission denied";
    case EEXIST:
        return "File exists";
    case ENODEV:
        return "No such device";
    case ENOTDIR:
        return "Not a directory";
    case EISDIR:
        return "Is a directory";
    case EINVAL:
        return "Invalid argument";
    case EMFILE:
        return "Too many open files";
    case ETXTBSY:
        return "Text file busy";
    case EFBIG:
        return "File too large";
    case ENOSPC:
        return "No space left on device";
    case EROFS:
        return "Read-only file system";
    case EPIPE:
        return "Broken pipe";
    case ENAMETOOLONG:
        return "File name too long";
    case ELOOP:
        return "Too many levels of symbolic links";
    case EOVERFLOW:
        return "Value too large for defined data type";
    case EDQUOT:
        return "Disk quota exceeded";
    default:
        return std::strerror(error);
    }
}

bool standard_streams_ready()
{
    std::signal(SIGPIPE, SIG_IGN);
#ifndef __EMSCRIPTEN__
    // A closed standard input or error is given /dev/null, so that no file opened
    // later takes its number and receives what was meant for it (Node has done so
    // for its build before the script starts).
    for (int fd : { STDIN_FILENO, STDERR_FILENO }) {
        if (is_open(fd)) continue;
        int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null != -1 && null != fd) ::dup2(null, fd), ::close(null);
    }
#endif
    if (is_open(STDOUT_FILENO)) return true;
    std::cerr << "murvane-script: standard output is closed\n";
    return false;
}

int run_script_cli(int argc, char** argv, PictureOutput pictures)
{
    if (!standard_streams_ready()) return output_error;
    if (argc > 2) {
        std::cerr << "usage: murvane-script [FILE]\n";
        return 2;
    }
    int fd = STDIN_FILENO;
    if (argc == 2) {
        const std::string name = argv[1];
        std::string unusable = unusable_name(name);
        if (unusable.empty()) {
            fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd == -1) unusable = error_text(errno);
        }
        if (!unusable.empty()) {
            std::cerr << "murvane-script: cannot read " << shown_name(name) << ": " << unusable << '\n';
            return 2;
        }
    }
    ScriptReader reader(fd);
    std::istream script(&reader);
    OutputWriter writer(STDOUT_FILENO);
    std::ostream out(&writer);
    ScriptDriver driver(out, std::cerr, std::move(pictures));
    int status = driver.run(script);
    if (reader.error() != 0)
        std::cerr << "murvane-script: cannot read " << (argc == 2 ? argv[1] : "standard input") << ": "
                  << error_text(reader.error()) << '\n';
    if (fd != STDIN_FILENO) ::close(fd);
    if (!output_written(out, writer)) return output_error;
    return status;
}

} // namespace app
