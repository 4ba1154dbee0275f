// SPDX-License-Identifier: GPL-3.0-or-later
// The moments of play, from the real game driven through its events: each kind with
// its data, in the order the player sees their causes; every listener of one
// observer hears the same; and the screen reader's words made of them.
#include <game/game_window.h>
#include <window/narration.h>
#include <window/play_moments.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using window::Moment;

// Writes one line per moment. Cards and pairs get " card language number", for example "card 4 ar
// 4".
std::string text_of(const Moment& moment)
{
    auto face = [&] {
        return " " + std::to_string(moment.card) + " "
            + (moment.face.language == window::Language::English ? "en " : "ar ")
            + std::to_string(moment.face.number);
    };
    switch (moment.kind) {
    case Moment::Kind::CardShown:
        return "card" + face();
    case Moment::Kind::PairShown:
        return "pair" + face();
    case Moment::Kind::PairGone:
        return "gone, " + std::to_string(moment.pairs_left) + " left";
    case Moment::Kind::Deal:
        return "deal";
    case Moment::Kind::StarWon:
        return "star of set " + std::to_string(moment.set) + ", place " + std::to_string(moment.star) + ", "
            + std::to_string(moment.stars) + " shown";
    case Moment::Kind::RoundFinished:
        return "round";
    }
    // Reached only for a kind outside the listed cases.
    return "?";
}

// The game loaded, with every moment heard written down, one line each.
struct Play {
    Play()
    {
        // Listening starts after load, so only moments from later events are written down.
        window.load(clock);
        // Each event delivers its moments as one span, and each moment becomes one line in heard.
        window.moments.listen([this](std::span<const Moment> event) {
            for (const Moment& moment : event) heard.push_back(text_of(moment));
        });
    }

    void click(const char* name, std::optional<int> index = std::nullopt)
    {
        // find must know the name and index, since its result is dereferenced.
        window.click(*window.find(name, index));
    }
    void hide(int card)
    {
        // Running the change as an event makes a hidden card count as taken off by hand.
        window.run_as_event([&] { window.Image1(card).set_visible(false); });
    }
    void show_star(int member)
    {
        window.run_as_event([&] { window.Image12(member).set_visible(true); });
    }
    // Every card but the pair 10 and 20 taken off by hand, one event each.
    void leave_one_pair()
    {
        // Cards 1 to 9 and 11 to 19 are hidden, 18 cards, leaving cards 10 and 20, which pair as 6
        // and 16 do.
        for (int card = 1; card <= 19; ++card)
            if (card != 10) hide(card);
    }
    // Every pair but the last taken off by hand, and the last one found.
    void find_last_pair()
    {
        leave_one_pair();
        click("Image1", 10);
        click("Image1", 20);
    }
    // The last pair taken at the tick: the round ends.
    void finish_round()
    {
        find_last_pair();
        // The clock advance brings the tick that takes the pair found.
        clock.advance(1000);
    }

    game::GameWindow window;
    // The clock is declared after window, so it is built with a window that already exists.
    engine::VirtualClock clock { window };
    std::vector<std::string> heard;
};

TEST(PlayMoments, EachKindWithItsData)
{
    // before sets the scene and play is what is heard. heard is cleared between the two, so only
    // play's moments are compared.
    struct Case {
        const char* what;
        std::function<void(Play&)> before; // not heard
        std::function<void(Play&)> play; // heard
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "a card shown: which card, its number, Arabic for pips", {}, [](Play& p) { p.click("Image1", 4); },
            { "card 4 ar 4" } },
        { "Arabic for balls too", [](Play& p) { p.click("Option2"); }, [](Play& p) { p.click("Image1", 13); },
            { "card 13 ar 3" } },
        { "English for an English word", [](Play& p) { p.click("Option9"); },
            [](Play& p) { p.click("Image1", 12); }, { "card 12 en 2" } },
        { "a card turned again is shown again", [](Play& p) { p.click("Image1", 7); },
            [](Play& p) { p.click("Image1", 7); }, { "card 7 ar 7" } },
        { "a pair shown: the card clicked, then its partner back face up",
            [](Play& p) { p.click("Image1", 6); }, [](Play& p) { p.click("Image1", 16); },
            { "card 16 ar 6", "pair 6 ar 6" } },
        { "no pair: the other card turns face down, silently", [](Play& p) { p.click("Image1", 6); },
            [](Play& p) { p.click("Image1", 15); }, { "card 15 ar 5" } },
        { "a pair gone at the next tick, with the pairs left",
            [](Play& p) {
                p.click("Image1", 6);
                p.click("Image1", 16);
            },
            [](Play& p) { p.clock.advance(1000); }, { "gone, 9 left" } },
        { "a tick with nothing to take has no moment", {}, [](Play& p) { p.clock.advance(1000); }, {} },
        { "a pair taken off by hand: the second of the two", {},
            [](Play& p) {
                // Hiding card 3 completes nothing, and hiding 13 completes the pair, so one moment
                // is heard.
                p.hide(3);
                p.hide(13);
            },
            { "gone, 9 left" } },
        { "a deal: a set chosen", {}, [](Play& p) { p.click("Option5"); }, { "deal" } },
        { "a deal: Replay, whose stars leave without a moment", [](Play& p) { p.finish_round(); },
            [](Play& p) { p.click("Command1"); }, { "deal" } },
        { "no deal: a card moved by hand", {},
            [](Play& p) { p.window.run_as_event([&] { p.window.Image1(4).set_left(100); }); }, {} },
        { "the round's last pair: gone, the round finished, the deal, the star",
            [](Play& p) { p.find_last_pair(); }, [](Play& p) { p.clock.advance(1000); },
            { "gone, 0 left", "round", "deal", "star of set 1, place 1, 1 shown" } },
        { "the third star of a set",
            [](Play& p) {
                // Two finished rounds give two stars, and the third round's last pair gives the
                // third.
                p.finish_round();
                p.finish_round();
                p.find_last_pair();
            },
            [](Play& p) { p.clock.advance(1000); },
            { "gone, 0 left", "round", "deal", "star of set 1, place 3, 3 shown" } },
        { "a star's place and the stars shown are two things", [](Play& p) { p.click("Option4"); },
            [](Play& p) { p.show_star(11); }, { "star of set 4, place 3, 1 shown" } },
        { "a card back chosen shows no face", {}, [](Play& p) { p.click("Image3", 5); }, {} },
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh game, so no case depends on another.
        Play play;
        if (c.before) c.before(play);
        play.heard.clear();
        c.play(play);
        EXPECT_EQ(play.heard, c.expected) << c.what;
    }
}

