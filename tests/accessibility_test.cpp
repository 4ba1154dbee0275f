// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the real window: a main window whose every name is
// in one language with no mark a voice reads aloud, every control that takes the
// focus named, the focus reported (on the card under the cursor in the board), a
// face-down card saying where it lies, the board a grid whose cards say their row
// and column, the choices named radio groups, everything a person can reach pressed
// and focused, and every moment of play said once, right after it happens.
#include <QAccessible>
#include <QCoreApplication>
#include <QPushButton>
#include <QRegularExpression>

#include "shown_game_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Everything under `root` that is no group: the controls a group holds in its
// place, in the order a screen reader reads them.
std::vector<QAccessibleInterface*> leaves(QAccessibleInterface* root)
{
    std::vector<QAccessibleInterface*> all;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child->role() == QAccessible::Grouping || child->role() == QAccessible::Table) {
            std::vector<QAccessibleInterface*> inside = leaves(child);
            all.insert(all.end(), inside.begin(), inside.end());
        } else {
            all.push_back(child);
        }
    }
    return all;
}

class Accessibility : public ShownGameWindow<> {
protected:
    void SetUp() override
    {
        ShownGameWindow::SetUp();
        root = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(root, nullptr);
    }

    // The accessible child that stands for a control, found by its box on the screen.
    QAccessibleInterface* child_for(const engine::Control& control)
    {
        QRect box = view.widget_rect(control.rect());
        QRect on_screen(view.mapToGlobal(box.topLeft()), box.size());
        for (QAccessibleInterface* child : leaves(root))
            if (child->rect() == on_screen) return child;
        return nullptr;
    }

    // Where the window says the moments of play: its last child.
    // The status bar comes last, the notification alone in it.
    QAccessibleInterface* status_bar() { return root->child(root->childCount() - 1); }
    QAccessibleInterface* notification() { return status_bar()->child(0); }

    // Every name and description the window holds now, the window's own first, then
    // its groups' and controls'.
    QStringList every_text()
    {
        QStringList texts { root->text(QAccessible::Name) };
        for (int i = 0; i < root->childCount(); ++i) texts << root->child(i)->text(QAccessible::Name);
        for (QAccessibleInterface* child : leaves(root))
            texts << child->text(QAccessible::Name) << child->text(QAccessible::Description);
        texts.removeAll(QString());
        return texts;
    }

    // Checks that every text is in `language` alone and holds no mark a voice reads
    // aloud (a comma is only a pause): with every card face down, then face up.
    void check_one_language(window::Language language)
    {
        // Slash, colon, dashes, brackets, the Arabic comma and semicolon.
        static const QRegularExpression read_aloud(QString::fromUtf8(R"([/:\-\x{2013}\x{2014}()\[\]،؛])"));
        static const QRegularExpression arabic(QStringLiteral(R"([\x{0600}-\x{06FF}])"));
        static const QRegularExpression latin_or_digit(QStringLiteral("[A-Za-z0-9]"));
        const QRegularExpression& other_language
            = language == window::Language::Arabic ? latin_or_digit : arabic;
        window.click(window.Image3(2)); // a back chosen, so that a star or two shows too
        for (int round = 0; round < 2; ++round) {
            QStringList texts = every_text();
            for (int n = 1; n <= 20; ++n) {
                window.click(window.Image1(n));
                texts << child_for(window.Image1(n))->text(QAccessible::Name);
            }
            for (const QString& text : texts) {
                EXPECT_FALSE(text.contains(read_aloud)) << text.toStdString();
                EXPECT_FALSE(text.contains(other_language)) << text.toStdString();
            }
            window.click(window.Command1());
        }
    }

    QAccessibleInterface* root = nullptr;
};

class ArabicAccessibility : public Accessibility {
protected:
    window::Language reader_language() const override { return window::Language::Arabic; }
};

