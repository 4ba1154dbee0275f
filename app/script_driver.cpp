// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/script_driver.h>

#include <app/property_text.h>
#include <engine/convert.h>

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// NAME, NAME(I), NAME.PROP or NAME(I).PROP.
struct Target {
    // The control or window name: the text before any '(' or '.', never empty once parse_target
    // returns.
    std::string name;
    // Set only when parentheses were written; parse_target fills it from the text between them.
    std::optional<int> index;
    // Everything after the first dot, so it is empty for a plain name, and a second dot stays
    // inside it.
    std::string property;
};

// Splits at the first dot before looking for '(', so a parenthesis inside the property part never
// counts as an index. For example, "Image3(2).Picture" gives property "Picture" and rest
// "Image3(2)"; with open = 6 the index text starts at 7 and is 9 - 6 - 2 = 1 byte long, "2", and
// the name is "Image3".
Target parse_target(const std::string& text)
{
    Target target;
    std::string rest = text;
    if (auto dot = rest.find('.'); dot != std::string::npos) {
        target.property = rest.substr(dot + 1);
        rest.erase(dot);
    }
    if (auto open = rest.find('('); open != std::string::npos) {
        // The ')' must end what is left before the dot, so "Image3(2)x" is malformed rather than
        // read as an index.
        if (rest.back() != ')') throw ScriptError("malformed name \"" + text + "\"");
        // The length drops both parentheses; parse_whole reports a text that is not a whole number
        // as "a member index".
        target.index = app::parse_whole<int>(rest.substr(open + 1, rest.size() - open - 2), "a member index");
        rest.erase(open);
    }
    // Catches a name that is nothing but a property or an index, such as ".Caption" or "(1)".
    if (rest.empty()) throw ScriptError("malformed name \"" + text + "\"");
    target.name = rest;
    return target;
}

// Used only for messages; engine::member_name decides how the index is shown.
std::string member_text(const Target& target) { return engine::member_name(target.name, target.index); }

// The blanks that separate words: spaces and tabs, any number of them.
constexpr std::string_view blanks = " \t";

// Splits off the first word of a trimmed text; the rest starts at the next word and
// keeps the blanks inside it as written.
std::pair<std::string_view, std::string_view> first_word(std::string_view text)
{
    // The text is trimmed, so a blank found here is never at 0 and the word is never empty.
    size_t end = text.find_first_of(blanks);
    if (end == std::string_view::npos) return { text, {} };
    // Trimming drops the run of blanks after the word, so the rest begins at the next word.
    return { text.substr(0, end), engine::trimmed(text.substr(end)) };
}

// Each rest from first_word is trimmed, so no word is empty, and an empty text gives no words.
std::vector<std::string> words_of(std::string_view text)
{
    std::vector<std::string> words;
    while (!text.empty()) {
        auto [word, rest] = first_word(text);
        words.emplace_back(word);
        text = rest;
    }
    return words;
}

// A file name goes to the system as a C string, which would end at a NUL byte.
const std::string& file_name(const std::string& file)
{
    // Returns the same reference, so a call site can check a file argument inline as it passes it
    // on.
    if (file.find('\0') != std::string::npos) throw ScriptError("a file name cannot hold a NUL byte");
    return file;
}

} // namespace

ScriptDriver::ScriptDriver(std::ostream& out, std::ostream& err, PictureOutput pictures)
    : m_out(out)
    , m_err(err)
    , m_pictures(std::move(pictures))
{
}