TEST(PlayMoments, EveryListenerHearsTheSameMomentsUntilItStops)
{
    Play play;
    std::vector<Moment> first, second;
    int events_heard = 0;
    // listen returns the handle that stop_listening takes later.
    auto one = play.window.moments.listen([&](std::span<const Moment> event) {
        first.insert(first.end(), event.begin(), event.end());
        ++events_heard;
    });
    play.window.moments.listen(
        [&](std::span<const Moment> event) { second.insert(second.end(), event.begin(), event.end()); });
    play.click("Image1", 2);
    play.click("Image1", 12);
    play.clock.advance(1000);
    // The three events are the two clicks and the tick. They carry four moments: two cards shown,
    // the pair shown and the pair gone.
    EXPECT_EQ(events_heard, 3);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second);

    play.window.moments.stop_listening(one);
    play.click("Option3");
    EXPECT_EQ(first.size(), 4u) << "a listener that stopped hears nothing more";
    // Only the remaining listener hears Option3's deal as its fifth moment.
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(second.back().kind, Moment::Kind::Deal);
}

TEST(PlayMoments, TheScreenReaderIsToldEachMomentOnceInTheLanguageChosen)
{
    struct Case {
        window::Language language;
        const char* turned;
        const char* paired;
        const char* left;
    };
    const Case cases[] = {
        { window::Language::English, "one, a red diamond", "one, a red heart, a pair found",
            "nine pairs left" },
        { window::Language::Arabic, "واحد, ماسة حمراء", "واحد, قلب أحمر, وجدت زوجا", "بقيت تسعة أزواج" },
    };
    for (const Case& c : cases) {
        Play play;
        // A narration built on this window's moments in the case's language replaces the default
        // one.
        play.window.narration = window::narration(play.window, play.window.moments, c.language);
        // announcement hands over the pending words and then returns empty, as the "said once"
        // check shows.
        auto said = [&] { return play.window.narration.announcement(); };
        play.click("Image1", 1);
        EXPECT_EQ(said(), c.turned);
        play.click("Image1", 11);
        // Card 11 pairs with card 1, so the pair is said along with the second card.
        EXPECT_EQ(said(), c.paired);
        EXPECT_EQ(said(), "") << "said once";
        play.clock.advance(1000);
        // The tick takes the pair, leaving nine.
        EXPECT_EQ(said(), c.left);
    }
}

// The locale's first set name decides, as the C library's message catalogues do.
TEST(SpokenWords, TheLanguageFollowsTheLocale)
{
    struct Case {
        const char *language, *lc_all, *lc_messages, *lang;
        window::Language expected;
    };
    using enum window::Language;
    // An empty string stands for a variable that is not set. LC_ALL comes before LC_MESSAGES and
    // LANG, and the first entry of a colon list decides.
    const Case cases[] = {
        { "", "", "", "ar_EG.UTF-8", Arabic },
        { "", "", "", "en_US.UTF-8", English },
        { "", "", "", "", English },
        { "", "", "ar_SA.UTF-8", "en_US.UTF-8", Arabic },
        { "", "en_GB.UTF-8", "ar_SA.UTF-8", "ar_EG.UTF-8", English },
        { "ar:en", "", "", "en_US.UTF-8", Arabic },
        { "en_GB:ar", "", "", "ar_EG.UTF-8", English },
        { "", "", "", "ar", Arabic },
        { "", "", "", "arn_CL.UTF-8", English }, // Mapudungun, not Arabic
        { "", "", "", "C.UTF-8", English },
    };
    // "ar" alone is Arabic and "arn_CL" is not, so only a language part of exactly "ar" chooses
    // Arabic.
    for (const Case& c : cases)
        EXPECT_EQ(window::reader_language(c.language, c.lc_all, c.lc_messages, c.lang), c.expected)
            << c.language << " " << c.lc_all << " " << c.lc_messages << " " << c.lang;
}

} // namespace