TEST_F(Accessibility, EveryNameIsInEnglishAloneWithNoMarkReadAloud)
{
    EXPECT_EQ(root->text(QAccessible::Name), QStringLiteral("Murvane by Mr Orvessin"));
    check_one_language(window::Language::English);
}

TEST_F(ArabicAccessibility, EveryNameIsInArabicAloneWithNoMarkReadAloud)
{
    EXPECT_EQ(root->text(QAccessible::Name), QString::fromUtf8("مورفان للأستاذ أورفيسين"));
    check_one_language(window::Language::Arabic);
}

// The window holds the keyboard, but what is focused inside it is the control that
// has it: a screen reader started later finds that, not the window.
TEST_F(Accessibility, TheWindowIsAMainWindowWhoseFocusIsTheControlThatHasTheKeyboard)
{
    EXPECT_EQ(root->role(), QAccessible::Window) << "a frame, whose title is said once";
    EXPECT_TRUE(view.hasFocus());
    EXPECT_FALSE(root->state().focused);
    EXPECT_TRUE(root->focusChild()->state().focused);
}

TEST_F(Accessibility, EveryFocusableControlHasAName)
{
    std::map<QString, QAccessible::Role> seen;
    int focusable = 0, cards = 0;
    for (QAccessibleInterface* child : leaves(root)) {
        if (!child->state().focusable) continue;
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty());
        if (child->role() == QAccessible::Cell) {
            ++cards;
            continue;
        }
        ++focusable;
        seen[child->text(QAccessible::Name)] = child->role();
    }
    EXPECT_EQ(focusable, 28) << "replay, ten options, exit, six swatches and the ten backs F6 reaches";
    EXPECT_EQ(cards, 20) << "and the cards, which the card cursor reaches";
    EXPECT_EQ(seen[QStringLiteral("card back white horse")], QAccessible::RadioButton);
    EXPECT_EQ(seen[QStringLiteral("replay")], QAccessible::Button);
    EXPECT_EQ(seen[QStringLiteral("exit")], QAccessible::Button);
    EXPECT_EQ(seen[QStringLiteral("Arabic Indic numerals and balls")], QAccessible::RadioButton);
    EXPECT_EQ(seen[QStringLiteral("Arabic words and English words")], QAccessible::RadioButton);
    // The swatches have no caption: they say the colours they give, as options of
    // which the one the buttons wear is checked.
    EXPECT_EQ(seen[QStringLiteral("brown colours")], QAccessible::RadioButton);
    EXPECT_EQ(seen[QStringLiteral("teal colours")], QAccessible::RadioButton);
}

// The card backs and the swatches choose what the board looks like: each shows as an
// option, the current choice checked, and the check follows a new choice.
TEST_F(Accessibility, BacksAndSwatchesAreOptionsWithTheCurrentChoiceChecked)
{
    auto checked = [&](const engine::Control& control) {
        QAccessibleInterface* child = child_for(control);
        EXPECT_EQ(child->role(), QAccessible::RadioButton) << control.name();
        return bool(child->state().checked);
    };
    auto backs = [&] {
        std::vector<int> on;
        for (int i = 0; i < 10; ++i)
            if (checked(window.Image3(i))) on.push_back(i);
        return on;
    };
    auto swatches = [&] {
        std::vector<int> on;
        for (int i = 0; i < 6; ++i)
            if (checked(window.Command4(i))) on.push_back(i);
        return on;
    };
    EXPECT_EQ(backs(), std::vector<int> { 2 }) << "the white horse at start";
    EXPECT_EQ(swatches(), std::vector<int> {}) << "the buttons start in a grey of their own";
    window.click(window.Image3(5));
    window.click(window.Command4(2));
    EXPECT_EQ(backs(), std::vector<int> { 5 });
    EXPECT_EQ(swatches(), std::vector<int> { 2 });
}

