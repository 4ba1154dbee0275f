// SPDX-License-Identifier: GPL-3.0-or-later
// Run-time errors of the forms engine: the one kind of failure a handler can meet.
// They unwind the handler that raised them and end the program after a report.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace engine {

enum class ErrorKind {
    Conversion, // text that does not read as a number
    Overflow, // a value outside the range of its integer type
    DivisionByZero, // an integer remainder by zero
    FloatingPoint, // invalid operation, division by zero or overflow in floating arithmetic
    Bounds, // an index outside a table or a control array
    Access, // a property or method the control does not have
};

std::string_view error_name(ErrorKind);

class RuntimeError : public std::exception {
public:
    RuntimeError(ErrorKind kind, std::string detail);

    ErrorKind kind() const { return m_kind; }
    // The report shown to the user, the kind's name and then the detail:
    // "Run-time error: index out of bounds: CardLeft(21) is outside 1..20".
    const std::string& report() const { return m_report; }
    const char* what() const noexcept override { return m_report.c_str(); }

private:
    ErrorKind m_kind;
    std::string m_report;
};

} // namespace engine
