// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt window's last catch: Qt cannot carry an exception through its event
// handlers, so what they run of the form runs through here.
#pragma once

#include <engine/form.h>

#include <exception>
#include <string>
#include <utility>

namespace engine {

// The report of an exception that left the form's code: a run-time error's own
// report, otherwise "Internal error: " and what the exception says.
std::string fault_report(std::exception_ptr);

// Runs `work`; an exception leaving it ends the program as a run-time error does
// (Form::end_after_fault) and goes no further.
template<typename Work> void run_guarded(Form& form, Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
    } catch (...) {
        form.end_after_fault(fault_report(std::current_exception()));
    }
}

} // namespace engine