TEST_F(ArabicAccessibility, ControlsAndCardsAreNamedInArabic)
{
    const std::pair<const engine::Control*, const char*> names[] = {
        { &window.Command1(), "اعادة اللعبة" },
        { &window.Option3(), "أرقام هندية وكرات" },
        { &window.Command4(2), "ألوان بنية" },
        { &window.Image3(2), "ظهر البطاقة حصان أبيض" },
    };
    for (auto [control, name] : names)
        EXPECT_EQ(child_for(*control)->text(QAccessible::Name), QString::fromUtf8(name));
    const int place = *window.board_place(window.Image1(14));
    EXPECT_EQ(child_for(window.Image1(14))->text(QAccessible::Name),
        QString::fromUtf8("البطاقة %1, مقلوبة")
            .arg(QString::fromStdString(window::number_words(window::Language::Arabic, place))));
    window.click(window.Image1(4));
    EXPECT_EQ(child_for(window.Image1(4))->text(QAccessible::Name), QString::fromUtf8("أربعة, ماسات حمراء"));
}

TEST_F(Accessibility, TheFocusAndTheSelectedSetAreReported)
{
    QAccessibleInterface* focus = root->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->text(QAccessible::Name), QStringLiteral("replay"));
    EXPECT_TRUE(focus->state().focused);

    window.click(window.Option7());
    QAccessibleInterface* option = root->focusChild();
    EXPECT_EQ(option->text(QAccessible::Name), QStringLiteral("Arabic Indic numerals and Arabic words"));
    EXPECT_TRUE(option->state().checked);
    EXPECT_FALSE(child_for(window.Option1())->state().checked);
}

TEST_F(Accessibility, FaceDownCardsSayTheirPlaceAndTurnedCardsWhatTheyShow)
{
    std::set<int> places;
    for (int n = 1; n <= 20; ++n) {
        QAccessibleInterface* card = child_for(window.Image1(n));
        ASSERT_NE(card, nullptr) << "card " << n;
        QString name = card->text(QAccessible::Name);
        EXPECT_TRUE(name.startsWith(QStringLiteral("card ")) && name.endsWith(", face down")) << "card " << n;
        places.insert(*window.board_place(window.Image1(n)));
    }
    EXPECT_EQ(places.size(), 20u);
    EXPECT_EQ(*places.begin(), 1);
    const int place = *window.board_place(window.Image1(14));
    window.click(window.Image1(4));
    EXPECT_EQ(child_for(window.Image1(4))->text(QAccessible::Name), QStringLiteral("four, red diamonds"));
    EXPECT_EQ(child_for(window.Image1(14))->text(QAccessible::Name),
        QStringLiteral("card %1, face down")
            .arg(QString::fromStdString(window::number_words(window::Language::English, place))));
}

// F6 goes round the buttons and options, the board and the card backs: the focus a
// screen reader is told is the card under the cursor, then the back chosen now, which
// the arrows move along and Space chooses, then the button the keyboard left.
TEST_F(Accessibility, F6GoesRoundTheButtonsTheBoardAndTheCardBacks)
{
    window.key(engine::Key::F6);
    engine::Control* card = window.cursor();
    ASSERT_NE(card, nullptr);
    QAccessibleInterface* focus = root->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, child_for(*card));
    EXPECT_TRUE(focus->state().focused);
    EXPECT_FALSE(child_for(window.Command1())->state().focused)
        << "the replay button waits outside the board";

    window.key(engine::Key::F6);
    EXPECT_EQ(window.cursor(), nullptr) << "out of the board";
    EXPECT_EQ(root->focusChild(), child_for(window.Image3(2))) << "on the back chosen, the white horse";
    EXPECT_TRUE(root->focusChild()->state().checked);
    window.key(engine::Key::Down);
    EXPECT_EQ(root->focusChild(), child_for(window.Image3(3)));
    EXPECT_FALSE(root->focusChild()->state().checked) << "moving is not choosing";
    window.key(engine::Key::Space);
    EXPECT_EQ(window.Image1(0).picture(), window.Image3(3).picture()) << "Space chooses";
    EXPECT_TRUE(root->focusChild()->state().checked);
    window.key(engine::Key::Up);
    window.key(engine::Key::Up);
    window.key(engine::Key::Up);
    window.key(engine::Key::Up);
    EXPECT_EQ(root->focusChild(), child_for(window.Image3(0))) << "the first back stays at the edge";
    window.key(engine::Key::Enter);
    EXPECT_EQ(window.Image1(0).picture(), window.Image3(0).picture()) << "Enter chooses too";

    window.key(engine::Key::F6);
    EXPECT_EQ(root->focusChild(), child_for(window.Command1())) << "back on the button it left";
    window.key(engine::Key::F6);
    window.key(engine::Key::F6);
    window.key(engine::Key::Tab);
    EXPECT_EQ(root->focusChild(), child_for(window.Option1())) << "Tab leaves the backs for the tab order";
}

