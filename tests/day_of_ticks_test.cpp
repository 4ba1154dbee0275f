// Twenty-four hours of virtual time with a click now and then: the tick label keeps
// its cycle, and the heap does not grow once the game has settled.
#include <game/game_window.h>

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

size_t heap_in_use() { return mallinfo2().uordblks; }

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
    ASSERT_FALSE(window.failure()) << window.failure()->report();
    EXPECT_EQ(clock.now(), 24 * 60 * 60 * 1000);
    EXPECT_LE(heap_in_use(), settled + 16 * 1024) << "the heap grew over a day of ticks";
}

} // namespace
