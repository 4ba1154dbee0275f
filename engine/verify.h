// SPDX-License-Identifier: GPL-3.0-or-later
// Invariants of the engine itself. A broken one is a bug in our code (or in the
// window definition), not a run-time error of the game, so it stops the program at
// once wherever it is, saying what broke.
#pragma once

#include <string_view>

namespace engine {
[[noreturn]] void verify_failed(std::string_view what, const char* file, int line);
}

#define VERIFY(condition) ((condition) ? void(0) : ::engine::verify_failed(#condition, __FILE__, __LINE__))
// With a message built only when the invariant is broken: VERIFY_WITH(ok, name + " ...").
#define VERIFY_WITH(condition, message)                                                                      \
    ((condition) ? void(0) : ::engine::verify_failed((message), __FILE__, __LINE__))