// Play through the accessible interfaces, as an assistive technology client acts;
// what Qt then sends on is checked end to end by the AT-SPI test.
class AccessibilityInPlay : public Accessibility {
protected:
    // Runs what the window tells once an event is over.
    // Until the window has told everything: what an event changed, and words that
    // wait for the last to have been read.
    void settle()
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !engine::words_waiting(view); }, 2000))
            << "words still waiting";
    }

    QAccessibleActionInterface* actions_of(const engine::Control& control)
    {
        QAccessibleInterface* child = child_for(control);
        return child ? child->actionInterface() : nullptr;
    }
};

TEST_F(Accessibility, CardBacksSayWhatTheyShowAndHiddenControlsAreNotInTheTree)
{
    const std::pair<int, const char*> backs[] = {
        { 0, "card back plain blue" },
        { 2, "card back white horse" },
        { 9, "card back cardinal bird" },
    };
    for (auto [index, name] : backs) {
        QAccessibleInterface* back = child_for(window.Image3(index));
        ASSERT_NE(back, nullptr) << "back " << index;
        EXPECT_EQ(back->text(QAccessible::Name), QString::fromUtf8(name));
    }
    // The back template has the same box as nothing else; no child stands for it.
    std::vector<QAccessibleInterface*> all = leaves(root);
    for (size_t i = 0; i + 1 < all.size(); ++i) EXPECT_FALSE(all[i]->state().invisible) << "child " << i;
    EXPECT_EQ(notification()->role(), QAccessible::Notification)
        << "last, the notification, hidden while it has nothing to say";
    EXPECT_EQ(status_bar()->role(), QAccessible::StatusBar)
        << "in a status bar, so that a screen reader says only its words";
    EXPECT_EQ(status_bar()->childCount(), 1);
    EXPECT_EQ(notification()->parent(), status_bar());
    EXPECT_EQ(status_bar()->indexOfChild(notification()), 0);
    EXPECT_EQ(all.size(), 18u + 20 + 10 + 1) << "stops, cards, backs and the notification";
}

// A button the window hides at first joins the tree, in its place in tab order,
// once it is shown.
TEST_F(Accessibility, AControlShownLaterJoinsTheTree)
{
    EXPECT_EQ(child_for(window.Command5()), nullptr) << "hidden";
    window.run_as_event([&] { window.Command5().set_visible(true); });
    QCoreApplication::processEvents();
    QAccessibleInterface* shown = child_for(window.Command5());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(QAccessible::Name), QStringLiteral("clear the stars"));
    std::vector<QAccessibleInterface*> all = leaves(root);
    EXPECT_EQ(all.size(), 18u + 1 + 20 + 10 + 1);
    EXPECT_EQ(std::find(all.begin(), all.end(), shown) - all.begin(), 18)
        << "after the stops before it in tab order, before the cards";
    EXPECT_EQ(shown->parent(), root) << "a button of its own, in no group";
    EXPECT_EQ(root->indexOfChild(shown), 4) << "after replay, the sets, exit and the colours";
}

