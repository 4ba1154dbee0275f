// SPDX-License-Identifier: GPL-3.0-or-later
// The keys the window answers, and the one table of their names that the scenario
// driver's `key` command, the tests and whoever reports a key all read. Adding a key
// adds a value to Key and a row to key_names.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Key { Space, Enter, Tab, Backtab, Left, Right, Up, Down, F6 };

struct KeyName {
    Key key;
    std::string_view name;
};

inline constexpr KeyName key_names[] = {
    { Key::Space, "space" },
    { Key::Enter, "enter" },
    { Key::Tab, "tab" },
    { Key::Backtab, "backtab" },
    { Key::Left, "left" },
    { Key::Right, "right" },
    { Key::Up, "up" },
    { Key::Down, "down" },
    { Key::F6, "f6" },
};

// The key a name stands for; none for a name the table does not have.
constexpr std::optional<Key> key_named(std::string_view name)
{
    for (const KeyName& row : key_names)
        if (row.name == name) return row.key;
    return std::nullopt;
}

// The name of a key.
constexpr std::string_view key_name(Key key)
{
    for (const KeyName& row : key_names)
        if (row.key == key) return row.name;
    return {};
}

// Each key has one row and each name one key.
constexpr bool key_names_are_unique()
{
    for (const KeyName& a : key_names)
        for (const KeyName& b : key_names)
            if (&a != &b && (a.key == b.key || a.name == b.name)) return false;
    return true;
}
static_assert(key_names_are_unique(), "a key or a name appears twice in key_names");

} // namespace engine
