// SPDX-License-Identifier: GPL-3.0-or-later
// GameWindow's controls, reached by name as the handlers reach them: one accessor
// per named control, in the order of the control table (control_table.h), which
// they are expanded from. An array's accessor yields the whole array; with an
// index it yields a member. Each accessor checks its control's class once, when
// the window is built.
#pragma once

#include <engine/control_array.h>
#include <engine/control_cast.h>
#include <engine/form.h>
#include <window/board.h>
#include <window/build.h>
#include <window/control_table.h>

namespace window {

// A form built from the definition, its board of cards known, before any accessor
// looks for its controls.
class DefinedForm : public engine::Form {
protected:
    DefinedForm()
        : Form("GameWindow")
    {
        build(*this);
        set_board(board);
        set_chooser(card_backs);
    }

    template<typename T> T& control(const char* name) { return engine::control_cast<T>(single(name)); }
};

// The members column chooses the accessor: `single` or `array(first, last)`.
#define MURVANE_ACCESSOR_single MURVANE_SINGLE_ACCESSOR
#define MURVANE_ACCESSOR_array(first, last) MURVANE_ARRAY_ACCESSOR
#define MURVANE_SINGLE_ACCESSOR(name, control_class)                                                         \
public:                                                                                                      \
    engine::control_class& name() const { return m_##name; }                                                 \
                                                                                                             \
private:                                                                                                     \
    engine::control_class& m_##name { control<engine::control_class>(#name) };
#define MURVANE_ARRAY_ACCESSOR(name, control_class)                                                          \
public:                                                                                                      \
    engine::ControlArray<engine::control_class>& name() { return m_##name; }                                 \
    engine::control_class& name(engine::Int16 index) const { return m_##name(index); }                       \
                                                                                                             \
private:                                                                                                     \
    engine::ControlArray<engine::control_class> m_##name { *this, #name };
#define MURVANE_ACCESSOR(id, name, control_class, members, handler)                                          \
    MURVANE_PASTE(MURVANE_ACCESSOR_, members)(name, control_class)

class GameWindowControls : public DefinedForm {
    MURVANE_GAME_WINDOW_CONTROLS(MURVANE_ACCESSOR)
};

#undef MURVANE_ACCESSOR
#undef MURVANE_ARRAY_ACCESSOR
#undef MURVANE_SINGLE_ACCESSOR
#undef MURVANE_ACCESSOR_array
#undef MURVANE_ACCESSOR_single

} // namespace window
