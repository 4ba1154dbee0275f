// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop player without a sound server: the mixer follows the cue logic's
// rule (a number cuts the number still said, everything else sounds on to its
// end), sums its sounds within 16 bits and plays again what a dropped server
// buffer lost; the player's thread, fed to a stand-in for the server, lets a
// round's fanfare end under the next card, tries a lost server again at a later
// cue, and never holds up the game's exit.
#include <app/sound_player.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using app::MixEntry;
using app::Samples;
using window::Cue;
using What = MixEntry::What;

constexpr int rate = app::SoundPlayer::sample_rate;
constexpr int64_t seconds(double s) { return int64_t(s * rate); }
// What the player mixes and writes at a time.
constexpr int64_t chunk = rate / 100;

const Cue whoosh { Cue::Kind::Whoosh }, shuffle { Cue::Kind::Shuffle }, star { Cue::Kind::Star },
    chime { Cue::Kind::Chime };
Cue say(int number) { return { Cue::Kind::Say, { number, window::Language::Arabic } }; }

// A sound of `length` samples, each its own place in it (so that a test sees
// which sample is played), offset by `from`.
Samples ramp(int64_t length, int from = 0)
{
    Samples samples(static_cast<size_t>(length));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(from + int(i % 10000));
    return samples;
}

// The mixer's log, the entries of one kind.
struct Log {
    std::vector<MixEntry> entries;
    app::SoundMix::Log sink()
    {
        return [this](const MixEntry& entry) { entries.push_back(entry); };
    }
    std::vector<MixEntry> of(What what) const
    {
        std::vector<MixEntry> found;
        for (const MixEntry& entry : entries)
            if (entry.what == what) found.push_back(entry);
        return found;
    }
};

void render(app::SoundMix& mix, int64_t count)
{
    Samples out(static_cast<size_t>(count));
    mix.render(out.data(), out.size());
}

void render_until_idle(app::SoundMix& mix)
{
    for (int i = 0; i < 1000 && !mix.idle(); ++i) render(mix, 220);
}

TEST(SoundMix, TheRuleOfWhichCueCutsWhich)
{
    // Only a number cuts, and only a number.
    const Cue kinds[] = { say(3), chime, whoosh, shuffle, star, Cue { Cue::Kind::Star3 } };
    for (const Cue& starting : kinds)
        for (const Cue& sounding : kinds) {
            bool numbers = starting.kind == Cue::Kind::Say && sounding.kind == Cue::Kind::Say;
            EXPECT_EQ(window::cue_stops(starting, sounding), numbers)
                << window::cue_text(starting) << " over " << window::cue_text(sounding);
            EXPECT_EQ(window::cue_cuts(starting), starting.kind == Cue::Kind::Say);
        }
}

// After the last pair, a card tapped on the new board at once: its number sounds
// over the round's sounds, and the fanfare plays to its end.
TEST(SoundMix, ACardTappedAfterTheStarLetsTheFanfareEnd)
{
    Log log;
    app::SoundMix mix(seconds(0.3), log.sink());
    const Samples whoosh_sound = ramp(seconds(0.6)), shuffle_sound = ramp(seconds(0.8)),
                  star_sound = ramp(seconds(1.9)), four = ramp(seconds(0.5));
    mix.start(whoosh, whoosh_sound);
    mix.start(shuffle, shuffle_sound);
    mix.start(star, star_sound);
    render(mix, seconds(0.45));
    mix.start(say(4), four);
    render_until_idle(mix);

    EXPECT_EQ(log.of(What::Started),
        (std::vector<MixEntry> { { What::Started, whoosh, 0 }, { What::Started, shuffle, 0 },
            { What::Started, star, 0 }, { What::Started, say(4), seconds(0.45) } }));
    EXPECT_TRUE(log.of(What::Cut).empty());
    EXPECT_EQ(log.of(What::Ended),
        (std::vector<MixEntry> { { What::Ended, whoosh, seconds(0.6) },
            { What::Ended, shuffle, seconds(0.8) }, { What::Ended, say(4), seconds(0.45) + seconds(0.5) },
            { What::Ended, star, seconds(1.9) } }));
}

TEST(SoundMix, ANumberCutsTheNumberStillSaidAndNothingElse)
{
    Log log;
    app::SoundMix mix(seconds(0.3), log.sink());
    const Samples three = ramp(seconds(0.5)), five = ramp(seconds(0.5)), chime_sound = ramp(seconds(0.8));
    mix.start(say(3), three);
    mix.start(chime, chime_sound); // the chime does not cut the number
    render(mix, seconds(0.1));
    mix.start(say(5), five);
    render_until_idle(mix);

    EXPECT_EQ(log.of(What::Cut), (std::vector<MixEntry> { { What::Cut, say(3), seconds(0.1) } }));
    EXPECT_EQ(log.of(What::Ended),
        (std::vector<MixEntry> {
            { What::Ended, say(5), seconds(0.6) }, { What::Ended, chime, seconds(0.8) } }));
}

