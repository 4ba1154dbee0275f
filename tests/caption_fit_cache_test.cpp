// SPDX-License-Identifier: GPL-3.0-or-later
// The cache of fitted caption sizes stays within its bounds however many captions,
// and however long, a script sets; what it keeps it still answers.
#include <engine/qt/caption_fit_cache.h>

#include <gtest/gtest.h>

namespace {

TEST(CaptionFitCache, AnswersWhatItKeeps)
{
    engine::CaptionFitCache cache(4, 100);
    cache.insert("Arial/600/Exit", 16);
    EXPECT_EQ(cache.find("Arial/600/Exit"), 16);
    EXPECT_EQ(cache.find("Arial/600/Replay"), std::nullopt);
}

TEST(CaptionFitCache, StaysWithinEntriesAndCharactersWhateverIsSet)
{
    engine::CaptionFitCache cache(512, 64 * 1024);
    const QString megabyte(1 << 20, QChar('x'));
    for (int i = 0; i < 20000; ++i) {
        cache.insert(QString::number(i), 12);
        if (i % 1000 == 0) cache.insert(megabyte + QString::number(i), 8);
        if (i % 10 == 0) cache.insert(QString(3000, QChar('a' + i % 26)) + QString::number(i), 10);
        ASSERT_LE(cache.entries(), 512);
        ASSERT_LE(cache.chars(), 64 * 1024);
    }
    EXPECT_EQ(cache.find(megabyte + "0"), std::nullopt) << "a key past the whole budget is never kept";
    EXPECT_EQ(cache.find("19999"), 12) << "the latest entries are kept";
}

} // namespace