TEST_F(Accessibility, CardsFollowTheReadingOrderOfTheirPlacesAfterEveryDeal)
{
    for (int deal = 0; deal < 3; ++deal) {
        std::vector<int> places;
        for (QAccessibleInterface* child : leaves(root)) {
            for (int n = 1; n <= 20; ++n)
                if (child == child_for(window.Image1(n)))
                    places.push_back(*window.board_place(window.Image1(n)));
        }
        ASSERT_EQ(places.size(), 20u);
        EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << "deal " << deal;
        window.click(window.Command1()); // Replay deals again
    }
}

TEST_F(AccessibilityInPlay, PressingActsAsAClickAndFocusingMovesTheKeyboard)
{
    QAccessibleActionInterface* option = actions_of(window.Option7());
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->actionNames(),
        QStringList(
            { QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction() }));
    option->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(window.Option7().value());
    EXPECT_FALSE(window.Option1().value());
    EXPECT_EQ(root->focusChild(), child_for(window.Option7()));

    actions_of(window.Image1(4))->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(child_for(window.Image1(4))->text(QAccessible::Name),
        QStringLiteral("four, the Arabic Indic numeral"));

    // A card takes the card cursor, a button the focus.
    actions_of(window.Image1(9))->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(window.cursor(), &window.Image1(9));
    EXPECT_EQ(root->focusChild(), child_for(window.Image1(9)));
    actions_of(window.Command3())->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_FALSE(window.in_board());
    EXPECT_EQ(window.focus(), &window.Command3());
    EXPECT_FALSE(window.unloaded()) << "focusing Exit does not press it";

    // Replay deals again: every card face down.
    actions_of(window.Command1())->doAction(QAccessibleActionInterface::pressAction());
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(window.Image1(n).picture(), window.Image1(0).picture());
    // A card back is pressed, and focused as F6 reaches it.
    actions_of(window.Image3(5))->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window.Image1(0).picture(), window.Image3(5).picture());
    actions_of(window.Image3(7))->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(window.in_chooser());
    EXPECT_EQ(root->focusChild(), child_for(window.Image3(7)));
}

// The window holds its buttons, the groups of choices named for what they choose,
// the board and the notification; each group holds its options, the one chosen
// checked, and a point on an option is found inside its group.
TEST_F(Accessibility, TheOptionsSwatchesAndBacksAreNamedRadioGroups)
{
    struct Expected {
        QAccessible::Role role;
        const char* name;
        std::vector<const engine::Control*> members; // none for a control of its own
        int checked; // the member chosen, or -1
    };
    std::vector<const engine::Control*> sets, colours, backs;
    for (int i = 1; i <= 10; ++i) sets.push_back(window.find("Option" + std::to_string(i), std::nullopt));
    for (int i = 0; i < 6; ++i) colours.push_back(&window.Command4(i));
    for (int i = 0; i < 10; ++i) backs.push_back(&window.Image3(i));
    const Expected expected[] = {
        { QAccessible::Button, "replay", {}, -1 },
        { QAccessible::Grouping, "card sets", sets, 0 },
        { QAccessible::Button, "exit", {}, -1 },
        { QAccessible::Grouping, "colours", colours, -1 }, // the buttons start in a grey of their own
        { QAccessible::Table, "the cards", {}, -1 },
        { QAccessible::Grouping, "card backs", backs, 2 },
        { QAccessible::StatusBar, "", {}, -1 },
    };
    ASSERT_EQ(root->childCount(), int(std::size(expected)));
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        const Expected& want = expected[i];
        EXPECT_EQ(child->role(), want.role) << "child " << i;
        EXPECT_EQ(child->text(QAccessible::Name), QString::fromUtf8(want.name)) << "child " << i;
        EXPECT_EQ(child->parent(), root);
        if (want.members.empty()) continue;
        ASSERT_EQ(child->childCount(), int(want.members.size())) << want.name;
        for (int m = 0; m < child->childCount(); ++m) {
            QAccessibleInterface* member = child->child(m);
            EXPECT_EQ(member, child_for(*want.members[size_t(m)])) << want.name << " " << m;
            EXPECT_EQ(member->role(), QAccessible::RadioButton) << want.name << " " << m;
            EXPECT_EQ(member->parent(), child) << want.name << " " << m;
            EXPECT_EQ(child->indexOfChild(member), m);
            EXPECT_EQ(bool(member->state().checked), m == want.checked) << want.name << " " << m;
        }
        QPoint middle = child->child(1)->rect().center();
        EXPECT_EQ(root->childAt(middle.x(), middle.y()), child) << want.name;
        EXPECT_EQ(child->childAt(middle.x(), middle.y()), child->child(1)) << want.name;
    }
    // The tab order is the same as ever: the focus goes along the groups' members.
    window.key(engine::Key::Tab);
    EXPECT_EQ(root->focusChild(), root->child(1)->child(0)) << "from replay to the first option";
}

