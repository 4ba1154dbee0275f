// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a whole round in the real window's widget, through its own mouse and key
// events, and checks what the child would see in grabs of the window.
#include <engine/properties.h>
#include <engine/qt/form_painter.h>
#include <engine/qt/form_view.h>
#include <game/game_window.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

#include "shown_game_window.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

class WindowPlay : public ShownGameWindow<> {
protected:
    // Grabs only the part of the live widget that lies over the control's box. Two grabs therefore
    // compare equal only when that area paints identically, pixel for pixel, which is how the
    // tests tell a face from a back.
    QImage seen(const engine::Control& control) { return view.grab(box_of(control)).toImage(); }

    // A card counts as face up only when it holds a picture and that picture's description is not
    // empty. No picture at all counts as face down.
    static bool face_up(const engine::Control& card)
    {
        // The static_cast checks nothing, so only image controls may be passed here.
        auto picture = static_cast<const engine::Image&>(card).picture();
        return picture && !picture->description.empty();
    }

    // Visits every pixel row by row and counts the colours the predicate accepts. An empty image
    // gives 0.
    template<typename Predicate> static int count_pixels(const QImage& image, Predicate is_counted)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (is_counted(image.pixelColor(x, y))) ++count;
        return count;
    }

    // Pixels of the card cursor's yellow frame.
    static int cursor_pixels(const QImage& image)
    {
        // Only an exact match counts, so antialiased pixels on the frame's edges are left out. The
        // tests allow for this by asking for more than 200 pixels rather than a whole frame.
        return count_pixels(image, [](QColor c) { return c == QColor(0xFF, 0xD4, 0x00); });
    }

    // Pixels of a gold star: strong red and green, little blue.
    static int gold_pixels(const QImage& image)
    {
        // The test is loose on purpose, so shaded and antialiased parts of the star still count.
        // For example (230, 180, 40) counts, but (230, 140, 40) fails on green.
        return count_pixels(
            image, [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 100; });
    }
};

// The test relies on card n and card n + 10 being partners, so clicking them in turn makes a pair
// each time.
TEST_F(WindowPlay, TenPairsClearTheBoardRedealItAndEarnAStar)
{
    // Card 1, grabbed before any click, is the reference picture of a face-down card for every
    // later comparison.
    const QImage back = seen(window.Image1(1));
    EXPECT_EQ(seen(window.Image1(11)), back) << "every card starts face down";
    // Image12(0) is where set 1's star appears, as the check after the round shows.
    EXPECT_EQ(gold_pixels(seen(window.Image12(0))), 0) << "no star before a round is finished";

    for (int n = 1; n <= 10; ++n) {
        engine::Image& first = window.Image1(n);
        engine::Image& second = window.Image1(n + 10);
        click(first);
        click(second);
        // Lets queued repaints land before the two faces are grabbed.
        QApplication::processEvents();
        const QImage first_face = seen(first);
        EXPECT_NE(first_face, back) << "card " << n << " shows its face beside its partner";
        EXPECT_NE(seen(second), back) << "card " << n + 10 << " shows its face";

        // Moves the fixture's clock on by 1000 so the pending tick fires. processEvents then lets
        // its effects paint.
        clock.advance(1000);
        QApplication::processEvents();
        // The tick after the last pair deals all cards again, so they are visible once more. That
        // case is checked by the loop after this one, not here.
        if (n < 10) {
            EXPECT_FALSE(first.visible() || second.visible()) << "pair " << n << " leaves at the tick";
            // The spot must differ both from the face and from the back, so the board itself shows
            // where the card was.
            EXPECT_NE(seen(first), first_face) << "the board shows where card " << n << " lay";
            EXPECT_NE(seen(first), back);
        }
    }

    // The tick that took the last pair dealt all twenty cards again, face down, and
    // then gave set 1 its first star.
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(seen(window.Image1(n)), back) << "card " << n;
    // More than 20 pixels, so a few stray gold-like pixels elsewhere cannot pass as a star.
    EXPECT_GT(gold_pixels(seen(window.Image12(0))), 20) << "a gold star beside set 1";
    // The round must end without the window recording a failure.
    EXPECT_FALSE(window.failure().has_value());

    // The focus starts on Replay: Space presses it, which deals again and clears the stars.
    QTest::keyClick(&view, Qt::Key_Space);
    // The repaint after Replay is processed before the star's place is grabbed again.
    QApplication::processEvents();
    EXPECT_EQ(gold_pixels(seen(window.Image12(0))), 0);
}

