// SPDX-License-Identifier: GPL-3.0-or-later
// Long seeded runs of random clicks, keys and waits through the engine, checking the
// game's invariants after every event. A failure prints the seed and the events up to
// the first one that broke an invariant, as a script for the scenario driver.
#include <engine/control_cast.h>
#include <game/game_window.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using engine::Int16;
using game::GameWindow;

namespace {

// One random event, written as the driver's command that makes it.
struct Step {
    std::string command;
};

class RandomPlay {
public:
    explicit RandomPlay(uint32_t seed)
        : m_random(seed)
    {
        m_window.load(m_clock);
        for (int n = 1; n <= 20; ++n) m_load_slots[n] = slot_of(n);
        m_stars_before = star_rows();
    }

    // Makes one random event and returns the command that made it.
    std::string step()
    {
        int choice = pick(0, 999); // per mille: calm play, with the odd change of set or replay
        std::string command;
        if (choice < 450) {
            // Half the time the partner of the last card clicked, so that pairs are
            // found and rounds end, as they do when a child plays.
            int n = m_last_card && pick(0, 1) ? (m_last_card > 10 ? m_last_card - 10 : m_last_card + 10)
                                              : pick(1, 20);
            if (!m_window.Image1(n).visible()) n = pick(1, 20);
            m_last_card = n;
            command = "click " + engine::member_name("Image1", n);
            m_window.click(m_window.Image1(n));
        } else if (choice < 850) {
            int ms = pick(0, 1) ? pick(0, 1200) : pick(1, 300);
            command = "wait " + std::to_string(ms);
            m_clock.advance(ms);
        } else if (choice < 855) {
            int k = pick(1, 10);
            command = "click Option" + std::to_string(k);
            m_window.click(*m_window.find("Option" + std::to_string(k), std::nullopt));
        } else if (choice < 895) {
            int i = pick(0, 9);
            command = "click " + engine::member_name("Image3", i);
            m_window.click(m_window.Image3(i));
        } else if (choice < 935) {
            int i = pick(0, 5);
            command = "click " + engine::member_name("Command4", i);
            m_window.click(m_window.Command4(i));
        } else if (choice < 937) {
            command = "click Command1";
            m_window.click(m_window.Command1());
        } else if (choice < 980) {
            float x = float(pick(0, 14310)), y = float(pick(0, 9105));
            // Exit would end the run: a click that lands on it is made elsewhere.
            if (m_window.control_at(x, y) == &m_window.Command3()) x = 7000;
            std::ostringstream text;
            text << "click-at " << x << " " << y;
            command = text.str();
            m_window.click_at(x, y);
        } else {
            using engine::Key;
            static const std::array<Key, 9> keys { Key::Space, Key::Enter, Key::Tab, Key::Backtab, Key::Left,
                Key::Right, Key::Up, Key::Down, Key::F6 };
            Key key = keys[size_t(pick(0, 8))];
            bool presses = key == Key::Space || key == Key::Enter;
            if (presses && !m_window.in_board() && m_window.focus() == &m_window.Command3()) key = Key::Tab;
            command = "key " + std::string(engine::key_name(key));
            m_window.key(key);
        }
        return command;
    }

    // The first broken invariant, or an empty string.
    std::string broken_invariant()
    {
        if (m_window.failure()) return "run-time error: " + m_window.failure()->report();
        if (m_window.unloaded()) return "the window unloaded";

        // The card cursor stands on a card still on the board, whenever one is left.
        if (m_window.in_board()) {
            engine::Control* cursor = m_window.cursor();
            bool any_card = false;
            for (int n = 1; n <= 20; ++n) any_card |= m_window.Image1(n).visible();
            if (any_card && !cursor) return "the card cursor is lost while cards are on the board";
            if (cursor && (!cursor->visible() || !m_window.board_place(*cursor)))
                return "the card cursor stands on " + cursor->member_name() + ", which is not on the board";
        }

        int empty = 0;
        for (int e = 0; e <= 2; ++e) {
            const std::string& entry = m_window.Label3(e).caption();
            if (entry == "50") {
                ++empty;
                continue;
            }
            int n = std::atoi(entry.c_str());
            if (n < 1 || n > 20 || std::to_string(n) != entry)
                return "ring entry " + std::to_string(e) + " is " + entry;
        }
        if (empty < 1) return "no empty ring entry";

        std::set<std::pair<int, int>> taken;
        for (int n = 1; n <= 20; ++n) {
            if (n <= 10 && m_window.Image1(n).visible() != m_window.Image1(n + 10).visible())
                return "card " + std::to_string(n) + " and its partner differ in visibility";
            auto slot = slot_of(n);
            if (!taken.insert(slot).second) return "two cards share a slot";
            bool first_half_slot = false;
            for (int m = 1; m <= 10; ++m) first_half_slot |= m_load_slots[m] == slot;
            if (first_half_slot != (n <= 10))
                return "card " + std::to_string(n) + " stands in the other half's slot";
        }

        auto stars = star_rows();
        for (int set = 1; set <= 10; ++set) {
            const auto& row = stars[size_t(set)];
            if (row.size() > 3) return "more than three stars";
            for (size_t c = 0; c < row.size(); ++c)
                if (row[c] != int(c)) return "a star row that does not fill from the left";
            if (row != m_stars_before[size_t(set)] && !row.empty()
                && row.size() > m_stars_before[size_t(set)].size() && !selected(set))
                return "a star for set " + std::to_string(set) + ", which is not selected";
        }
        for (int set = 1; set <= 10; ++set)
            if (stars[size_t(set)].size() > m_stars_before[size_t(set)].size()) ++m_stars_given;
        m_stars_before = stars;
        return {};
    }

    int stars_given() const { return m_stars_given; }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    std::pair<int, int> slot_of(int n) const
    {
        return { int(m_window.Image1(n).left()), int(m_window.Image1(n).top()) };
    }

    bool selected(int set) const
    {
        return engine::control_cast<engine::OptionButton>(m_window.single("Option" + std::to_string(set)))
            .value();
    }

    // For each set, the columns of its visible stars; a row must fill from the left.
    std::array<std::vector<int>, 11> star_rows() const
    {
        std::array<std::vector<int>, 11> rows;
        for (int k = 0; k <= 29; ++k)
            if (m_window.Image12(k).visible()) rows[size_t(k / 3 + 1)].push_back(k % 3);
        return rows;
    }

    std::mt19937 m_random;
    GameWindow m_window;
    engine::VirtualClock m_clock { m_window };
    std::array<std::pair<int, int>, 21> m_load_slots {};
    std::array<std::vector<int>, 11> m_stars_before;
    int m_last_card = 0;
    int m_stars_given = 0;
};

TEST(RandomPlay, InvariantsHoldAfterEveryEvent)
{
    const int runs = 40, events_per_run = 7500;
    int stars_given = 0;
    for (uint32_t seed = 1; seed <= runs; ++seed) {
        RandomPlay play(seed);
        std::vector<std::string> script;
        for (int event = 0; event < events_per_run; ++event) {
            script.push_back(play.step());
            if (std::string broken = play.broken_invariant(); !broken.empty()) {
                std::ostringstream shown;
                for (const auto& line : script) shown << line << '\n';
                FAIL() << "seed " << seed << ", event " << event + 1 << ": " << broken
                       << "\nthe events up to it, as a script:\n"
                       << shown.str();
            }
        }
        stars_given += play.stars_given();
    }
    // Play that never finishes a round would leave the round's end untested.
    EXPECT_GT(stars_given, runs);
}

} // namespace
