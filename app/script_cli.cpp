// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/script_cli.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <unistd.h>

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
                throw std::runtime_error(std::strerror(m_error));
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

    bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

    // Everything printed has reached standard output, or the reason it has not.
    bool output_written()
    {
        errno = 0;
        std::cout.flush(); // flushes stdout too, which holds what was printed
        bool flushed = std::fflush(stdout) == 0 && std::cout && !std::ferror(stdout);
        if (flushed) return true;
        int reason = errno;
        std::cerr << "murvane-script: cannot write standard output"
                  << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
        return false;
    }

} // namespace

bool standard_streams_ready()
{
    // A closed standard input or error is given /dev/null, so that no file opened
    // later takes its number and receives what was meant for it.
    for (int fd : { STDIN_FILENO, STDERR_FILENO }) {
        if (is_open(fd)) continue;
        int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null != -1 && null != fd) ::dup2(null, fd), ::close(null);
    }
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
        fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
        if (fd == -1) {
            std::cerr << "murvane-script: cannot read " << argv[1] << ": " << std::strerror(errno) << '\n';
            return 2;
        }
    }
    ScriptReader reader(fd);
    std::istream script(&reader);
    ScriptDriver driver(std::cout, std::cerr, std::move(pictures));
    int status = driver.run(script);
    if (reader.error() != 0)
        std::cerr << "murvane-script: cannot read " << (argc == 2 ? argv[1] : "standard input") << ": "
                  << std::strerror(reader.error()) << '\n';
    if (fd != STDIN_FILENO) ::close(fd);
    if (!output_written()) return output_error;
    return status;
}

} // namespace app
