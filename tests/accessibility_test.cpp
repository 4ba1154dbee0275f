// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the real window: every control that takes the focus
// has a name, the focus is reported (on the card under the cursor in the board), a
// face-down card says where it lies, everything a person can reach can be pressed
// and focused, and what changes in play is told.
#include <QAccessible>
#include <QCoreApplication>
#include <QPushButton>

#include "shown_game_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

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
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->rect() == on_screen) return root->child(i);
        return nullptr;
    }

    // Where the window says the moments of play: its last child.
    QAccessibleInterface* notification() { return root->child(root->childCount() - 1); }

    QAccessibleInterface* root = nullptr;
};

TEST_F(Accessibility, EveryFocusableControlHasAName)
{
    EXPECT_EQ(root->role(), QAccessible::Dialog);
    // The title read as words: the honorific abbreviation "أ/" spelt out.
    EXPECT_EQ(root->text(QAccessible::Name),
        QString::fromUtf8("Murvane، الأستاذ Orvessin / Murvane, by Mr Orvessin"));

    std::map<QString, QAccessible::Role> seen;
    int focusable = 0, cards = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child->state().focusable) continue;
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty()) << "child " << i;
        if (child->role() == QAccessible::Graphic) {
            ++cards;
            continue;
        }
        ++focusable;
        seen[child->text(QAccessible::Name)] = child->role();
    }
    EXPECT_EQ(focusable, 18) << "replay, ten options, exit and six swatches";
    EXPECT_EQ(cards, 20) << "and the cards, which the card cursor reaches";
    EXPECT_EQ(seen[QString::fromUtf8("اعادة اللعبة")], QAccessible::Button);
    EXPECT_EQ(seen[QString::fromUtf8("خروج")], QAccessible::Button);
    EXPECT_EQ(seen[QString::fromUtf8("الرقم والشكل  (عربي1)")], QAccessible::RadioButton);
    EXPECT_EQ(seen[QString::fromUtf8("الكلمة عربي انجليزي")], QAccessible::RadioButton);
    // The swatches have no caption: they say their colour, in Arabic and English.
    EXPECT_EQ(seen[QString::fromUtf8("بني / brown")], QAccessible::Button);
    EXPECT_EQ(seen[QString::fromUtf8("أزرق مخضر / teal")], QAccessible::Button);
}

TEST_F(Accessibility, TheFocusAndTheSelectedSetAreReported)
{
    QAccessibleInterface* focus = root->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->text(QAccessible::Name), QString::fromUtf8("اعادة اللعبة"));
    EXPECT_TRUE(focus->state().focused);

    window.click(window.Option7());
    QAccessibleInterface* option = root->focusChild();
    EXPECT_EQ(option->text(QAccessible::Name), QString::fromUtf8("الرقم والكلمة (عربي)"));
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
        EXPECT_TRUE(name.startsWith(QString::fromUtf8("البطاقة ")) && name.endsWith(", face down"))
            << "card " << n;
        places.insert(*window.board_place(window.Image1(n)));
    }
    EXPECT_EQ(places.size(), 20u);
    EXPECT_EQ(*places.begin(), 1);
    const int place = *window.board_place(window.Image1(14));
    window.click(window.Image1(4));
    EXPECT_EQ(child_for(window.Image1(4))->text(QAccessible::Name),
        QString::fromUtf8("العدد ٤: ماسات حمراء / 4 red diamonds"));
    QString arabic_place;
    for (QChar digit : QString::number(place)) arabic_place += QChar(0x0660 + digit.digitValue());
    EXPECT_EQ(child_for(window.Image1(14))->text(QAccessible::Name),
        QString::fromUtf8("البطاقة %1، مقلوبة / card %2, face down").arg(arabic_place).arg(place));
}

TEST_F(Accessibility, TheCardUnderTheCursorIsTheFocus)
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
    EXPECT_EQ(root->focusChild(), child_for(window.Command1()));
}

// Play through the accessible interfaces, as an assistive technology client acts;
// what Qt then sends on is checked end to end by the AT-SPI test.
class AccessibilityInPlay : public Accessibility {
protected:
    // Runs what the window tells once an event is over.
    static void settle() { QCoreApplication::processEvents(); }

    QAccessibleActionInterface* actions_of(const engine::Control& control)
    {
        QAccessibleInterface* child = child_for(control);
        return child ? child->actionInterface() : nullptr;
    }
};

