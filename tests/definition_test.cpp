// SPDX-License-Identifier: GPL-3.0-or-later
// The window definition's guards: a control reached as the wrong class, a control
// table that disagrees with the window, and a wired handler with no code behind it
// each stop the program with the name of what is wrong. The agreement of the design
// tables with the control table is checked when the program is compiled.
#include <engine/control_array.h>
#include <engine/control_cast.h>
#include <engine/form.h>
#include <game/game_window.h>
#include <window/build.h>
#include <window/definition.h>

#include <gtest/gtest.h>

namespace {

using namespace engine;
using window::ControlRow;
using window::single;

// A window with one label and a two-member image array.
struct SmallForm {
    Form form { "Small" };
    SmallForm()
    {
        form.add<Label>("Label1", std::nullopt);
        form.add<Image>("Picture", 0);
        form.add<Image>("Picture", 1);
    }
};

TEST(DefinitionGuardsDeathTest, ControlReachedAsAnotherClassNamesIt)
{
    SmallForm small;
    EXPECT_DEATH(control_cast<Image>(small.form.single("Label1")), "Label1 is Label, not Image");
    EXPECT_DEATH(ControlArray<Label>(small.form, "Picture"), "Picture\\(0\\) is Image, not Label");
    EXPECT_DEATH(ControlArray<Image>(small.form, "Label1"), "Label1 has no members");
}

TEST(DefinitionGuardsDeathTest, TableThatDisagreesWithTheWindowNamesTheControl)
{
    SmallForm small;
    const ControlRow agrees[] = {
        { 1, "Label1", ControlClass::Label, single, single, Event::Change, nullptr },
        { 2, "Picture", ControlClass::Image, 0, 1, Event::Click, nullptr },
    };
    window::check_against_table(small.form, agrees); // passes

    const ControlRow wrong_class[] = {
        { 1, "Label1", ControlClass::Image, single, single, Event::Click, nullptr },
        { 2, "Picture", ControlClass::Image, 0, 1, Event::Click, nullptr },
    };
    EXPECT_DEATH(window::check_against_table(small.form, wrong_class),
        "Label1 is Label but the control table says Image");

    const ControlRow missing_member[] = {
        { 1, "Label1", ControlClass::Label, single, single, Event::Change, nullptr },
        { 2, "Picture", ControlClass::Image, 0, 2, Event::Click, nullptr },
    };
    EXPECT_DEATH(window::check_against_table(small.form, missing_member),
        "Picture\\(2\\) is in the control table but the window has no such control");

    const ControlRow missing_row[] = {
        { 1, "Label1", ControlClass::Label, single, single, Event::Change, nullptr },
    };
    EXPECT_DEATH(
        window::check_against_table(small.form, missing_row), "controls the control table does not list");
}

TEST(DefinitionGuardsDeathTest, WiredHandlerWithNoCodeNamesIt)
{
    SmallForm small;
    small.form.wire("Picture", Event::Click, "Picture_Click");
    small.form.wire_load("Form_Load");
    small.form.bind("Form_Load", [](int16_t) {});
    EXPECT_DEATH(small.form.verify_handlers_bound(), "Small wires Picture_Click, which no code is bound to");
    small.form.bind("Picture_Click", [](int16_t) {});
    small.form.verify_handlers_bound(); // passes
}

TEST(Definition, GameWindowIsBuiltWholeAndBound)
{
    game::GameWindow window; // constructing it runs every check above on the real table
    EXPECT_EQ(window.controls().size(), 185u);
    EXPECT_TRUE(window.unbound_handlers().empty());
    for (const ControlRow& row : window::control_table) {
        if (!row.handler) continue;
        auto first = row.first == single ? std::nullopt : std::optional<int>(row.first);
        EXPECT_TRUE(window.handles(*window.find(row.name, first), row.event)) << row.name;
    }
}

} // namespace