// The cards are the cells of a grid of four rows of five, read from the top right as
// the places count, so that a screen reader says a card's row and column; a card
// that leaves the board leaves its cell empty and the others keep theirs.
TEST_F(AccessibilityInPlay, TheBoardIsAGridReadFromTheTopRight)
{
    QAccessibleInterface* board = root->child(4);
    ASSERT_EQ(board->role(), QAccessible::Table);
    QAccessibleTableInterface* grid = board->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->columnCount(), 5);
    auto cell_place = [&](QAccessibleInterface* card) {
        QAccessibleTableCellInterface* cell = card->tableCellInterface();
        return cell ? cell->rowIndex() * 5 + cell->columnIndex() + 1 : 0;
    };
    for (int n = 1; n <= 20; ++n) {
        QAccessibleInterface* card = child_for(window.Image1(n));
        ASSERT_NE(card, nullptr) << "card " << n;
        const int place = *window.board_place(window.Image1(n));
        EXPECT_EQ(card->role(), QAccessible::Cell) << "card " << n;
        EXPECT_EQ(card->parent(), board);
        EXPECT_EQ(cell_place(card), place) << "card " << n;
        EXPECT_EQ(card->tableCellInterface()->table(), board);
        EXPECT_EQ(grid->cellAt((place - 1) / 5, (place - 1) % 5), card) << "card " << n;
        EXPECT_EQ(board->indexOfChild(card), place - 1) << "card " << n;
    }
    QRect first = grid->cellAt(0, 0)->rect();
    EXPECT_GT(first.left(), grid->cellAt(0, 1)->rect().left()) << "a row runs from the right";
    EXPECT_GT(first.left(), grid->cellAt(0, 4)->rect().right());
    EXPECT_LT(first.bottom(), grid->cellAt(1, 0)->rect().top()) << "the first row is at the top";
    EXPECT_EQ(root->childAt(first.center().x(), first.center().y()), board);
    EXPECT_EQ(board->childAt(first.center().x(), first.center().y()), grid->cellAt(0, 0));

    // A pair leaves: its cells are empty, every other card keeps its row and column.
    const int gone[] = { *window.board_place(window.Image1(1)), *window.board_place(window.Image1(11)) };
    window.click(window.Image1(1));
    window.click(window.Image1(11));
    clock.advance(1000);
    settle();
    ASSERT_EQ(board->childCount(), 18);
    for (int place : gone) EXPECT_EQ(grid->cellAt((place - 1) / 5, (place - 1) % 5), nullptr) << place;
    for (int i = 0; i < board->childCount(); ++i) {
        QAccessibleInterface* card = board->child(i);
        EXPECT_EQ(board->indexOfChild(card), i);
        const int place = cell_place(card);
        EXPECT_EQ(grid->cellAt((place - 1) / 5, (place - 1) % 5), card) << "child " << i;
        for (int n = 1; n <= 20; ++n)
            if (card == child_for(window.Image1(n))) {
                EXPECT_EQ(place, *window.board_place(window.Image1(n)));
            }
    }
}