TEST_F(Accessibility, CardBacksSayWhatTheyShowAndHiddenControlsAreNotInTheTree)
{
    const std::pair<int, const char*> backs[] = {
        { 0, "ظهر: أزرق سادة / back: plain blue" },
        { 2, "ظهر: حصان أبيض / back: white horse" },
        { 9, "ظهر: طائر الكردينال / back: cardinal bird" },
    };
    for (auto [index, name] : backs) {
        QAccessibleInterface* back = child_for(window.Image3(index));
        ASSERT_NE(back, nullptr) << "back " << index;
        EXPECT_EQ(back->text(QAccessible::Name), QString::fromUtf8(name));
    }
    // The back template has the same box as nothing else; no child stands for it.
    for (int i = 0; i + 1 < root->childCount(); ++i)
        EXPECT_FALSE(root->child(i)->state().invisible) << "child " << i;
    EXPECT_EQ(notification()->role(), QAccessible::Notification)
        << "last, the notification, hidden while it has nothing to say";
    EXPECT_EQ(root->childCount(), 18 + 20 + 10 + 1) << "stops, cards, backs and the notification";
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
    EXPECT_EQ(shown->text(QAccessible::Name), QString::fromUtf8("مسح النجوم"));
    EXPECT_EQ(root->childCount(), 18 + 1 + 20 + 10 + 1);
    EXPECT_EQ(root->indexOfChild(shown), 18) << "after the stops before it in tab order, before the cards";
}

TEST_F(Accessibility, CardsFollowTheReadingOrderOfTheirPlacesAfterEveryDeal)
{
    for (int deal = 0; deal < 3; ++deal) {
        std::vector<int> places;
        for (int i = 0; i < root->childCount(); ++i) {
            QAccessibleInterface* child = root->child(i);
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
        QString::fromUtf8("الرقم ٤ / the Arabic-Indic numeral 4"));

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
    // A card back is pressed, never focused: the keyboard does not reach it.
    EXPECT_EQ(actions_of(window.Image3(5))->actionNames(),
        QStringList { QAccessibleActionInterface::pressAction() });
    actions_of(window.Image3(5))->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window.Image1(0).picture(), window.Image3(5).picture());
}

// Qt 6.4 sends a name change without the name, so what the card under the cursor
// now shows is said through the notification as well.
TEST_F(AccessibilityInPlay, TheCardTurnedUnderTheCursorIsSaid)
{
    window.key(engine::Key::F6);
    engine::Control* card = window.cursor();
    ASSERT_NE(card, nullptr);
    window.key(engine::Key::Space);
    settle();
    QString face = child_for(*card)->text(QAccessible::Name);
    EXPECT_FALSE(face.contains(QString::fromUtf8("مقلوبة"))) << "the card is face up";
    EXPECT_EQ(notification()->text(QAccessible::Name), face);
}

TEST_F(AccessibilityInPlay, APairFoundAndAStarWonAreSaidAndTheStarsShowOnTheOption)
{
    const QString stars[] = { "", "نجمة واحدة / 1 star", "نجمتان / 2 stars" };
    EXPECT_TRUE(notification()->state().invisible) << "nothing to say yet";
    for (int round = 1; round <= 2; ++round) {
        for (int n = 1; n <= 10; ++n) {
            window.click(window.Image1(n));
            settle();
            window.click(window.Image1(n + 10));
            settle();
            EXPECT_EQ(notification()->text(QAccessible::Name), QString::fromUtf8("وجدت زوجًا / a pair found"));
            EXPECT_FALSE(notification()->state().invisible);
            clock.advance(1000); // the pair leaves at the next tick
            settle();
            if (n < 10) {
                EXPECT_EQ(child_for(window.Image1(n)), nullptr) << "a card that left is not in the tree";
                EXPECT_EQ(child_for(window.Image1(n + 10)), nullptr);
            }
        }
        // The last pair leaves, the board comes back and the chosen set wins a star.
        EXPECT_EQ(notification()->text(QAccessible::Name),
            QString::fromUtf8("ربحت نجمة / a star won — ") + stars[round]);
        EXPECT_EQ(child_for(window.Option1())->text(QAccessible::Description), stars[round]);
        EXPECT_EQ(child_for(window.Option2())->text(QAccessible::Description), stars[0]);
        EXPECT_EQ(root->childCount(), 18 + 20 + 10 + 1);
    }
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
