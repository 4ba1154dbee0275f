// SPDX-License-Identifier: GPL-3.0-or-later
#include <engine/errors.h>

namespace engine {

std::string_view error_name(ErrorKind kind)
{
    // Gives the fixed phrase that follows "Run-time error: " in a report.
    switch (kind) {
    case ErrorKind::Conversion:
        return "conversion error";
    case ErrorKind::Overflow:
        return "overflow";
    case ErrorKind::DivisionByZero:
        return "division by zero";
    case ErrorKind::FloatingPoint:
        return "floating-point fault";
    case ErrorKind::Bounds:
        return "index out of bounds";
    case ErrorKind::Access:
        return "property not available";
    }
    // Reached only by a value outside the listed kinds.
    return "run-time error";
}

RuntimeError::RuntimeError(ErrorKind kind, std::string detail)
    : m_kind(kind)
    , m_report("Run-time error: " + std::string(error_name(kind)) + (detail.empty() ? "" : ": " + detail))
{
}

} // namespace engine

#include <engine/verify.h>

#include <cstdio>
#include <cstdlib>

void engine::verify_failed(std::string_view what, const char* file, int line)
{
    // Prints the place and the broken rule to stderr, then aborts; this never returns.
    std::fprintf(stderr, "%s:%d: engine invariant failed: %.*s\n", file, line, int(what.size()), what.data());
    std::abort();
}
