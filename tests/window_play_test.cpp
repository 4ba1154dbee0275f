// Plays a whole round in the real window's widget, through its own mouse and key
// events, and checks what the child would see in grabs of the window.
#include <engine/properties.h>
#include <engine/qt/form_painter.h>
#include <engine/qt/form_view.h>
#include <game/game_window.h>

#include <QApplication>
#include <QTest>

#include "shown_game_window.h"

#include <gtest/gtest.h>

namespace {

class WindowPlay : public ShownGameWindow<> {
protected:
    QImage seen(const engine::Control& control) { return view.grab(box_of(control)).toImage(); }

    void click(const engine::Control& control)
    {
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, box_of(control).center());
    }

    // Pixels of a gold star: strong red and green, little blue.
    static int gold_pixels(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 150 && c.blue() < 100) ++count;
            }
        return count;
    }
};

TEST_F(WindowPlay, TenPairsClearTheBoardRedealItAndEarnAStar)
{
    const QImage back = seen(window.Image1(1));
    EXPECT_EQ(seen(window.Image1(11)), back) << "every card starts face down";
    EXPECT_EQ(gold_pixels(seen(window.Image12(0))), 0) << "no star before a round is finished";

    for (int n = 1; n <= 10; ++n) {
        engine::Image& first = window.Image1(n);
        engine::Image& second = window.Image1(n + 10);
        click(first);
        click(second);
        QApplication::processEvents();
        const QImage first_face = seen(first);
        EXPECT_NE(first_face, back) << "card " << n << " shows its face beside its partner";
        EXPECT_NE(seen(second), back) << "card " << n + 10 << " shows its face";

        clock.advance(1000);
        QApplication::processEvents();
        if (n < 10) {
            EXPECT_FALSE(first.visible() || second.visible()) << "pair " << n << " leaves at the tick";
            EXPECT_NE(seen(first), first_face) << "the board shows where card " << n << " lay";
            EXPECT_NE(seen(first), back);
        }
    }

    // The tick that took the last pair dealt all twenty cards again, face down, and
    // then gave set 1 its first star.
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(seen(window.Image1(n)), back) << "card " << n;
    EXPECT_GT(gold_pixels(seen(window.Image12(0))), 20) << "a gold star beside set 1";
    EXPECT_FALSE(window.failure().has_value());

    // The focus starts on Replay: Space presses it, which deals again and clears the stars.
    QTest::keyClick(&view, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(gold_pixels(seen(window.Image12(0))), 0);
}

TEST_F(WindowPlay, ClicksOnTheBoardAndOutsideTheCardsChangeNothing)
{
    const QImage before = view.grab().toImage();
    // Between two cards of the top row, and on the board below the grid.
    QTest::mouseClick(
        &view, Qt::LeftButton, Qt::NoModifier, QPoint(1560 / 15 + 1395 / 15 + 1, 420 / 15 + 40));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 530));
    QApplication::processEvents();
    EXPECT_EQ(view.grab().toImage(), before);
}

TEST_F(WindowPlay, TheKeyboardReachesEveryButtonAndOption)
{
    EXPECT_EQ(window.focus(), &window.Command1());
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(window.focus(), &window.Option1()) << "Tab stays in the window and moves to the next tab stop";
    const float left_before = window.Image1(1).left();
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_TRUE(window.Option2().value()) << "an arrow chooses the next set";
    EXPECT_NE(window.Image1(1).left(), left_before) << "and choosing a set deals again";
    QTest::keyClick(&view, Qt::Key_Backtab);
    QTest::keyClick(&view, Qt::Key_Backtab);
    EXPECT_EQ(window.focus(), &window.Command1());
    QTest::keyClick(&view, Qt::Key_Backtab);
    EXPECT_EQ(window.focus(), &window.Command4(5)) << "Shift+Tab goes round to the last swatch";
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(window.Image11().picture(), window.Image13(5).picture());
}

TEST_F(WindowPlay, TheWindowIsAFixedDialogOfTheClientSize)
{
    EXPECT_EQ(view.size(), QSize(954, 607));
    EXPECT_EQ(view.minimumSize(), view.maximumSize()) << "not resizable";
    Qt::WindowFlags flags = view.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("Murvane  أ/ Orvessin"));
}

TEST_F(WindowPlay, TheFrameFollowsTheWindowsOwnPropertiesWhenWritten)
{
    window.run_as_event([&] {
        engine::write_property(window, engine::Property::Caption, std::string("Pairs  of ten"));
        engine::write_property(window, engine::Property::ClientWidth, 600.0f * engine::twips_per_pixel);
    });
    EXPECT_EQ(view.windowTitle(), QString("Pairs  of ten"));
    EXPECT_EQ(view.size(), QSize(600, 607));
    EXPECT_EQ(view.minimumSize(), view.maximumSize()) << "still not resizable";
}

} // namespace
