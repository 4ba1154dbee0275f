// What a screen reader finds in the real window: every control that takes the focus
// has a name, the focus is reported (on the card under the cursor in the board), and
// a face-down card says where it lies.
#include <QAccessible>

#include "shown_game_window.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <set>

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

    QAccessibleInterface* root = nullptr;
};

TEST_F(Accessibility, EveryFocusableControlHasAName)
{
    EXPECT_EQ(root->role(), QAccessible::Dialog);
    EXPECT_EQ(root->text(QAccessible::Name), QString::fromUtf8("Murvane  أ/ Orvessin"));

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

// The form may outlive its window (the window is closed, the form is not yet gone):
// what the window registered and installed goes with it, and the form then plays on
// with nobody to show it.
TEST(WindowLifetime, AWindowTakesItsInterfacesAndHooksWithIt)
{
    ensure_qt_application();
    game::GameWindow window;
    engine::VirtualClock clock { window };
    window.load(clock);
    std::vector<QAccessible::Id> ids;
    {
        engine::FormView view { window };
        view.show();
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(root, nullptr);
        ids.push_back(QAccessible::uniqueId(root));
        for (int i = 0; i < root->childCount(); ++i) ids.push_back(QAccessible::uniqueId(root->child(i)));
        ASSERT_GT(ids.size(), 20u);
    }
    for (QAccessible::Id id : ids)
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "interface " << id;
    EXPECT_FALSE(window.on_invalidate);
    EXPECT_FALSE(window.on_unload);
    EXPECT_FALSE(window.on_error);
    EXPECT_FALSE(window.on_focus);

    window.click(window.Option7()); // redraws and moves the focus
    window.click(window.Image1(4));
    clock.advance(2000);
    window.unload();
    EXPECT_TRUE(window.unloaded());
    EXPECT_FALSE(window.failure());
}

} // namespace