int ScriptDriver::run(std::istream& script)
{
    // Only finished_with changes status, and it returns true when it does, so every later return
    // of status gives 0.
    int status = 0;
    // Loads the window before any line is read: a window that fails or unloads while loading ends
    // the run without reading the script.
    m_window.load(m_clock);
    if (finished_with(status)) return status;
    // One line at a time into a buffer of the longest a line may be, the end of line
    // with it; a line that fills it and goes on is too long. The buffer is left
    // uninitialised: only the pages a line reaches are ever touched.
    const size_t buffer_size = longest_line + 1;
    std::unique_ptr<char[]> buffer(new char[buffer_size]);
    for (long long number = 1;; ++number) {
        // getline stores at most longest_line bytes and extracts the end of line without storing
        // it. A line of exactly longest_line bytes and its newline still fits; one byte more sets
        // failbit.
        script.getline(buffer.get(), std::streamsize(buffer_size));
        if (script.bad()) {
            m_err << "murvane-script: line " << number << ": the script cannot be read\n";
            return 2;
        }
        // gcount counts the end of line when one was extracted, which the view below takes off
        // again.
        auto read = static_cast<size_t>(script.gcount());
        // Failing without reaching the end means the buffer filled before an end of line: the line
        // is too long.
        if (script.fail() && !script.eof()) {
            m_err << "murvane-script: line " << number << ": a line may hold at most " << longest_line
                  << " bytes\n";
            return 2;
        }
        // Nothing was left to read: an empty script, or the script's last line ended with a
        // newline.
        if (read == 0 && script.eof()) return 0;
        // The end of line was read with the line, unless the script ended first.
        std::string_view text(buffer.get(), script.eof() ? read : read - 1);
        // A byte-order mark counts only at the very start of the script.
        if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a byte-order mark
        // Removes the CR of a CRLF line before trimming, so the CR is not taken as part of the
        // last word.
        if (text.ends_with('\r')) text.remove_suffix(1);
        text = engine::trimmed(text);
        // Blank lines and lines starting with '#' are skipped, but they still count toward line
        // numbers.
        if (!text.empty() && text.front() != '#') {
            try {
                execute(text);
            } catch (const std::runtime_error& error) { // a ScriptError, or a value the line cannot hold
                m_err << "murvane-script: line " << number << ": " << error.what() << '\n';
                return 2;
            }
            // Each command may have made the window fail or unload, and that ends the run at once.
            if (finished_with(status)) return status;
        }
        // Output that cannot be written shows nothing more the script does: the
        // caller reports the stream's failure.
        if (!m_out) return status;
        // The last line had no end of line; it has run, and nothing follows.
        if (script.eof()) return 0;
    }
}

bool ScriptDriver::finished_with(int& status)
{
    // Failure is checked before unloading, so a window that both failed and unloaded gives status
    // 1.
    if (const auto& failure = m_window.failure()) {
        m_err << failure->report() << '\n';
        status = 1;
        return true;
    }
    if (m_window.unloaded()) {
        m_out << "unloaded\n";
        status = 0;
        return true;
    }
    return false;
}

void ScriptDriver::execute(std::string_view line)
{
    auto [word, rest] = first_word(line);
    const std::string command(word);
    // set is split before words_of runs, so its value keeps the blanks inside it: "set
    // Label1.Caption  two  words" gives the value "two  words".
    if (command == "set") {
        // The value is the rest of the line, blanks inside it as written.
        auto [target, value] = first_word(rest);
        if (target.empty()) throw ScriptError("set takes a target and a value");
        return set(std::string(target), std::string(value));
    }
    const std::vector<std::string> args = words_of(rest);
    // Demands an exact count, so a command with one word too many is a script error rather than a
    // command that drops the extra word.
    auto words = [&](size_t count) {
        if (args.size() != count)
            throw ScriptError(command + " takes " + (count == 1 ? "one argument" : "two arguments"));
    };
    // The comma runs the count check before the command; the command's void result is what gets
    // returned.
    if (command == "click") return words(1), click(args[0]);
    if (command == "click-at") return words(2), click_at(args[0], args[1]);
    if (command == "key") return words(1), key(args[0]);
    if (command == "wait") return words(1), wait(args[0]);
    if (command == "print") return words(1), print(args[0]);
    if (command == "shot") return words(1), shot(file_name(args[0]));
    // Only the file argument is checked for NUL bytes; the picture target is parsed as a name.
    if (command == "save") return words(2), save(args[0], file_name(args[1]));
    if (command == "sounds") {
        if (!args.empty()) throw ScriptError("sounds takes no argument");
        return sounds();
    }
    throw ScriptError("unknown command \"" + command + "\"");
}