TEST_F(WindowPlay, ClicksOnTheBoardAndOutsideTheCardsChangeNothing)
{
    // A grab of the whole view is the reference, so any change anywhere in the window fails the
    // test.
    const QImage before = view.grab().toImage();
    // Between two cards of the top row, and on the board below the grid.
    QTest::mouseClick(
        &view, Qt::LeftButton, Qt::NoModifier, QPoint(1560 / 15 + 1395 / 15 + 1, 420 / 15 + 40));
    // A second click, on the board below the grid.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 530));
    QApplication::processEvents();
    EXPECT_EQ(view.grab().toImage(), before);
}

TEST_F(WindowPlay, TheKeyboardReachesEveryButtonAndOption)
{
    // Command1 holds the focus when the window opens.
    EXPECT_EQ(window.focus(), &window.Command1());
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(window.focus(), &window.Option1()) << "Tab stays in the window and moves to the next tab stop";
    // A new deal is detected through card 1's position, since dealing moves the cards.
    const float left_before = window.Image1(1).left();
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_TRUE(window.Option2().value()) << "an arrow chooses the next set";
    EXPECT_NE(window.Image1(1).left(), left_before) << "and choosing a set deals again";
    // The test relies on Command1 being two tab stops back from where the arrow left the focus.
    QTest::keyClick(&view, Qt::Key_Backtab);
    QTest::keyClick(&view, Qt::Key_Backtab);
    EXPECT_EQ(window.focus(), &window.Command1());
    // One more Shift+Tab from the first stop wraps round to the last stop, swatch Command4(5).
    QTest::keyClick(&view, Qt::Key_Backtab);
    EXPECT_EQ(window.focus(), &window.Command4(5)) << "Shift+Tab goes round to the last swatch";
    QTest::keyClick(&view, Qt::Key_Space);
    // Pressing swatch 5 makes Image11 show the same picture as Image13(5).
    EXPECT_EQ(window.Image11().picture(), window.Image13(5).picture());
}

TEST_F(WindowPlay, TheWindowIsAFixedDialogOfTheClientSize)
{
    // The view's size is the design's client size in pixels, 954 by 607.
    EXPECT_EQ(view.size(), QSize(954, 607));
    // Equal minimum and maximum sizes mean the user cannot drag the window to another size.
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
        // ClientWidth is written in twips. 600 pixels are multiplied by twips_per_pixel, so the
        // view should come out 600 pixels wide while its height stays 607.
        engine::write_property(window, engine::Property::ClientWidth, 600.0f * engine::twips_per_pixel);
    });
    EXPECT_EQ(view.windowTitle(), QString("Pairs  of ten"));
    EXPECT_EQ(view.size(), QSize(600, 607));
    EXPECT_EQ(view.minimumSize(), view.maximumSize()) << "still not resizable";
}

TEST_F(WindowPlay, AClickActsOnReleaseOverTheSameControl)
{
    engine::Control& exit = window.Command3();
    // The Exit button's look before any press, compared against after the press and after it is
    // cancelled.
    const QImage up = seen(exit);
    press(exit);
    EXPECT_NE(seen(exit), up) << "the press shows Exit pressed";
    EXPECT_FALSE(window.unloaded()) << "and does not end the game";
    // Releasing over another control must cancel the press. Exit is neither carried out nor left
    // drawn pressed.
    release(window.Image1(1));
    EXPECT_FALSE(window.unloaded()) << "let go elsewhere, the press is cancelled";
    EXPECT_EQ(seen(exit), up);

    engine::Control& card = window.Image1(1);
    const QImage back = seen(card);
    press(card);
    EXPECT_NE(seen(card), back) << "a pressed card shows pressed";
    // A press on card 1 released over card 2 turns neither card.
    release(window.Image1(2));
    EXPECT_FALSE(face_up(card) || face_up(window.Image1(2)))
        << "a press slid onto another card turns neither";
    // Press and release over the same card is a click, and it turns the card.
    press(card);
    release(card);
    EXPECT_TRUE(face_up(card));

    // Option buttons also act on release, and a click gives them the focus.
    press(window.Option3());
    release(window.Option3());
    EXPECT_TRUE(window.Option3().value()) << "options too answer on release";
    EXPECT_EQ(window.focus(), &window.Option3());
}