// Every card turned is said, by the keyboard or by the mouse while the card cursor
// is elsewhere: Qt 6.4 sends a name change without the name, so the notification says it.
TEST_F(AccessibilityInPlay, EveryCardTurnedIsSaidWhoeverTurnedIt)
{
    window.key(engine::Key::F6);
    engine::Control* card = window.cursor();
    ASSERT_NE(card, nullptr);
    window.key(engine::Key::Space);
    settle();
    QString face = child_for(*card)->text(QAccessible::Name);
    EXPECT_FALSE(face.contains(QStringLiteral("face down"))) << "the card is face up";
    EXPECT_EQ(notification()->text(QAccessible::Name), face);
    window.key(engine::Key::Tab); // the keyboard leaves the board for the buttons
    engine::Control& other = window.Image1(*card->index() == 7 ? 8 : 7);
    click(other); // the mouse
    settle();
    EXPECT_FALSE(window.in_board());
    EXPECT_EQ(notification()->text(QAccessible::Name), child_for(other)->text(QAccessible::Name));
}

// Each moment is said once, right after the event that made it, in the order it
// happened; the notification then empties, so nothing stale is found there.
TEST_F(AccessibilityInPlay, EveryMomentIsSaidOnceInItsOrderAndTheNotificationThenEmpties)
{
    EXPECT_TRUE(notification()->state().invisible) << "nothing to say yet";
    auto said = [&] {
        settle();
        QString words = notification()->text(QAccessible::Name);
        return words.toStdString();
    };
    for (int round = 1; round <= 2; ++round) {
        for (int n = 1; n <= 10; ++n) {
            window.click(window.Image1(n));
            EXPECT_EQ(said(),
                window::number_words(window::Language::English, n)
                    + (n == 1 ? ", a red diamond" : ", red diamonds"));
            window.click(window.Image1(n + 10));
            EXPECT_EQ(said(),
                window::number_words(window::Language::English, n)
                    + (n == 1 ? ", a red heart" : ", red hearts") + ", a pair found");
            EXPECT_FALSE(notification()->state().invisible);
            clock.advance(1000); // the pair leaves at the next tick
            if (n == 1) {
                // A screen reader reads the words a moment after they show: the pair
                // leaving waits, so that it does not take the place of the pair found.
                QCoreApplication::processEvents();
                EXPECT_TRUE(engine::words_waiting(view));
                EXPECT_EQ(
                    notification()->text(QAccessible::Name).toStdString(), "one, a red heart, a pair found");
            }
            if (n < 10) {
                EXPECT_EQ(said(), window::pair_gone_words(window::Language::English, 10 - n));
                EXPECT_EQ(child_for(window.Image1(n)), nullptr) << "a card that left is not in the tree";
                EXPECT_EQ(child_for(window.Image1(n + 10)), nullptr);
            }
        }
        // The last pair leaves, the chosen set wins a star and the board comes back.
        const char* stars[] = { "", "one star", "two stars" };
        EXPECT_EQ(said(), std::string("all pairs found, new deal, a star won, ") + stars[round]);
        EXPECT_EQ(child_for(window.Option1())->text(QAccessible::Description), QString(stars[round]));
        EXPECT_EQ(child_for(window.Option2())->text(QAccessible::Description), QString());
        EXPECT_EQ(leaves(root).size(), 18u + 20 + 10 + 1);
    }
    window.click(window.Command1());
    EXPECT_EQ(said(), "new deal, stars cleared") << "Replay";
    window.click(window.Option2());
    EXPECT_EQ(said(), "new deal") << "a set chosen";
    // The card cursor starts at the top right: up and right meet the board's edge.
    window.key(engine::Key::F6);
    window.key(engine::Key::Up);
    EXPECT_EQ(said(), "edge of the board");
    window.key(engine::Key::Left);
    window.key(engine::Key::Right);
    EXPECT_EQ(said(), "edge of the board") << "said again at every arrow that cannot move";
    for (int waited = 0; waited < 5000 && !notification()->state().invisible; waited += 50) QTest::qWait(50);
    EXPECT_TRUE(notification()->state().invisible);
    EXPECT_EQ(notification()->text(QAccessible::Name), QString()) << "once said, it is emptied";
}

