// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/qt/fault_guard.h>

#include <engine/errors.h>

namespace engine {

std::string fault_report(std::exception_ptr fault)
{
    // Rethrowing is how an exception_ptr shows its type. RuntimeError is tried first for its own
    // report.
    try {
        std::rethrow_exception(fault);
    } catch (const RuntimeError& error) {
        return error.report();
    } catch (const std::exception& error) {
        return std::string("Internal error: ") + error.what();
    } catch (...) {
        // Throws of non-standard types still yield a report.
        return "Internal error: an exception of unknown type";
    }
}

} // namespace engine