TEST_F(WindowPlay, ThePointerIsAHandOverWhatAnswersAClick)
{
    struct Place {
        QPoint at;
        Qt::CursorShape shape;
    };
    const Place places[] = {
        { box_of(window.Image1(3)).center(), Qt::PointingHandCursor },
        { QPoint(300, 530), Qt::ArrowCursor }, // the board below the cards
        { box_of(window.Command3()).center(), Qt::PointingHandCursor },
        { box_of(window.Option5()).center(), Qt::PointingHandCursor },
    };
    // Each place is copied into at and shape. The failure message prints the point, so a wrong
    // cursor can be traced to its place.
    for (auto [at, shape] : places) {
        QTest::mouseMove(&view, at);
        EXPECT_EQ(view.cursor().shape(), shape) << at.x() << ", " << at.y();
    }
}

TEST_F(WindowPlay, TheBoardIsPlayedWithTheKeyboard)
{
    // F6 puts a cursor on the board. A second F6 near the end takes it away.
    QTest::keyClick(&view, Qt::Key_F6);
    engine::Control* first = window.cursor();
    ASSERT_NE(first, nullptr);
    // board_place gives the cursor's place on the board, and place 1 is the top-right card.
    EXPECT_EQ(*window.board_place(*first), 1) << "the cursor starts at the top right";
    EXPECT_GT(cursor_pixels(seen(*first)), 200) << "and shows";
    // The cursor frame is drawn only on the board, never on a button.
    EXPECT_EQ(cursor_pixels(seen(window.Command1())), 0);

    QTest::keyClick(&view, Qt::Key_Down);
    engine::Control* below = window.cursor();
    ASSERT_NE(below, nullptr);
    // Down moves to the card in the same column, lower on the board.
    EXPECT_EQ(below->left(), first->left());
    EXPECT_GT(below->top(), first->top());
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_LT(window.cursor()->left(), below->left());
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_TRUE(face_up(*window.cursor())) << "Space turns the card under the cursor";
    // Right returns to the card below the first, which Enter then turns.
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(face_up(*below)) << "so does Enter";

    QTest::keyClick(&view, Qt::Key_F6);
    EXPECT_EQ(window.cursor(), nullptr);
    EXPECT_EQ(cursor_pixels(seen(*below)), 0);
    // Leaving the board puts the focus back on the tab stop held before F6.
    EXPECT_EQ(window.focus(), &window.Command1()) << "back on the tab stop it left";
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(window.focus(), &window.Option1()) << "Tab keeps its order";
}

TEST_F(WindowPlay, TheWholeWindowScalesToTheScreenAndStillAnswersClicks)
{
    const QSize design(954, 607);
    view.fit_to_screen();
    const QRect room = view.screen()->availableGeometry();
    // After fitting, the view is no larger than either the screen's free area or the design size.
    EXPECT_LE(view.width(), std::min(room.width(), design.width()));
    EXPECT_LE(view.height(), std::min(room.height(), design.height()));
    // The ratio 954 / 607 ≈ 1.572 must hold within 0.01.
    EXPECT_NEAR(double(view.width()) / view.height(), double(design.width()) / design.height(), 0.01)
        << "the layout is kept";

    view.set_full_screen(true);
    QApplication::processEvents();
    EXPECT_EQ(view.size(), view.screen()->geometry().size());
    // Full screen scales by the smaller of the two ratios, so the whole form fits. On a 1920 by
    // 1080 screen this is min(2.013, 1.779) = 1.779.
    const double scale
        = std::min(double(view.width()) / design.width(), double(view.height()) / design.height());
    EXPECT_NEAR(view.scale(), scale, 1e-6);

    // A press and release on card 5 where it now appears turns it.
    const QPoint middle = view.widget_rect(window.Image1(5).rect()).center();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_TRUE(face_up(window.Image1(5)));

    // F11 sent to the view leaves full screen. The view must then be no wider than the design.
    QTest::keyClick(&view, Qt::Key_F11);
    QApplication::processEvents();
    EXPECT_FALSE(view.full_screen()) << "F11 leaves full screen";
    EXPECT_LE(view.width(), design.width());
}