// A widget the front end puts on the window (the game's sound button) is one more
// child, after the controls and before the notification: the controls keep their
// order, and the widget is found where it lies and pressed through its own interface.
TEST_F(Accessibility, TheFrontEndsOwnWidgetComesAfterTheControls)
{
    std::vector<QAccessibleInterface*> before;
    for (int i = 0; i < root->childCount(); ++i) before.push_back(root->child(i));

    auto* extra = new QPushButton(QString::fromUtf8("Extra / إضافي"));
    int pressed = 0;
    QObject::connect(extra, &QPushButton::clicked, [&] { ++pressed; });
    view.add_extra(extra, QRect(874, 14, 64, 64));
    EXPECT_EQ(extra->geometry(), QRect(874, 14, 64, 64)) << "unscaled, on its design box";
    EXPECT_EQ(extra->focusPolicy(), Qt::NoFocus) << "the keys stay the form's";

    ASSERT_EQ(root->childCount(), int(before.size()) + 1);
    for (size_t i = 0; i + 1 < before.size(); ++i) EXPECT_EQ(root->child(int(i)), before[i]) << "child " << i;
    QAccessibleInterface* added = root->child(root->childCount() - 2);
    EXPECT_EQ(added->object(), extra);
    EXPECT_EQ(notification()->role(), QAccessible::Notification) << "the notification still comes last";
    EXPECT_EQ(root->indexOfChild(added), root->childCount() - 2);
    EXPECT_EQ(added->parent(), root);
    EXPECT_EQ(
        root->childAt(view.mapToGlobal(QPoint(900, 40)).x(), view.mapToGlobal(QPoint(900, 40)).y()), added);
    ASSERT_NE(added->actionInterface(), nullptr);
    added->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == 1; }, 2000));

    delete extra;
    EXPECT_EQ(root->childCount(), int(before.size())) << "gone with its widget";
}

// The form may outlive its window (the window is closed, the form is not yet gone):
// what the window registered and installed goes with it, and the form then plays on
// with nobody to show it.
TEST(WindowLifetime, AWindowTakesItsInterfacesAndHooksWithIt)
{
    ensure_qt_application();
    game::GameWindow window;
    engine::VirtualClock clock { window };
    window.load(clock);
    const size_t own_listeners = window.listener_count(); // the window's own moments of play
    std::vector<QAccessible::Id> ids;
    {
        engine::FormView view { window };
        engine::make_accessible(view);
        view.show();
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(root, nullptr);
        ids.push_back(QAccessible::uniqueId(root));
        for (int i = 0; i < root->childCount(); ++i) ids.push_back(QAccessible::uniqueId(root->child(i)));
        for (QAccessibleInterface* child : leaves(root)) ids.push_back(QAccessible::uniqueId(child));
        ASSERT_GT(ids.size(), 20u);
    }
    for (QAccessible::Id id : ids)
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "interface " << id;
    EXPECT_EQ(window.listener_count(), own_listeners)
        << "neither the view nor what a screen reader follows still listens";

    window.click(window.Option7()); // redraws and moves the focus
    window.click(window.Image1(4));
    clock.advance(2000);
    window.unload();
    EXPECT_TRUE(window.unloaded());
    EXPECT_FALSE(window.failure());
}

} // namespace
