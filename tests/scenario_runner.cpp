// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one scenario script through a driver and checks what it printed; the one
// reader of the expectations grammar, for the desktop, core and Node drivers alike.
//
// usage: scenario_runner SCRIPT [--same-as REFERENCE [ARGS...]] -- DRIVER [ARGS...]
//
// The driver is run as `DRIVER ARGS... expanded.script` in a scratch folder of its
// own (so that shot and save write there), with no standard input; an argument
// holding a '/' that names an existing file is made absolute first, so that
// `-- node build-web/murvane-script.js` works from the source folder. With
// --same-as, the reference driver runs the same expanded script the same way and
// both must print the very same bytes on standard output and standard error and
// end with the same status: that is how the Node driver is held to the desktop's.
//
// The script carries its expectations in comments, which the driver skips. Each
// starts in the first column with `#` and a word; the text after the word's one
// following blank (a space or a tab) is its argument:
//   #= TEXT        the next line the driver must print on standard output, TEXT
//                  kept as written, blanks included; `#=` alone: an empty line
//   #exit N        the exit status it must end with, 0 to 255 (0 when not given);
//                  at most one in a script
//   #stderr TEXT   text its standard error must contain
//   #include FILE  the lines of FILE stand here in its place, commands and
//                  expectations alike. FILE is found beside the file that holds
//                  the line, may include further files itself, and is the rest
//                  of the line without the blanks around it. A file that cannot
//                  be read, a line that names no file, and a file that includes
//                  itself (directly or through others) fail the test.
// Any other comment is free text. An expectation that does not start in the first
// column (`  #= 4`) fails the test, as does a malformed one (`#=4`, `#exit two`):
// the driver would skip it as a comment, and the test would check nothing.
// The driver never sees an `#include` line, and runs the script as expanded, so
// the line numbers in its messages count the included lines too. A CR before the
// end of a line is not part of an expectation, as the driver ignores it too.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fault of the script itself (not of the driver): the test fails with it.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const std::string bom = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The lines of a text, without their '\n'; a last line without one counts too.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::optional<std::string> read_file(const fs::path& path)
{
    std::error_code error;
    if (fs::is_directory(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// A comment line as the runner reads it: the word after `#` (`=` is a word of its
// own) and the text after the one blank that follows the word.
struct Directive {
    std::string word;
    std::optional<std::string> argument; // none when the word ends the line
    bool blank_after_word = false;
};

Directive directive_of(std::string line)
{
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Directive directive;
    size_t end = 1;
    if (line.size() > 1 && line[1] == '=')
        end = 2;
    else
        while (end < line.size() && !is_blank(line[end])) ++end;
    directive.word = line.substr(1, end - 1);
    if (end < line.size()) {
        directive.blank_after_word = is_blank(line[end]);
        directive.argument = line.substr(directive.blank_after_word ? end + 1 : end);
    }
    return directive;
}

bool is_expectation(const std::string& word)
{
    return word == "=" || word == "exit" || word == "stderr" || word == "include";
}

std::string trimmed(std::string text)
{
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    return text.substr(start);
}

// Appends the lines of `file` to `text`, each included file's in its place.
// `chain` holds the files being spliced, outermost first, to find a cycle.
void splice(const fs::path& file, std::vector<fs::path>& chain, std::string& text)
{
    const fs::path canonical = fs::weakly_canonical(file);
    if (std::find(chain.begin(), chain.end(), canonical) != chain.end()) {
        std::string cycle;
        auto first = std::find(chain.begin(), chain.end(), canonical);
        for (auto it = first; it != chain.end(); ++it) cycle += it->string() + " -> ";
        throw ScriptError("include cycle: " + cycle + canonical.string());
    }
    std::optional<std::string> content = read_file(file);
    if (!content)
        throw ScriptError(
            (chain.empty() ? "cannot read the script " : "cannot read the included file ") + file.string());
    // A byte-order mark is not part of the first line; the driver skips the
    // script's own, which expanded() puts back, and would choke on one inside.
    if (content->rfind(bom, 0) == 0) content->erase(0, bom.size());
    chain.push_back(canonical);
    int number = 0;
    for (const std::string& line : lines_of(*content)) {
        ++number;
        const std::string where = file.string() + ":" + std::to_string(number) + ": ";
        size_t first = 0;
        while (first < line.size() && is_blank(line[first])) ++first;
        if (first > 0 && first < line.size() && line[first] == '#'
            && is_expectation(directive_of(line.substr(first)).word))
            throw ScriptError(where + "an expectation must start in the first column");
        if (line.rfind('#', 0) != 0 || directive_of(line).word != "include") {
            text += line + '\n';
            continue;
        }
        Directive include = directive_of(line);
        std::string name = trimmed(include.argument.value_or(""));
        if (name.empty()) throw ScriptError(where + "#include names no file");
        splice(file.parent_path() / name, chain, text);
    }
    chain.pop_back();
}

// The script with every `#include FILE` line replaced by the lines of FILE.
std::string expanded(const fs::path& script)
{
    std::vector<fs::path> chain;
    std::string text;
    splice(fs::absolute(script), chain, text);
    std::optional<std::string> own = read_file(script);
    return own && own->rfind(bom, 0) == 0 ? bom + text : text;
}

struct Expectations {
    std::vector<std::string> out; // lines, without their '\n'
    std::vector<std::string> err;
    int status = 0;
};

// The expectations of an expanded script; throws on a malformed one.
Expectations expectations_of(const std::string& text)
{
    Expectations expected;
    bool status_given = false;
    int number = 0;
    for (const std::string& line : lines_of(text)) {
        ++number;
        if (line.rfind('#', 0) != 0) continue;
        Directive directive = directive_of(line);
        if (!is_expectation(directive.word)) continue;
        const std::string where = "expanded line " + std::to_string(number) + " (" + line + "): ";
        if (directive.argument && !directive.blank_after_word)
            throw ScriptError(where + "a blank must follow #" + directive.word);
        if (directive.word == "=") {
            expected.out.push_back(directive.argument.value_or(""));
        } else if (directive.word == "exit") {
            std::string number_text = trimmed(directive.argument.value_or(""));
            char* end = nullptr;
            long status = std::strtol(number_text.c_str(), &end, 10);
            if (number_text.empty() || *end != '\0' || !std::isdigit((unsigned char)number_text[0])
                || status > 255)
                throw ScriptError(where + "#exit takes a status from 0 to 255");
            if (status_given) throw ScriptError(where + "a second #exit");
            status_given = true;
            expected.status = int(status);
        } else if (directive.word == "stderr") {
            if (directive.argument.value_or("").empty()) throw ScriptError(where + "#stderr names no text");
            expected.err.push_back(*directive.argument);
        }
    }
    return expected;
}

struct Run {
    int status = 0;
    std::string out, err;
};

// Runs `command` with `script` added as its last argument, in a scratch folder of
// its own, and returns what it printed and its status (128 + N for signal N).
Run run(std::vector<std::string> command, const std::string& script)
{
    for (std::string& word : command) {
        std::error_code error;
        if (word.find('/') != std::string::npos && fs::path(word).is_relative() && fs::exists(word, error))
            word = fs::absolute(word).string();
    }
    std::string pattern = (fs::temp_directory_path() / "murvane-scenario-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder: " + pattern);
    const fs::path scratch = pattern;
    std::ofstream(scratch / "expanded.script", std::ios::binary) << script;
    command.push_back("expanded.script");

    pid_t child = fork();
    if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (chdir(scratch.c_str()) != 0) _exit(127);
        int in = open("/dev/null", O_RDONLY);
        int out = open("out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open("err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "scenario_runner: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    int raw = 0;
    while (waitpid(child, &raw, 0) < 0 && errno == EINTR) { }
    Run result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    result.out = read_file(scratch / "out").value_or("");
    result.err = read_file(scratch / "err").value_or("");
    fs::remove_all(scratch);
    return result;
}

// A text with every byte that is not printable ASCII written as \xNN, so that two
// texts that differ only in such bytes are told apart on the terminal.
std::string shown(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        }
    }
    return out;
}

// Whether the driver's run matches what the script expects; reports each mismatch.
bool meets(const Run& got, const Expectations& expected)
{
    bool ok = true;
    if (got.status != expected.status) {
        std::cerr << "exit status " << got.status << ", expected " << expected.status << '\n';
        ok = false;
    }
    std::vector<std::string> out = lines_of(got.out);
    for (size_t i = 0; i < std::max(out.size(), expected.out.size()); ++i) {
        const std::string line = i < out.size() ? out[i] : "(nothing)";
        const std::string want = i < expected.out.size() ? expected.out[i] : "(nothing)";
        if (line != want) {
            std::cerr << "output line " << i + 1 << ": got \"" << line << "\", expected \"" << want << "\"\n";
            ok = false;
        }
    }
    if (!got.out.empty() && got.out.back() != '\n') {
        std::cerr << "the last line of the output has no newline\n";
        ok = false;
    }
    for (const std::string& text : expected.err) {
        if (got.err.find(text) == std::string::npos) {
            std::cerr << "standard error lacks \"" << text << "\"\n";
            ok = false;
        }
    }
    return ok;
}

// Whether two runs printed the very same bytes and ended alike; reports where not.
bool same(const Run& got, const Run& reference)
{
    bool ok = true;
    if (got.status != reference.status) {
        std::cerr << "exit status " << got.status << ", the reference's " << reference.status << '\n';
        ok = false;
    }
    auto compare = [&ok](const char* what, const std::string& a, const std::string& b) {
        if (a == b) return;
        size_t at
            = std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin();
        size_t from = at < 40 ? 0 : at - 40;
        std::cerr << what << " differs from the reference's at byte " << at << ":\n  here:      \""
                  << shown(a.substr(from, 80)) << "\"\n  reference: \"" << shown(b.substr(from, 80))
                  << "\"\n";
        ok = false;
    };
    compare("standard output", got.out, reference.out);
    compare("standard error", got.err, reference.err);
    return ok;
}

int usage()
{
    std::cerr << "usage: scenario_runner SCRIPT [--same-as REFERENCE [ARGS...]] -- DRIVER [ARGS...]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string script = args[0];
    auto separator = std::find(args.begin() + 1, args.end(), "--");
    if (separator == args.end() || separator + 1 == args.end()) return usage();
    std::vector<std::string> driver(separator + 1, args.end()), reference;
    if (args.begin() + 1 != separator) {
        if (args[1] != "--same-as" || args.begin() + 2 == separator) return usage();
        reference.assign(args.begin() + 2, separator);
    }

    std::string text;
    Expectations expected;
    try {
        text = expanded(script);
        expected = expectations_of(text.rfind(bom, 0) == 0 ? text.substr(bom.size()) : text);
    } catch (const ScriptError& error) {
        std::cerr << error.what() << '\n';
        std::cout << "FAILED: " << script << '\n';
        return 1;
    }

    const Run got = run(driver, text);
    bool ok = meets(got, expected);
    if (!reference.empty()) ok = same(got, run(reference, text)) && ok;
    if (!ok) std::cerr << "standard error was:\n" << got.err;
    std::cout << (ok ? "passed: " : "FAILED: ") << script << '\n';
    return ok ? 0 : 1;
}
