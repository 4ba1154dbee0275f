// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one scenario script through the driver and checks what it printed.
// The script carries its expectations in comments, which the driver skips:
//   #= LINE        the next line the driver must print on standard output
//   #exit N        the exit status it must end with (0 when not given)
//   #stderr TEXT   text its standard error must contain
//   #include FILE  the lines of FILE, a file beside the script, stand here in its
//                  place (commands and expectations alike); an included file
//                  includes nothing further, and one that cannot be read fails
//                  the test. The driver itself never sees the line: for it, any
//                  line starting with # is a comment.
// The driver runs the script as expanded, so the line numbers in its messages
// count the included lines too.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script with every `#include FILE` line replaced by the lines of FILE, read
// from the script's folder. Throws when an included file cannot be read.
std::string expanded(const std::filesystem::path& script)
{
    const std::string directive = "#include ";
    std::string text;
    for (const std::string& line : lines_of(read_all(script))) {
        if (line.rfind(directive, 0) != 0) {
            text += line + '\n';
            continue;
        }
        std::string name = line.substr(directive.size());
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
            name.pop_back();
        std::filesystem::path file = script.parent_path() / name;
        std::ifstream in(file, std::ios::binary);
        if (name.empty() || !in || std::filesystem::is_directory(file))
            throw std::runtime_error("cannot read the included file " + file.string());
        for (const std::string& included : lines_of(read_all(file))) {
            if (included.rfind(directive, 0) == 0)
                throw std::runtime_error(file.string() + " includes another file; only scripts include");
            text += included + '\n';
        }
    }
    return text;
}

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: scenario_runner DRIVER SCRIPT\n";
        return 2;
    }
    const std::string driver = argv[1], script = argv[2];

    std::string text;
    try {
        text = expanded(std::filesystem::absolute(script));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        std::cout << "FAILED: " << script << '\n';
        return 1;
    }

    std::vector<std::string> expected_out, expected_err;
    int expected_status = 0;
    for (const std::string& line : lines_of(text)) {
        if (line.rfind("#=", 0) == 0)
            expected_out.push_back(line.size() > 3 ? line.substr(3) : "");
        else if (line.rfind("#exit ", 0) == 0)
            expected_status = std::atoi(line.c_str() + 6);
        else if (line.rfind("#stderr ", 0) == 0)
            expected_err.push_back(line.substr(8));
    }

    auto scratch
        = std::filesystem::temp_directory_path() / ("murvane-scenario-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch / "expanded.script", std::ios::binary) << text;
    // Scripts run in a scratch folder, so that shot and save write there.
    std::string command = "cd " + quoted(scratch.string()) + " && "
        + quoted(std::filesystem::absolute(driver).string())
        + " expanded.script >out.txt 2>err.txt </dev/null";
    int raw = std::system(command.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    auto out = lines_of(read_all(scratch / "out.txt"));
    std::string err = read_all(scratch / "err.txt");
    std::filesystem::remove_all(scratch);

    bool ok = true;
    if (status != expected_status) {
        std::cerr << "exit status " << status << ", expected " << expected_status << '\n';
        ok = false;
    }
    for (size_t i = 0; i < std::max(out.size(), expected_out.size()); ++i) {
        const std::string got = i < out.size() ? out[i] : "(nothing)";
        const std::string want = i < expected_out.size() ? expected_out[i] : "(nothing)";
        if (got != want) {
            std::cerr << "output line " << i + 1 << ": got \"" << got << "\", expected \"" << want << "\"\n";
            ok = false;
        }
    }
    for (const std::string& text : expected_err) {
        if (err.find(text) == std::string::npos) {
            std::cerr << "standard error lacks \"" << text << "\"\n";
            ok = false;
        }
    }
    if (!ok) std::cerr << "standard error was:\n" << err;
    std::cout << (ok ? "passed: " : "FAILED: ") << script << '\n';
    return ok ? 0 : 1;
}