namespace {

engine::Control& control_of(const engine::Form& form, const Target& target)
{
    // Checked first, so a name that does not exist gets its own message, apart from a wrong or
    // missing index.
    if (!form.has_name(target.name)) throw ScriptError("no control named " + target.name);
    engine::Control* control = form.find(target.name, target.index);
    // A null from find has two meanings; whether an index was given decides which message is
    // shown.
    if (!control)
        throw ScriptError(target.index ? member_text(target) + " is not a member of " + target.name
                                       : target.name + " is a control array: name a member");
    return *control;
}

engine::Property property_of(const engine::Control& control, const Target& target)
{
    auto property = engine::property_named(target.property);
    // The property must be known and also belong to this control, so a real property on the wrong
    // kind of control is rejected too.
    if (!property || !engine::has_property(control, *property))
        throw ScriptError(member_text(target) + " has no property \"" + target.property + "\"");
    return *property;
}

// GameWindow.PROP: the window itself, when the target names it.
std::optional<engine::Property> window_property(const engine::Form& form, const Target& target)
{
    // Returns nothing only when the name is not the window's; naming the window either gives a
    // property or throws.
    if (target.name != form.name()) return std::nullopt;
    if (target.index) throw ScriptError(form.name() + " is the window, not a control array");
    auto property = engine::property_named(target.property);
    if (!property || !engine::has_property(form, *property))
        throw ScriptError(form.name() + " has no property \"" + target.property + "\"");
    return property;
}

// CardLeft(N) and CardTop(N), the card-slot tables.
engine::Int16* slot_entry(game::GameWindow& window, const Target& target)
{
    // A null result lets the caller go on to the window's controls.
    if (target.name != "CardLeft" && target.name != "CardTop") return nullptr;
    if (!target.index || !target.property.empty())
        throw ScriptError(target.name + " takes an index, such as (1)");
    // The tables take indices 1 to 20 only; 0 and 21 are script errors before any entry is
    // touched.
    if (*target.index < 1 || *target.index > 20) throw ScriptError(member_text(target) + " is outside 1..20");
    auto& table = target.name == "CardLeft" ? window.CardLeft : window.CardTop;
    return &table(*target.index);
}

} // namespace

void ScriptDriver::click(const std::string& text)
{
    Target target = parse_target(text);
    // A property such as Command1.Caption is refused: only a control can be clicked.
    if (!target.property.empty()) throw ScriptError("click takes a control, not a property");
    m_window.click(control_of(m_window, target));
}

void ScriptDriver::click_at(const std::string& x, const std::string& y)
{
    // Read in order, so that the first word that is not a position is the one named.
    float left = app::parse_float(x, "a position in twips");
    float top = app::parse_float(y, "a position in twips");
    m_window.click_at(left, top);
}

void ScriptDriver::key(const std::string& name)
{
    auto key = engine::key_named(name);
    if (!key) throw ScriptError("unknown key \"" + name + "\"");
    m_window.key(*key);
}

void ScriptDriver::wait(const std::string& milliseconds)
{
    // Checked in order, so a rejected wait leaves the clock where it was: not negative, at most
    // longest_wait (31,536,000,000 ms), within the clock's range, and raising no more than
    // most_ticks ticks.
    auto span = app::parse_whole<long long>(milliseconds, "milliseconds");
    if (span < 0) throw ScriptError("wait takes a time that is not negative");
    if (span > longest_wait)
        throw ScriptError("wait takes at most " + std::to_string(longest_wait) + " milliseconds (a year)");
    if (!m_clock.can_advance(span)) throw ScriptError("wait goes past the latest time the clock can show");
    if (uint64_t ticks = m_clock.ticks_due(span); ticks > most_ticks)
        throw ScriptError("wait " + milliseconds + " would raise " + std::to_string(ticks)
            + " timer ticks; a wait may raise at most " + std::to_string(most_ticks));
    m_clock.advance(span);
}

