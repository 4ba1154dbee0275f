// SPDX-License-Identifier: GPL-3.0-or-later
// Twenty-four hours of virtual time with a click now and then: the tick label keeps
// its cycle, and the heap does not grow once the game has settled.
#include <game/game_window.h>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define MURVANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MURVANE_UNDER_ASAN 1
#endif
#endif

#ifdef MURVANE_UNDER_ASAN
#include <cstddef>
// The sanitizer runtime's own count of the bytes its allocator has handed out and
// not taken back (declared here: GCC does not ship the header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// The bytes the program holds on the heap. AddressSanitizer puts an allocator of
// its own in place of the C library's, whose figures then stay at nought; the
// sanitizer's own count is the same measure there, so the check holds in both.
size_t heap_in_use()
{
#ifdef MURVANE_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST(DayOfTicks, TheTickKeepsItsCycleAndMemoryStaysFlat)
{
    game::GameWindow window;
    engine::VirtualClock clock(window);
    window.load(clock);

    const char* cycle[] = { "0", "1", "2" };
    size_t settled = 0;
    for (int second = 1; second <= 24 * 60 * 60; ++second) {
        clock.advance(1000);
        ASSERT_EQ(window.Label2().caption(), cycle[second % 3]) << "at second " << second;
        // A pair now and then, and another card, so that pairs are found and rounds end.
        if (second % 37 == 0) {
            int n = 1 + second / 37 % 10;
            window.click(window.Image1(n));
            window.click(window.Image1(n + 10));
        }
        if (second % 301 == 0) window.click(window.Image1(1 + second % 20));
        if (second == 60 * 60) settled = heap_in_use();
    }
    ASSERT_GT(settled, 0u) << "the heap figure must measure something";
    ASSERT_FALSE(window.failure()) << window.failure()->report();
    EXPECT_EQ(clock.now(), 24 * 60 * 60 * 1000);
    EXPECT_LE(heap_in_use(), settled + 16 * 1024) << "the heap grew over a day of ticks";
}

} // namespace