TEST(SoundMix, SoundsAreSummedWithinSixteenBits)
{
    struct Case {
        int16_t first, second, heard;
    };
    const Case cases[] = {
        { 1000, 2000, 3000 },
        { 20000, 20000, 32767 },
        { -20000, -20000, -32768 },
        { 30000, -30000, 0 },
    };
    for (const Case& c : cases) {
        app::SoundMix mix(0);
        const Samples first(100, c.first), second(100, c.second);
        mix.start(chime, first);
        mix.start(star, second);
        Samples out(150, 1);
        mix.render(out.data(), out.size());
        EXPECT_EQ(out[0], c.heard) << c.first << " + " << c.second;
        EXPECT_EQ(out[99], c.heard);
        EXPECT_EQ(out[100], 0) << "silence after the sounds";
    }
}

// What the server dropped unheard is mixed again: the sounds go on from where the
// listener was, an ended one included, and a sound started in that stretch starts there.
TEST(SoundMix, ARewindPlaysAgainWhatWasDropped)
{
    app::SoundMix mix(seconds(0.3));
    const Samples star_sound = ramp(1000), chime_sound = ramp(500, 20000);
    mix.start(star, star_sound);
    render(mix, 900);
    mix.start(chime, chime_sound);
    render(mix, 200); // the star has ended at 1000
    mix.rewind(300);
    EXPECT_EQ(mix.position(), 800);
    Samples out(300);
    mix.render(out.data(), out.size());
    EXPECT_EQ(out[0], 800 + 20000) << "the star from 800, and the chime started at the new place";
    EXPECT_EQ(out[199], 999 + 20000 + 199);
    EXPECT_EQ(out[200], 20000 + 200) << "the star ended again at 1000";
}

// A stand-in for the sound server, driven by the test: it takes as many samples as
// it is allowed (the server's pace), may fail to connect or to take samples, and
// may never answer a connection.
struct Server {
    std::mutex mutex;
    std::condition_variable changed;
    int64_t allowed = 0, taken = 0;
    int opens = 0, closes = 0, flushes = 0;
    std::vector<bool> open_results; // one for each connection; true when none is left
    bool fail_next_write = false;
    bool never_answer = false, answering = false, released = false;

    void allow(int64_t samples)
    {
        std::unique_lock lock(mutex);
        allowed += samples;
        changed.notify_all();
    }
    // Waits until the player has taken all it was allowed, or is waiting for a cue.
    bool wait_taken()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return taken == allowed; });
    }
    void release()
    {
        std::unique_lock lock(mutex);
        released = true;
        changed.notify_all();
    }
};

class FakeOutput final : public app::SoundOutput {
public:
    explicit FakeOutput(std::shared_ptr<Server> server)
        : m_server(std::move(server))
    {
    }
    bool open() override
    {
        std::unique_lock lock(m_server->mutex);
        int index = m_server->opens++;
        if (m_server->never_answer) {
            m_server->answering = true;
            m_server->changed.notify_all();
            m_server->changed.wait(lock, [this] { return m_server->released; });
            return false;
        }
        return size_t(index) >= m_server->open_results.size() || m_server->open_results[size_t(index)];
    }
    bool write(const int16_t*, size_t count) override
    {
        std::unique_lock lock(m_server->mutex);
        m_server->changed.wait(lock, [&] { return m_server->taken + int64_t(count) <= m_server->allowed; });
        if (std::exchange(m_server->fail_next_write, false)) return false;
        m_server->taken += int64_t(count);
        m_server->changed.notify_all();
        return true;
    }
    int64_t unheard() override { return 0; }
    void flush() override
    {
        std::lock_guard lock(m_server->mutex);
        ++m_server->flushes;
    }
    void close() override
    {
        std::lock_guard lock(m_server->mutex);
        ++m_server->closes;
    }

private:
    std::shared_ptr<Server> m_server;
};

// The player's log, shared with its thread.
struct SharedLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<MixEntry> entries;

    app::SoundMix::Log sink()
    {
        return [this](const MixEntry& entry) {
            std::lock_guard lock(mutex);
            entries.push_back(entry);
            changed.notify_all();
        };
    }
    bool wait_for(const MixEntry& entry)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
            [&] { return std::find(entries.begin(), entries.end(), entry) != entries.end(); });
    }
    bool wait_for(What what, const Cue& cue)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::any_of(entries.begin(), entries.end(),
                [&](const MixEntry& entry) { return entry.what == what && entry.cue == cue; });
        });
    }
    std::vector<MixEntry> of(What what)
    {
        std::lock_guard lock(mutex);
        std::vector<MixEntry> found;
        for (const MixEntry& entry : entries)
            if (entry.what == what) found.push_back(entry);
        return found;
    }
};

// A clock the test moves.
struct TestClock {
    std::atomic<int64_t> milliseconds { 0 };
    app::SoundPlayer::Clock clock()
    {
        return [this] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(milliseconds.load()));
        };
    }
};