void ScriptDriver::print(const std::string& text)
{
    // focus and cursor are read as keywords before anything is parsed as a name.
    if (text == "focus") {
        engine::Control* focus = m_window.focus();
        m_out << (focus ? focus->member_name() : "(none)") << '\n';
        return;
    }
    if (text == "cursor") {
        engine::Control* card = m_window.cursor();
        // No card under the cursor prints "(no card)" inside the board and "(outside)" elsewhere.
        m_out << (card ? card->member_name() : m_window.in_board() ? "(no card)" : "(outside)") << '\n';
        return;
    }
    Target target = parse_target(text);
    // The window is checked first, then the slot tables, then controls by name.
    if (auto property = window_property(m_window, target)) {
        m_out << app::format_value(engine::read_property(m_window, *property)) << '\n';
        return;
    }
    if (engine::Int16* entry = slot_entry(m_window, target)) {
        m_out << entry->value() << '\n';
        return;
    }
    engine::Control& control = control_of(m_window, target);
    m_out << app::format_value(engine::read_property(control, property_of(control, target))) << '\n';
}

engine::PictureHandle ScriptDriver::picture_of(std::string_view member) const
{
    Target source = parse_target(std::string(member));
    // A member that is not an Image gives a null handle; an unknown name throws from control_of.
    auto* image = dynamic_cast<engine::Image*>(&control_of(m_window, source));
    return image ? image->picture() : nullptr;
}

void ScriptDriver::set(const std::string& text, const std::string& value)
{
    Target target = parse_target(text);
    // Lets parse_value read a Picture value that names a member, such as Image3(2), as that
    // member's picture.
    auto picture_of = [this](std::string_view member) { return this->picture_of(member); };
    if (auto property = window_property(m_window, target)) {
        engine::PropertyValue parsed = app::parse_value(*property, value, picture_of);
        // Property writes run as an event of the window, unlike the slot-table writes below.
        m_window.run_as_event([&] { engine::write_property(m_window, *property, parsed); });
        return;
    }
    if (engine::Int16* entry = slot_entry(m_window, target)) {
        *entry = app::parse_whole<int16_t>(value, "a 16-bit integer");
        return;
    }
    engine::Control& control = control_of(m_window, target);
    engine::Property property = property_of(control, target);
    engine::PropertyValue parsed = app::parse_value(property, value, picture_of);
    m_window.run_as_event([&] { engine::write_property(control, property, parsed); });
}

void ScriptDriver::shot(const std::string& file)
{
    // An empty shot function marks the core-only build.
    if (!m_pictures.shot) throw ScriptError("shot needs a build that draws the window");
    m_pictures.shot(m_window, file);
}

void ScriptDriver::save(const std::string& text, const std::string& file)
{
    Target target = parse_target(text);
    const char* usage
        = "save takes a picture, such as Image3(2).Picture, GameWindow.Picture or GameWindow.Icon";
    engine::PictureHandle picture;
    if (auto property = window_property(m_window, target)) {
        // Only these two window properties are read as a picture, so the std::get below holds its
        // picture handle.
        if (*property != engine::Property::Picture && *property != engine::Property::Icon)
            throw ScriptError(usage);
        picture = std::get<engine::PictureHandle>(engine::read_property(m_window, *property));
    } else {
        auto* image = dynamic_cast<engine::Image*>(&control_of(m_window, target));
        // An Image control is accepted only with the property spelled exactly "Picture".
        if (!image || target.property != "Picture") throw ScriptError(usage);
        picture = image->picture();
    }
    // A member with no picture is reported before the build is checked, so both builds give this
    // message.
    if (!picture) throw ScriptError(member_text(target) + " carries no picture file");
    if (!m_pictures.save) throw ScriptError("save needs a build that carries the pictures");
    m_pictures.save(*picture, file);
}

void ScriptDriver::sounds()
{
    // m_cues_heard is filled by the m_sound_cues callback; clearing it afterwards means the next
    // sounds prints only newer cues.
    for (const window::Cue& cue : m_cues_heard) m_out << window::cue_text(cue) << '\n';
    m_cues_heard.clear();
}
