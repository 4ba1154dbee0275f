#include <app/script_driver.h>

#include <app/property_text.h>

#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

namespace {

// NAME, NAME(I), NAME.PROP or NAME(I).PROP.
struct Target {
    std::string name;
    std::optional<int> index;
    std::string property;
};

Target parse_target(const std::string& text)
{
    Target target;
    std::string rest = text;
    if (auto dot = rest.find('.'); dot != std::string::npos) {
        target.property = rest.substr(dot + 1);
        rest.erase(dot);
    }
    if (auto open = rest.find('('); open != std::string::npos) {
        if (rest.back() != ')') throw ScriptError("malformed name \"" + text + "\"");
        target.index = app::parse_whole<int>(rest.substr(open + 1, rest.size() - open - 2), "a member index");
        rest.erase(open);
    }
    if (rest.empty()) throw ScriptError("malformed name \"" + text + "\"");
    target.name = rest;
    return target;
}

std::string member_text(const Target& target)
{
    return target.index ? target.name + "(" + std::to_string(*target.index) + ")" : target.name;
}

// Splits off the first word; the rest keeps its blanks.
std::pair<std::string, std::string> first_word(const std::string& text)
{
    auto space = text.find(' ');
    if (space == std::string::npos) return { text, "" };
    return { text.substr(0, space), text.substr(space + 1) };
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
    int status = 0;
    m_window.load(m_clock);
    if (finished_with(status)) return status;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        try {
            execute(line.substr(start));
        } catch (const std::runtime_error& error) { // a ScriptError, or a value the line cannot hold
            m_err << "murvane-script: line " << number << ": " << error.what() << '\n';
            return 2;
        }
        if (finished_with(status)) return status;
    }
    return 0;
}

bool ScriptDriver::finished_with(int& status)
{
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

void ScriptDriver::execute(const std::string& line)
{
    auto [command, rest] = first_word(line);
    auto [first, second] = first_word(rest);
    auto words = [&](int count) {
        bool ok = count == 1 ? !first.empty() && second.empty() : !first.empty() && !second.empty() && second.find(' ') == std::string::npos;
        if (!ok) throw ScriptError(command + " takes " + (count == 1 ? "one argument" : "two arguments"));
    };
    if (command == "click") return words(1), click(first);
    if (command == "click-at") return words(2), click_at(first, second);
    if (command == "key") return words(1), key(first);
    if (command == "wait") return words(1), wait(first);
    if (command == "print") return words(1), print(first);
    if (command == "set") {
        if (first.empty()) throw ScriptError("set takes a target and a value");
        return set(first, second);
    }
    if (command == "shot") return words(1), shot(first);
    if (command == "save") return words(2), save(first, second);
    if (command == "sounds") {
        if (!rest.empty()) throw ScriptError("sounds takes no argument");
        return sounds();
    }
    throw ScriptError("unknown command \"" + command + "\"");
}

namespace {

engine::Control& control_of(const engine::Form& form, const Target& target)
{
    if (!form.has_name(target.name)) throw ScriptError("no control named " + target.name);
    engine::Control* control = form.find(target.name, target.index);
    if (!control)
        throw ScriptError(target.index ? member_text(target) + " is not a member of " + target.name
                                       : target.name + " is a control array: name a member");
    return *control;
}

engine::Property property_of(const engine::Control& control, const Target& target)
{
    auto property = engine::property_named(target.property);
    if (!property || !engine::has_property(control, *property))
        throw ScriptError(member_text(target) + " has no property \"" + target.property + "\"");
    return *property;
}

// CardLeft(N) and CardTop(N), the card-slot tables.
engine::Int16* slot_entry(game::GameWindow& window, const Target& target)
{
    if (target.name != "CardLeft" && target.name != "CardTop") return nullptr;
    if (!target.index || !target.property.empty()) throw ScriptError(target.name + " takes an index, such as (1)");
    if (*target.index < 1 || *target.index > 20) throw ScriptError(member_text(target) + " is outside 1..20");
    auto& table = target.name == "CardLeft" ? window.CardLeft : window.CardTop;
    return &table(*target.index);
}

} // namespace

void ScriptDriver::click(const std::string& text)
{
    Target target = parse_target(text);
    if (!target.property.empty()) throw ScriptError("click takes a control, not a property");
    m_window.click(control_of(m_window, target));
}

void ScriptDriver::click_at(const std::string& x, const std::string& y)
{
    m_window.click_at(app::parse_float(x, "a position in twips"), app::parse_float(y, "a position in twips"));
}

void ScriptDriver::key(const std::string& name)
{
    static const std::pair<const char*, engine::Key> keys[] = {
        { "space", engine::Key::Space }, { "enter", engine::Key::Enter }, { "tab", engine::Key::Tab },
        { "backtab", engine::Key::Backtab }, { "left", engine::Key::Left }, { "right", engine::Key::Right },
        { "up", engine::Key::Up }, { "down", engine::Key::Down },
    };
    for (auto [text, key] : keys)
        if (name == text) return m_window.key(key);
    throw ScriptError("unknown key \"" + name + "\"");
}

void ScriptDriver::wait(const std::string& milliseconds)
{
    auto span = app::parse_whole<long long>(milliseconds, "milliseconds");
    if (span < 0) throw ScriptError("wait takes a time that is not negative");
    m_clock.advance(span);
}

void ScriptDriver::print(const std::string& text)
{
    if (text == "focus") {
        engine::Control* focus = m_window.focus();
        m_out << (focus ? focus->member_name() : "(none)") << '\n';
        return;
    }
    Target target = parse_target(text);
    if (engine::Int16* entry = slot_entry(m_window, target)) {
        m_out << entry->value() << '\n';
        return;
    }
    engine::Control& control = control_of(m_window, target);
    m_out << app::format_value(engine::read_property(control, property_of(control, target))) << '\n';
}

void ScriptDriver::set(const std::string& text, const std::string& value)
{
    Target target = parse_target(text);
    if (engine::Int16* entry = slot_entry(m_window, target)) {
        *entry = app::parse_whole<int16_t>(value, "a 16-bit integer");
        return;
    }
    engine::Control& control = control_of(m_window, target);
    engine::Property property = property_of(control, target);
    engine::PropertyValue parsed = app::parse_value(property, value, [&](std::string_view member) -> engine::PictureHandle {
        Target source = parse_target(std::string(member));
        auto* image = dynamic_cast<engine::Image*>(&control_of(m_window, source));
        return image ? image->picture() : nullptr;
    });
    m_window.run_as_event([&] { engine::write_property(control, property, parsed); });
}

void ScriptDriver::shot(const std::string& file)
{
    if (!m_pictures.shot) throw ScriptError("shot needs a build that draws the window");
    m_pictures.shot(m_window, file);
}

void ScriptDriver::save(const std::string& text, const std::string& file)
{
    Target target = parse_target(text);
    auto* image = dynamic_cast<engine::Image*>(&control_of(m_window, target));
    if (!image || target.property != "Picture") throw ScriptError("save takes an image's Picture, such as Image3(2).Picture");
    if (!image->picture()) throw ScriptError(member_text(target) + " carries no picture file");
    if (!m_pictures.save) throw ScriptError("save needs a build that carries the pictures");
    m_pictures.save(*image->picture(), file);
}

void ScriptDriver::sounds()
{
    for (const app::Cue& cue : m_cues_heard) m_out << app::cue_text(cue) << '\n';
    m_cues_heard.clear();
}