// A held key repeats as pairs of release and press both marked as repeats: F11 held
// down flips full screen once, on its first press, whichever way it goes.
TEST_F(WindowPlay, F11HeldDownTogglesFullScreenOnce)
{
    // Builds each QKeyEvent by hand so its autorepeat flag can be set. Events are processed after
    // each one, so any toggle has already happened before the next arrives.
    auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_F11, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&view, &event);
        QApplication::processEvents();
    };
    // One real press, nine repeated release-and-press pairs and one real release: 20 events, the
    // way a held key arrives.
    auto hold_f11 = [&] {
        send(QEvent::KeyPress, false);
        for (int repeat = 0; repeat < 9; ++repeat) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
    };
    ASSERT_FALSE(view.full_screen());
    // The focus is remembered to prove that F11 never reaches the form's controls.
    const engine::Control* focus = window.focus();
    hold_f11();
    EXPECT_TRUE(view.full_screen()) << "held from a window: full screen, and it stays";
    hold_f11();
    EXPECT_FALSE(view.full_screen()) << "held in full screen: back to a window, and it stays";
    EXPECT_EQ(window.focus(), focus) << "F11, repeated or not, is the window's and never the form's";
}

// The shot of the window: every option's caption ends the same few pixels before its
// radio mark, on the mark's side, and stays inside its box.
TEST_F(WindowPlay, OptionCaptionsStandAgainstTheirMarks)
{
    // Renders the form to its own image rather than grabbing the view. box_of boxes are read in
    // that image's coordinates.
    const QImage shot = engine::render_form(window);
    std::set<int> gaps;
    for (engine::OptionButton* option : window.controls_of<engine::OptionButton>()) {
        const QRect box = box_of(*option);
        // The option's back colour split into red, green and blue, as the colour the caption's ink
        // is measured against.
        const QColor face(engine::red_of(option->back_color()), engine::green_of(option->back_color()),
            engine::blue_of(option->back_color()));
        // The radio mark is taken to be 12 pixels wide and 5 pixels inside the box's right edge. A
        // box whose right is 199 gives mark_left = 200 - 17 = 183.
        const int mark_left = box.right() + 1 - 5 - 12;
        // The sentinels show whether any ink was found. ink_right left at INT_MIN means the
        // caption drew nothing.
        int ink_left = INT_MAX, ink_right = INT_MIN;
        for (int x = box.left(); x < mark_left; ++x)
            for (int y = box.top(); y <= box.bottom(); ++y) {
                QColor c = shot.pixelColor(x, y);
                // Distance from the back colour, summed over the three channels. Against a face of
                // (200, 200, 200), a pixel of (150, 160, 170) gives 50 + 40 + 30 = 120 and is not
                // ink.
                int difference = std::abs(c.red() - face.red()) + std::abs(c.green() - face.green())
                    + std::abs(c.blue() - face.blue());
                // The comma operator widens both ends of the ink span in one statement.
                if (difference > 120) ink_left = std::min(ink_left, x), ink_right = std::max(ink_right, x);
            }
        ASSERT_NE(ink_right, INT_MIN) << option->member_name() << " shows its caption";
        EXPECT_GE(ink_left, box.left() + 5)
            << option->member_name() << ": clear of the box's edge and focus frame";
        // The gap is the number of pixels from the caption's last ink column to the mark.
        gaps.insert(mark_left - ink_right);
    }
    ASSERT_FALSE(gaps.empty());
    // A std::set keeps its values sorted, so last minus first is the spread of the gaps. It may be
    // at most 2 pixels.
    EXPECT_LE(*gaps.rbegin() - *gaps.begin(), 2) << "the same gap for all ten";
    // Every gap must lie between 2 and 8 pixels.
    EXPECT_GE(*gaps.begin(), 2);
    EXPECT_LE(*gaps.rbegin(), 8);
}

} // namespace