app::SoundPlayer::Bank bank()
{
    app::SoundPlayer::Bank sounds;
    sounds[window::cue_file(whoosh)] = ramp(seconds(0.6));
    sounds[window::cue_file(shuffle)] = ramp(seconds(0.8));
    sounds[window::cue_file(star)] = ramp(seconds(1.9));
    for (int number = 1; number <= 10; ++number) sounds[window::cue_file(say(number))] = ramp(seconds(0.5));
    return sounds;
}

TEST(SoundPlayer, ACardTappedAfterTheStarLetsTheFanfareEnd)
{
    auto server = std::make_shared<Server>();
    SharedLog log;
    app::SoundPlayer player(std::make_unique<FakeOutput>(server), log.sink());
    player.start(bank);
    // The round's last pair leaves: its whoosh, the new deal and the star, at once.
    player.play({ whoosh, shuffle, star });
    // 0.45 s heard, a card is tapped on the new board.
    server->allow(45 * chunk);
    ASSERT_TRUE(server->wait_taken());
    player.play({ say(4) });
    server->allow(seconds(3));
    ASSERT_TRUE(log.wait_for({ What::Ended, star, seconds(1.9) })) << "the fanfare plays to its end";
    ASSERT_TRUE(log.wait_for(What::Ended, say(4)));
    EXPECT_TRUE(log.of(What::Cut).empty());
    auto started = log.of(What::Started);
    ASSERT_EQ(started.size(), 4u);
    // The tap comes while the thread waits to write the 46th chunk, or just before.
    EXPECT_EQ(started[3].cue, say(4));
    EXPECT_GE(started[3].at, 45 * chunk) << "the number starts at the next chunk, over the round's sounds";
    EXPECT_LE(started[3].at, 46 * chunk);
    auto ended = log.of(What::Ended);
    EXPECT_NE(
        std::find(ended.begin(), ended.end(), MixEntry { What::Ended, say(4), started[3].at + seconds(0.5) }),
        ended.end());
}

TEST(SoundPlayer, AServerThatFailedIsTriedAgainAtACueASecondLater)
{
    auto server = std::make_shared<Server>();
    server->open_results = { false };
    server->allow(10 * chunk);
    SharedLog log;
    TestClock clock;
    app::SoundPlayer player(std::make_unique<FakeOutput>(server), log.sink(), clock.clock());
    player.start(bank);

    auto opens = [&] {
        std::lock_guard lock(server->mutex);
        return server->opens;
    };
    player.play({ say(1) }); // at 0 s: the server cannot be reached
    ASSERT_TRUE(log.wait_for({ What::Unheard, say(1), 0 }));
    EXPECT_EQ(opens(), 1);
    clock.milliseconds = 500;
    player.play({ say(2) }); // too soon to try again
    ASSERT_TRUE(log.wait_for({ What::Unheard, say(2), 0 }));
    EXPECT_EQ(opens(), 1);
    clock.milliseconds = 1000;
    player.play({ say(3) }); // a second later: tried again, and heard
    ASSERT_TRUE(log.wait_for({ What::Started, say(3), 0 }));
    EXPECT_EQ(opens(), 2);
    EXPECT_EQ(log.of(What::Started).size(), 1u) << "the cues of the failed connection are not kept";

    // A connection lost while playing is tried afresh by a later cue.
    ASSERT_TRUE(server->wait_taken());
    {
        std::lock_guard lock(server->mutex);
        server->fail_next_write = true;
    }
    server->allow(seconds(10));
    ASSERT_TRUE(log.wait_for(What::Cut, say(3))) << "the server went away";
    clock.milliseconds = 2000;
    player.play({ say(4) });
    ASSERT_TRUE(log.wait_for(What::Ended, say(4)));
    EXPECT_EQ(opens(), 3);
}

// The game's exit does not wait for a server that never answers: the player's
// thread is left to the process's end, and ends itself once the server lets it go.
TEST(SoundPlayer, ExitDoesNotWaitForAServerThatNeverAnswers)
{
    auto server = std::make_shared<Server>();
    server->never_answer = true;
    std::chrono::steady_clock::duration exit_took {};
    {
        auto player = std::make_unique<app::SoundPlayer>(std::make_unique<FakeOutput>(server));
        player->start(bank);
        player->play({ say(1) });
        {
            std::unique_lock lock(server->mutex);
            ASSERT_TRUE(
                server->changed.wait_for(lock, std::chrono::seconds(10), [&] { return server->answering; }));
        }
        auto before = std::chrono::steady_clock::now();
        player.reset();
        exit_took = std::chrono::steady_clock::now() - before;
    }
    {
        std::lock_guard lock(server->mutex);
        EXPECT_FALSE(server->released) << "the player was let go while the server held it";
    }
    RecordProperty(
        "exit_milliseconds", int(std::chrono::duration_cast<std::chrono::milliseconds>(exit_took).count()));
    server->release();
    // The thread, let go, ends and closes nothing it did not open.
    std::unique_lock lock(server->mutex);
    EXPECT_EQ(server->closes, 0);
}

} // namespace
