// Invariants of the engine itself. A broken one is a bug in our code, not a
// run-time error of the game, so it stops the program at once wherever it is.
#pragma once

namespace engine {
[[noreturn]] void verify_failed(const char* condition, const char* file, int line);
}

#define VERIFY(condition) ((condition) ? void(0) : ::engine::verify_failed(#condition, __FILE__, __LINE__))
