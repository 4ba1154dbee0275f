// SPDX-License-Identifier: GPL-3.0-or-later
// A control array: the members of one name, reached by index. Only the indices
// of the definition exist; any other is a bounds error.
#pragma once

#include <engine/control_cast.h>
#include <engine/form.h>
#include <engine/int16.h>

#include <string>
#include <vector>

namespace engine {

template<typename T> class ControlArray {
public:
    ControlArray(const Form& form, std::string name)
        : m_name(std::move(name))
    {
        for (auto& control : form.controls()) {
            if (control->name() != m_name || !control->index()) continue;
            size_t at = size_t(*control->index());
            if (at >= m_members.size()) m_members.resize(at + 1, nullptr);
            m_members[at] = &control_cast<T>(*control);
        }
        VERIFY_WITH(!m_members.empty(), m_name + " has no members: it is not a control array of the window");
    }

    T& Item(Int16 index) const
    {
        int at = index.value();
        if (at < 0 || size_t(at) >= m_members.size() || !m_members[size_t(at)])
            throw RuntimeError(ErrorKind::Bounds, member_name(m_name, at) + " is not a member of " + m_name);
        return *m_members[size_t(at)];
    }
    T& operator()(Int16 index) const { return Item(index); }

private:
    std::string m_name;
    std::vector<T*> m_members;
};

} // namespace engine
