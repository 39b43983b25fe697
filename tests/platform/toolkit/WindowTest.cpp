/*
 * Drives a toolkit window with synthetic keys, clicks, drops and posted events, then checks the
 * bound decimals, the fields and the events that reached the handler. The fixture opens the window
 * with three decimals bound to its entries, logs what arrives in seen and lets answer reply, which
 * a test may replace. A value travels to a field by SetCents and Display, and back by typing
 * followed by Tab, Enter, a press or a drop. Typing depends on the focus, so the window must be
 * active first, and processEvents lets waiting events arrive before results are read.
 */
#include "platform/toolkit/Window.h"

#include "decimal/Decimal.h"
#include "platform/toolkit/EntryControl.h"
#include "platform/toolkit/ToolkitEvents.h"
#include "tests/platform/toolkit/TestWindow.h"
#include "tests/support/AlertCapture.h"
#include "tests/support/DarkDesktop.h"
#include "tests/support/LocaleForTheTest.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace Events = toolkit::Events;
using Level = toolkit::Level;
using toolkit::ControlKind;

using toolkit_test::Amount;
using toolkit_test::Big;
using toolkit_test::Go;
using toolkit_test::Group;
using toolkit_test::Label;
using toolkit_test::Line;
using toolkit_test::Result;
using toolkit_test::TestWindow;

using Seen = std::vector<std::pair<int, int>>;

// Opens a fresh window for each test. The handler captures the fixture itself, so what it logs and
// the answer it gives can be read and changed while the window is open.
class WindowTest : public ::testing::Test {
protected:
    // The handlers are set before Open, otherwise the opening event would be missed. A failed
    // ASSERT in SetUp keeps the test body from running, so no test types into an inactive window.
    void SetUp() override {
        // The event is logged before answer is called, so whatever a test's own answer adds to
        // seen stands after the event that caused it.
        window.SetEventHandler([this] {
            seen.emplace_back(window.Event(), window.Field());
            if (window.Event() == Events::Accepted && window.Field() == Go) {
                // What the values hold when the button's event is handled.
                amountAtGo = amount.Cents();
            }
            // Read through the member at each event, so a test can swap the reply without setting
            // the handler again.
            return answer(window.Event());
        });
        window.SetFinishedHandler([this] { ++finished; });
        window.Open();
        QApplication::setActiveWindow(window.Handle());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.Handle()));
        QCoreApplication::processEvents(); // the window-opened event
    }

    // The cast is unchecked: id must be that of an entry control.
    QLineEdit* Entry(int id) { return static_cast<QLineEdit*>(window.Control(id)); }

    // The events seen since the window opened, without window focus and size noise.
    Seen ControlEvents() const {
        Seen events;
        for (const auto& e : seen) {
            if (e.second != toolkit::WindowId) {
                events.push_back(e);
            }
        }
        return events;
    }

    // Seven digits with two of them after the point: 99999.99 is the largest amount, and
    // 100000.00, with eight, is too large.
    Decimal amount{7};
    // Nine digits, so that values too long for amount can still be stored here, up to 9999999.99.
    Decimal big{9};
    Decimal result{7};
    // Matched to the entries by position. Swapping the first two would give ?Amount nine digits
    // and undo the capacity tests.
    std::array<Decimal*, 3> bindings{&amount, &big, &result};
    // Built after the decimals it points to and destroyed before them. The log, the answer and the
    // alert capture are declared later and so go first, which means the handler must not be called
    // while the window is destroyed; the test that takes a window down with typing in a field
    // checks this.
    toolkit::Window window{TestWindow, bindings};
    // Pairs of event and field, in order of arrival.
    Seen seen;
    std::function<toolkit::Level(int)> answer = [](int) { return Level::Benign; };
    int finished = 0;
    // Minus one until Go is handled, so a press that never arrives cannot pass for a stored zero.
    std::int64_t amountAtGo = -1;
    AlertCapture alerts;
};

TEST_F(WindowTest, OpensWithZerosAndReportsOpening) {
    EXPECT_EQ(Entry(Amount)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Entry(Result)->text(), QStringLiteral("0.00"));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(Events::OpenWindow, toolkit::WindowId));
    // Id counts the definition's controls from 1, so ?Go, the fourth, is 4, and the window must
    // number its controls the same way.
    EXPECT_EQ(window.ControlByName(QStringLiteral("?Go")), Go);
    EXPECT_EQ(window.Kind(Line), ControlKind::Line);
}

// The comma is taken as a group mark and dropped, the missing decimal is filled in, and the field
// is rewritten from the stored value: "1,234.5" becomes 123450 cents and then "1234.50", without
// the group mark.
TEST_F(WindowTest, TabStoresTheTypedValueBeforeItsAcceptedEvent) {
    window.Select(Amount);
    QTest::keyClicks(Entry(Amount), QStringLiteral("1,234.5"));
    QTest::keyClick(Entry(Amount), Qt::Key_Tab);
    EXPECT_EQ(amount.Cents(), 123450);
    EXPECT_EQ(Entry(Amount)->text(), QStringLiteral("1234.50"));
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Amount}}));
    EXPECT_EQ(window.Accepted(), Amount);
    EXPECT_TRUE(alerts.Beeps().empty());
}

// The click takes the focus from the field, which stores 150.00 before the press is reported. A
// handler that calculates from amount would otherwise work with the old value.
TEST_F(WindowTest, ClickWithoutTabStoresTheFieldBeforeTheButtonIsHandled) {
    window.Select(Amount);
    QTest::keyClicks(Entry(Amount), QStringLiteral("150"));
    QTest::mouseClick(window.Control(Go), Qt::LeftButton);
    EXPECT_EQ(amountAtGo, 15000);
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Amount}, {Events::Accepted, Go}}));
}

TEST_F(WindowTest, ClickingIntoAFieldSelectsItsValueSoTypingReplacesIt) {
    // Puts the focus elsewhere first, so the click below really brings it into the field.
    window.Select(Big);
    // Between the digits of "0.00", where a caret would turn "150" into "0.1500".
    QTest::mouseClick(Entry(Amount), Qt::LeftButton, {}, Entry(Amount)->rect().center());
    QTest::keyClicks(Entry(Amount), QStringLiteral("150"));
    QTest::keyClick(Entry(Amount), Qt::Key_Tab);
    EXPECT_EQ(amount.Cents(), 15000);
    EXPECT_TRUE(alerts.Beeps().empty());
}

// click() moves no focus, so nothing is stored on the way out of the field. The press itself has
// to offer the typed text first, which amountAtGo shows: 700 cents when Go is handled.
TEST_F(WindowTest, ButtonPressedWhileTheFieldKeepsTheFocusStillStoresItFirst) {
    window.Select(Amount);
    QTest::keyClicks(Entry(Amount), QStringLiteral("7"));
    // A press that does not take the focus (keyboard shortcut, accessibility action).
    static_cast<QPushButton*>(window.Control(Go))->click();
    EXPECT_EQ(amountAtGo, 700);
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Amount}, {Events::Accepted, Go}}));
}

// One refused input. The name becomes part of the test's name, so it may hold only letters, digits
// and underscores.
struct RejectRow {
    const char* name;
    const char* typed;
    const char* why; // after the field's name
};

// Each row runs with a window and decimals of its own, so a refusal in one row cannot colour the
// next.
class WindowReject : public WindowTest, public ::testing::WithParamInterface<RejectRow> {};

// The bound value keeps what it held; the field goes on showing what was typed, with the
// reason beside it, and the press that took the focus reaches the handler, which decides.
TEST_P(WindowReject, BadInputBeepsOnceKeepsTheOldValueShowsWhyAndStillPresses) {
    // A value other than zero, so that keeping the old value can be told from clearing it.
    ASSERT_TRUE(amount.SetCents(4200));
    window.Display();
    window.Select(Amount);
    QTest::keyClicks(Entry(Amount), QString::fromLatin1(GetParam().typed));
    QTest::mouseClick(window.Control(Go), Qt::LeftButton);
    QCoreApplication::processEvents();

    // The whole list is compared: one beep with exactly these two arguments and none after it.
    EXPECT_EQ(alerts.Beeps(), (std::vector<std::pair<int, int>>{{150, 16}}));
    EXPECT_EQ(amount.Cents(), 4200);
    EXPECT_EQ(Entry(Amount)->text(), QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(window.RefusedEntry(), Amount);
    // The test window's fields have no names to put first.
    EXPECT_EQ(window.Refusal(Amount).toStdString(), std::string(": ") + GetParam().why);
    const auto* field = static_cast<toolkit::EntryControl*>(Entry(Amount));
    // Fatal, because the next lines go through the pointer.
    ASSERT_NE(field->RefusalNote(), nullptr);
    EXPECT_TRUE(field->RefusalNote()->isVisible());
    // geometry() is given in the parent's coordinates, so the comparison holds for a note that is
    // a direct child of the window. It must lie wholly inside, or part of the reason would be cut
    // off.
    EXPECT_TRUE(window.Handle()->rect().contains(field->RefusalNote()->geometry()));
    // A refused field sends no Accepted event of its own, so the press stands alone in the list.
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Go}})) << "the press is not dropped";
    EXPECT_EQ(QApplication::focusWidget(), window.Control(Go))
        << "the focus went where it was sent";

    // Left as it is, the refused text is not offered again: no second beep.
    QTest::mouseClick(window.Control(Go), Qt::LeftButton);
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Go}, {Events::Accepted, Go}}));
    EXPECT_EQ(alerts.Beeps().size(), 1u);
    EXPECT_EQ(amount.Cents(), 4200);
}

// In "1.005" and "1.500" the point may mark a group or the decimals. 1.5 fits two decimals, so its
// message offers both readings; 1.005 does not, so only the whole number is offered. 100000 and
// -123456.78 read clearly but need eight digits where the field has seven.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowReject,
    ::testing::Values(
        RejectRow{"letters", "abc", "abc is not a number this field can hold"},
        RejectRow{"decimal_comma_four_digits", "12,5000",
                  "12,5000 is not a number this field can hold"},
        RejectRow{"three_decimals", "1.005",
                  "1.005 reads two ways: type 1005 for the whole number"},
        RejectRow{"beyond_seven_digits", "100000", "100000 is too large for this field"},
        RejectRow{"beyond_seven_digits_negative", "-123456.78",
                  "-123456.78 is too large for this field"},
        RejectRow{"reads_two_ways", "1.500", "1.500 reads two ways: type 1500 or 1.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// A field's colours as the user sees them: its text and background, and the colour of its
// outermost pixels, where the mark of a refusal draws its border.
struct Looks {
    std::uint32_t text;
    std::uint32_t background;
    std::uint32_t edge;
    // Equality takes in the three colours together, so a check for "not marked" passes as soon as
    // one of them differs.
    bool operator==(const Looks&) const = default;
};

// grab() renders the field as it stands, focus and mark included. The edge is sampled at half
// height on the left, away from the corners, and the height comes from the image itself, so a
// scaled screen moves the sample with it. The mask drops the alpha byte so that colours compare
// with the definition's plain RGB numbers.
Looks LooksOf(QWidget* field) {
    const QImage shown = field->grab().toImage();
    return {field->palette().color(QPalette::Text).rgb() & 0xFFFFFF,
            field->palette().color(QPalette::Base).rgb() & 0xFFFFFF,
            shown.pixelColor(0, shown.height() / 2).rgb() & 0xFFFFFF};
}

// On a white field the mark's border is black: it stands out in light and shade.
constexpr Looks Marked = {toolkit_test::White, toolkit_test::Red, 0x000000};

// However the user leaves a field that refuses what was typed, the focus goes where they
// sent it and the next typing lands there; the field goes on showing what was typed, marked,
// until the user edits it. Coming back to it selects it, so typing replaces it. Enter keeps
// the focus in the field.
TEST_F(WindowTest, ARefusedFieldLetsTheFocusGoWhereItWasSentAndStaysMarked) {
    // One way of leaving a refusing field, with the control that must have the focus afterwards.
    struct Row {
        const char* name;
        int refusing;
        // Receives the refusing field; the routes that act on another widget ignore it.
        std::function<void(QWidget* refusing)> leave;
        int reached;
    };
    const Row rows[] = {
        {"click_on_another_field", Amount,
         [this](QWidget*) {
             QTest::mouseClick(Entry(Big), Qt::LeftButton, {}, Entry(Big)->rect().center());
         },
         Big},
        {"tab", Amount, [](QWidget* field) { QTest::keyClick(field, Qt::Key_Tab); }, Big},
        {"shift_tab", Big,
         [](QWidget* field) { QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier); },
         Amount},
        {"enter_stays", Amount, [](QWidget* field) { QTest::keyClick(field, Qt::Key_Return); },
         Amount},
        // The refusal came while the user looked at the other window: the window's return
        // gives the field back still marked.
        {"another_window_and_back", Amount,
         [this](QWidget*) {
             // This window lives until the route ends, by which time the test window is active
             // again, so its destruction does not decide where the focus goes.
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             QCoreApplication::processEvents();
             window.Handle()->activateWindow();
             QApplication::setActiveWindow(window.Handle());
             EXPECT_TRUE(QTest::qWaitForWindowActive(window.Handle()));
         },
         Amount},
    };
    // Rows share one window, and each ends with its refusal settled, so the next starts from
    // unmarked fields.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        alerts.Clear();
        ASSERT_TRUE(amount.SetCents(4200));
        ASSERT_TRUE(big.SetCents(9900));
        window.Display();
        // With the focus on the button, the field's colours are those it has at rest. ?Amount has
        // focus colours, and taking them here would make the last comparison of the row fail.
        window.Select(Go);
        const Looks own = LooksOf(Entry(row.refusing));
        // What the refusal must leave alone: 4200 or 9900 cents, depending on the field.
        const std::int64_t kept = (row.refusing == Amount ? amount : big).Cents();
        window.Select(row.refusing);
        // Select leaves the whole value selected, so the keys replace it and the field holds
        // exactly "1,2x".
        QTest::keyClicks(Entry(row.refusing), QStringLiteral("1,2x"));
        row.leave(Entry(row.refusing));
        EXPECT_EQ(alerts.Beeps().size(), 1u);
        EXPECT_EQ(Entry(row.refusing)->text(), QStringLiteral("1,2x"));
        EXPECT_EQ((row.refusing == Amount ? amount : big).Cents(), kept);
        // Past the flash, once every event of the refusal is through.
        QTest::qWait(700);
        // Fatal, because the next keys go to whichever widget has the focus.
        ASSERT_EQ(QApplication::focusWidget(), Entry(row.reached));
        // This holds for the rows where the field still has the focus too, so the mark must win
        // over the focus colours.
        EXPECT_EQ(LooksOf(Entry(row.refusing)), Marked);
        window.Display();
        EXPECT_EQ(Entry(row.refusing)->text(), QStringLiteral("1,2x"))
            << "a redisplay that answers no button leaves it";

        // What is typed next goes where the focus went, and replaces what it shows.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        // Where the focus stayed, the 5 has edited the refused text itself. Otherwise it went into
        // the other field, and the refused one has to be visited again before it can be corrected.
        if (row.reached == row.refusing) {
            EXPECT_NE(LooksOf(Entry(row.refusing)), Marked) << "typing into it takes the mark off";
        } else {
            // Enter stores the 5 in the other field and leaves the focus there, which shows that
            // accepting one field does not settle another's refusal.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(LooksOf(Entry(row.refusing)), Marked) << "the mark stays";
            // Given the focus again, it is still marked, its refused text selected.
            QTest::mouseClick(Entry(row.refusing), Qt::LeftButton);
            EXPECT_EQ(Entry(row.refusing)->selectedText(), QStringLiteral("1,2x"));
            EXPECT_EQ(window.RefusedEntry(), row.refusing);
            QTest::keyClicks(Entry(row.refusing), QStringLiteral("5"));
        }
        // By either branch the refused field now holds "5" and has the focus, so Tab offers it
        // again and 500 cents are stored.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ((row.refusing == Amount ? amount : big).Cents(), 500);
        EXPECT_EQ(Entry(row.refusing)->text(), QStringLiteral("5.00"));
        // Still the one beep of the refusal: neither going back to the field nor correcting it
        // adds another.
        EXPECT_EQ(alerts.Beeps().size(), 1u);
        EXPECT_EQ(LooksOf(Entry(row.refusing)), own);
        EXPECT_EQ(window.RefusedEntry(), 0);
    }
}

// A press right after a refusal by Tab, before anything else has run (input that was
// waiting), is a press like any other.
TEST_F(WindowTest, APressRightAfterARefusalByTabIsAnOrdinaryPress) {
    window.Select(Amount);
    QTest::keyClicks(Entry(Amount), QStringLiteral("x"));
    // The refusal sends the focus on to ?Big. No events are processed here before the next keys,
    // so the handling of the refusal may still be unfinished when they arrive.
    QTest::keyClick(Entry(Amount), Qt::Key_Tab);
    QTest::keyClicks(Entry(Big), QStringLiteral("5"));
    QTest::mouseClick(window.Control(Go), Qt::LeftButton);
    // ?Amount is missing because its text was refused, while ?Big stores its 5.00 ahead of the
    // press as usual.
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Big}, {Events::Accepted, Go}}));
    EXPECT_EQ(big.Cents(), 500);
    EXPECT_EQ(alerts.Beeps().size(), 1u);
}

// The mark belongs to the refused text: a redisplay of the same values leaves it, nor does a
// dark desktop change it; a value the program shows in answer to a button takes it off.
// Ctrl+Z takes the refused text back to what the field showed before, which is the user's
// edit and so takes the mark off too.
TEST_F(WindowTest, TheMarkGoesWithTheRefusedText) {
    ASSERT_TRUE(amount.SetCents(4200));
    window.Display();
    window.Select(Go);
    // Taken without the focus, as the comparison at the end of the test is.
    const Looks own = LooksOf(Entry(Amount));
    window.Select(Amount);
    QTest::keyClicks(Entry(Amount), QStringLiteral("x"));
    QTest::keyClick(Entry(Amount), Qt::Key_Tab);
    // Waits out the flash, so that the lasting mark is looked at and not a moment of the blinking.
    QTest::qWait(700);
    window.Display();
    EXPECT_EQ(LooksOf(Entry(Amount)), Marked) << "the same value shown again";
    {
        // In a block of its own, so that the dark palette is held for this one check and not for
        // the steps after it.
        const DarkDesktop dark;
        // Lets the palette change reach the field before its colours are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(LooksOf(Entry(Amount)), Marked) << "on a dark desktop";
    }
    window.Select(Amount);
    // QLineEdit empties its undo history when setText is called, so undo can bring back 42.00 only
    // if neither the refusal nor the redisplays have set the text anew.
    QTest::keyClick(Entry(Amount), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Entry(Amount)->text(), QStringLiteral("42.00"));
    EXPECT_NE(LooksOf(Entry(Amount)), Marked) << "undone";
    EXPECT_EQ(window.RefusedEntry(), 0);
    QTest::keyClick(Entry(Amount), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Entry(Amount)->text(), QStringLiteral("x")) << "redone";
    // The redone text counts as an edit: it is offered again on leaving, though the same text was
    // refused before.
    QTest::keyClick(Entry(Amount), Qt::Key_Tab);
    EXPECT_EQ(LooksOf(Entry(Amount)), Marked) << "refused again";

    // The program's answer to a button puts a value in its place.
    answer = [this](int ev) {
        // Unlike the Display above, this one runs while Go's event is being handled and brings
        // another value, 1.00 in place of 42.00. Then the refused text has to give way.
        if (ev == Events::Accepted && window.Field() == Go) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
            // return a Level.
            EXPECT_TRUE(amount.SetCents(100));
            window.Display();
        }
        return Level::Benign;
    };
    QTest::mouseClick(window.Control(Go), Qt::LeftButton);
    EXPECT_EQ(Entry(Amount)->text(), QStringLiteral("1.00"));
    QTest::qWait(700);
    EXPECT_EQ(LooksOf(Entry(Amount)), own) << "another value shown";
    EXPECT_EQ(window.RefusedEntry(), 0);
}

// Every way the focus can reach a field leaves its whole value selected, so that what is
// typed next replaces it; a redisplay on the way (as on the window's activation) keeps that.
TEST_F(WindowTest, EveryFocusRouteSelectsTheWholeValue) {
    // Redisplays as the focus arrives, the moment at which rewriting the text would drop a
    // selection just made.
    answer = [this](int ev) {
        if (ev == Events::GainFocus) {
            window.Display(); // what a window manager does when its window is active again
        }
        return Level::Benign;
    };
    // Leaves the caret after the first digit with nothing selected, so that a return which merely
    // restores the old state is caught.
    auto caretInside = [this] {
        window.Select(Amount);
        Entry(Amount)->setCursorPosition(1);
    };
    // Back to the window once the other one is gone and the platform has said so.
    auto comeBack = [this] {
        QCoreApplication::processEvents();
        window.Handle()->activateWindow();
        QApplication::setActiveWindow(window.Handle());
        // Waits for the activation, since a check of the focus before it would be too early.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.Handle()));
    };
    struct Route {
        const char* name;
        std::function<void()> reach;
    };
    const Route routes[] = {
        {"select", [this] { window.Select(Amount); }},
        {"tab_from_the_last_control",
         [this] {
             // Go is the last control that takes the focus by Tab, as ?Result is skipped, so Tab
             // wraps round to ?Amount.
             window.Select(Go);
             QTest::keyClick(window.Control(Go), Qt::Key_Tab);
         }},
        {"shift_tab_from_the_next_field",
         [this] {
             window.Select(Big);
             QTest::keyClick(Entry(Big), Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"click_between_the_digits",
         [this] {
             window.Select(Big);
             QTest::mouseClick(Entry(Amount), Qt::LeftButton, {}, Entry(Amount)->rect().center());
         }},
        // A field holds one number: the word rules would select "00" of "42.00" only.
        {"double_click_on_the_decimals",
         [this] {
             window.Select(Big);
             // The width of "42.0" plus three pixels aims the double click at the decimals, behind
             // the point.
             const QPoint decimals(
                 Entry(Amount)->fontMetrics().horizontalAdvance(QStringLiteral("42.0")) + 3,
                 Entry(Amount)->height() / 2);
             QTest::mouseDClick(Entry(Amount), Qt::LeftButton, {}, decimals);
         }},
        {"window_activated_again",
         [&] {
             caretInside();
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             // Makes sure the focus has really left; otherwise the return below would prove
             // nothing.
             EXPECT_FALSE(Entry(Amount)->hasFocus());
             comeBack();
         }},
        {"dialog_closed",
         [&] {
             caretInside();
             {
                 // Closed and destroyed at the end of its block, before the window is asked to
                 // come back.
                 QDialog dialog(window.Handle());
                 dialog.show();
                 QApplication::setActiveWindow(&dialog);
                 dialog.accept();
             }
             comeBack();
         }},
        {"shift_tab_back_into_a_refused_entry",
         [this] {
             // Refuses "x", lets the refusal finish with the focus in ?Big, then steps back into
             // the marked field.
             window.Select(Amount);
             QTest::keyClicks(Entry(Amount), QStringLiteral("x"));
             QTest::keyClick(Entry(Amount), Qt::Key_Tab);
             QCoreApplication::processEvents();
             QTest::keyClick(Entry(Big), Qt::Key_Backtab, Qt::ShiftModifier);
             // The refusal's own beep is expected here and must not count in the check that closes
             // each route.
             alerts.Clear();
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        ASSERT_TRUE(amount.SetCents(4200));
        window.Display();
        route.reach();
        // Fatal, because a selection or typing in a field without the focus would say nothing
        // about the route.
        ASSERT_TRUE(Entry(Amount)->hasFocus());
        // A refused text stays in the field, as whole a choice as the value.
        EXPECT_EQ(Entry(Amount)->selectedText(),
                  window.RefusedEntry() == Amount ? QStringLiteral("x") : QStringLiteral("42.00"));
        // The selected text goes as a whole: 150 gives 15000 cents. Had a caret been left in
        // "42.00", the digits would have mixed with the old ones.
        QTest::keyClicks(Entry(Amount), QStringLiteral("150"));
        QTest::keyClick(Entry(Amount), Qt::Key_Tab);
        EXPECT_EQ(amount.Cents(), 15000);
        EXPECT_TRUE(alerts.Beeps().empty());
    }
}

TEST_F(WindowTest, RedisplayKeepsTheSelectionAndTheCaretUnlessTheTextChanges) {
    ASSERT_TRUE(amount.SetCents(4200));
    window.Display();
    window.Select(Amount);
    // Two characters from position 1 of "42.00" are "2.", a part that neither selecting all nor
    // clearing the selection could produce.
    Entry(Amount)->setSelection(1, 2);
    window.Display();
    EXPECT_EQ(Entry(Amount)->selectedText(), QStringLiteral("2."));
    Entry(Amount)->setCursorPosition(3);
    // Display for a single field has to keep the caret just as the one for the whole window does.
    window.Display(Amount);
    EXPECT_EQ(Entry(Amount)->cursorPosition(), 3);

    // A changed value must be shown even though the field has the focus. Just the text is checked,
    // since the old caret position has no meaning in it.
    ASSERT_TRUE(amount.SetCents(700));
    window.Display();
    EXPECT_EQ(Entry(Amount)->text(), QStringLiteral("7.00"));
}

// A field showing 0.00 is empty to the user: the first character typed or pasted replaces
// it, wherever the caret stands. A field showing another value is edited where the caret is.
TEST_F(WindowTest, TypingIntoAFieldShowingZeroGivesExactlyTheNumberTyped) {
    // One typing or pasting at a given caret position, with the cents and the beeps that must
    // follow.
    struct Row {
        const char* name;
        std::int64_t shown;
        int caret;
        const char* typed;
        bool paste;
        std::int64_t stored;
        std::size_t beeps;
    };
    // The last two rows edit "42.00" in place: a 1 at the start gives 142.00, while a 7 at the end
    // gives 42.007, three decimals, which is refused with one beep and keeps 4200.
    const Row rows[] = {
        {"caret_at_the_start", 0, 0, "150", false, 15000, 0},
        {"caret_between_the_digits", 0, 2, "150", false, 15000, 0},
        {"caret_at_the_end", 0, 4, "150", false, 15000, 0},
        {"minus_first", 0, 3, "-5", false, -500, 0},
        {"pasted", 0, 2, "150", true, 15000, 0},
        {"non_zero_is_edited_at_the_caret", 4200, 0, "1", false, 14200, 0},
        {"non_zero_caret_at_the_end_rejects", 4200, 5, "7", false, 4200, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        alerts.Clear();
        ASSERT_TRUE(amount.SetCents(row.shown));
        window.Display();
        window.Select(Amount);
        // Setting the caret drops the selection that Select made. Without this the digits would
        // replace the selected text, and the rule for a shown zero would not be tested.
        Entry(Amount)->setCursorPosition(row.caret);
        if (row.paste) {
            QApplication::clipboard()->setText(QString::fromLatin1(row.typed));
            // Goes through the platform's paste shortcut, so the text arrives in one piece and not
            // key by key.
            QTest::keySequence(Entry(Amount), QKeySequence::Paste);
        } else {
            QTest::keyClicks(Entry(Amount), QString::fromLatin1(row.typed));
        }
        QTest::keyClick(Entry(Amount), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(amount.Cents(), row.stored);
        EXPECT_EQ(alerts.Beeps().size(), row.beeps);
    }
}

TEST_F(WindowTest, EnterAcceptsTheFieldAndSelectsItsValueAgain) {
    // Runs the same steps with the main Enter key and with the keypad's, which is another key code
    // and carries a modifier.
    for (const Qt::KeyboardModifiers keypad : {Qt::NoModifier, Qt::KeypadModifier}) {
        SCOPED_TRACE(keypad == Qt::NoModifier ? "return" : "keypad_enter");
        // The window is shared by both passes, so the log starts afresh for each.
        seen.clear();
        window.Select(Amount);
        QTest::keyClicks(Entry(Amount), QStringLiteral("150"));
        QTest::keyClick(Entry(Amount), keypad ? Qt::Key_Enter : Qt::Key_Return, keypad);
        EXPECT_EQ(Entry(Amount)->selectedText(), QStringLiteral("150.00"));
        // Works because the value was selected again: the 7 replaces it and gives 7.00. At the end
        // of "150.00" it would give 150.007, a text to refuse.
        QTest::keyClicks(Entry(Amount), QStringLiteral("7"));
        QTest::keyClick(Entry(Amount), Qt::Key_Return);
        EXPECT_EQ(amount.Cents(), 700);
        // No default button: Enter in a field presses none.
        EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Amount}, {Events::Accepted, Amount}}));
    }
    EXPECT_TRUE(alerts.Beeps().empty());
}

TEST_F(WindowTest, AFieldReadsAndShowsNumbersAsItsLocaleWritesThem) {
    // A text typed under a locale, the cents it must give and how the field then writes them.
    struct Row {
        const char* name;
        const char* locale;
        const char* typed;
        std::int64_t stored;
        const char* shown;
    };
    // The mark alone does not decide, the digits after it do: in en_US the comma of 12,500 is
    // followed by a whole group and gives 12500.00, while that of 12,50 is not and gives 12.50.
    // Groups are read but not written back.
    const Row rows[] = {
        {"de: point groups", "de_DE", "2.500", 250000, "2500,00"},
        {"de: decimal comma", "de_DE", "12,50", 1250, "12,50"},
        {"fr: narrow blank groups", "fr_FR",
         "1\u202F"
         "234,5",
         123450, "1234,50"},
        {"en: comma groups", "en_US", "12,500", 1250000, "12500.00"},
        {"en: decimal comma read its only way", "en_US", "12,50", 1250, "12.50"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew in each pass, before the typing, so that the text is both read and shown under
        // the row's locale.
        const LocaleForTheTest locale(row.locale);
        window.Select(Amount);
        // One key a character, as a layout that has them types them.
        for (const QChar c : QString::fromUtf8(row.typed)) {
            // keyClicks sends its text as Latin-1 characters and would lose the narrow blank, so
            // each character is sent as the text of an unknown key.
            QTest::sendKeyEvent(QTest::Click, Entry(Amount), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
        QTest::keyClick(Entry(Amount), Qt::Key_Tab);
        EXPECT_EQ(amount.Cents(), row.stored);
        EXPECT_EQ(Entry(Amount)->text(), QString::fromUtf8(row.shown));
    }
    EXPECT_TRUE(alerts.Beeps().empty());
}

TEST_F(WindowTest, TheKeypadDecimalKeyTypesTheLocalesMarkWhateverTheLayout) {
    // A locale paired with the character that the keyboard layout prints on the keypad's decimal
    // key.
    struct Row {
        const char* name;
        const char* locale;
        Qt::Key key; // the layout's keypad decimal key: KP_Decimal or KP_Separator
        char printed;
    };
    const Row rows[] = {
        {"de layout in en", "en_US", Qt::Key_Comma, ','},
        {"en layout in de", "de_DE", Qt::Key_Period, '.'},
        {"de layout in de", "de_DE", Qt::Key_Comma, ','},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LocaleForTheTest locale(row.locale);
        window.Select(Amount);
        QTest::keyClicks(Entry(Amount), QStringLiteral("12"));
        // The key arrives with the layout's printed character, yet the field has to put in its
        // locale's mark. In the first row a comma taken as it is would give "12,5000", which is
        // refused; as a point it gives 12.5000, that is 1250 cents.
        QTest::keyClick(Entry(Amount), row.key, Qt::KeypadModifier, row.printed);
        // Four digits make a mistake visible. With three, a comma left as it is would be read as a
        // group mark and quietly give a number a thousand times too large.
        QTest::keyClicks(Entry(Amount), QStringLiteral("5000"));
        QTest::keyClick(Entry(Amount), Qt::Key_Tab);
        EXPECT_EQ(amount.Cents(), 1250) << "12.5000, never refused";
    }
    // Elsewhere a point or a comma is what it is.
    const LocaleForTheTest locale("en_US");
    // The comma of the main keyboard stays a comma: 12,500 is 12500.00.
    window.Select(Amount);
    QTest::keyClicks(Entry(Amount), QStringLiteral("12,500"));
    QTest::keyClick(Entry(Amount), Qt::Key_Tab);
    EXPECT_EQ(amount.Cents(), 1250000);
    EXPECT_TRUE(alerts.Beeps().empty());
}

// Text that the mouse brings replaces the field's whole value and is taken or refused at
// once, wherever the caret was; the field did not need the focus.
TEST_F(WindowTest, TextBroughtByTheMouseIsTheWholeValue) {
    // Plays both halves of a drag on the field. The data lives on the stack until both events have
    // been delivered.
    const auto drop = [this](const QString& text) {
        QMimeData data;
        data.setText(text);
        QWidget* field = Entry(Amount);
        const QPointF at(field->rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              {});
        QApplication::sendEvent(field, &enter);
        EXPECT_TRUE(enter.isAccepted());
        // Both copying and moving are on offer, so the field has to settle on copying itself;
        // after a move the source would remove its own text.
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(field, &dropped);
        EXPECT_EQ(dropped.dropAction(), Qt::CopyAction) << "the source keeps its text";
    };
    // Opens the field's context menu by an event of its own and triggers the paste entry in it.
    // The assertions return from this lambda only, so the test goes on and the checks after it
    // fail as well.
    const auto contextPaste = [this](const QString& text) {
        QApplication::clipboard()->setText(text);
        QWidget* field = Entry(Amount);
        QContextMenuEvent event(QContextMenuEvent::Mouse, field->rect().center(),
                                field->mapToGlobal(field->rect().center()));
        QApplication::sendEvent(field, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // A copy of the list, so the iterator found below stays valid when the menu is closed.
        const auto actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
            // Compared by its beginning, because Qt may put the shortcut after the label.
            return action->text().startsWith(QStringLiteral("&Paste"));
        });
        ASSERT_NE(paste, actions.end());
        menu->close();
        (*paste)->trigger();
    };
    struct Route {
        const char* name;
        std::function<void(const QString&)> bring;
    };
    const Route routes[] = {{"drop", drop}, {"context menu paste", contextPaste}};
    struct Row {
        const char* name;
        const char* text;
        std::int64_t stored;
        std::size_t beeps;
    };
    // A line end after the number is tolerated, as text copied from elsewhere often brings one.
    // The two refused rows keep the 2000 cents set beforehand.
    const Row rows[] = {
        {"number", "150", 15000, 0},
        {"line end", "12.50\n", 1250, 0},
        {"not a number", "abc", 2000, 1},
        {"too large", "100000", 2000, 1},
    };
    for (const Route& route : routes) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(route.name) + ": " + row.name);
            alerts.Clear();
            seen.clear();
            ASSERT_TRUE(amount.SetCents(2000));
            // After a refused row this redisplay leaves the refused text standing, so the next
            // route or row has to replace that as well.
            window.Display();
            // Moves the focus away, so that the text arrives in a field that does not have it.
            window.Select(Big);
            // Between the digits, where inserting at the caret would mix the text with what is
            // there.
            Entry(Amount)->setCursorPosition(2);
            route.bring(QString::fromLatin1(row.text));
            QCoreApplication::processEvents();
            EXPECT_EQ(amount.Cents(), row.stored);
            // Refused, what the mouse brought stays in sight.
            EXPECT_EQ(Entry(Amount)->text(), row.beeps == 0
                                                 ? QString::fromStdString(amount.ToString())
                                                 : QString::fromLatin1(row.text));
            EXPECT_EQ(window.RefusedEntry(), row.beeps == 0 ? 0 : Amount);
            EXPECT_EQ(alerts.Beeps().size(), row.beeps);
            // Accepted comes without Tab or Enter, since a drop or menu paste is complete in
            // itself; a refused text sends nothing.
            EXPECT_EQ(ControlEvents(),
                      (row.beeps == 0 ? Seen{{Events::Accepted, Amount}} : Seen{}));
        }
    }
}

// The keypad's Enter comes with KeypadModifier set, so a test for no modifiers at all would miss
// it, while Ctrl must still keep Enter from pressing.
TEST_F(WindowTest, EnterOnAFocusedButtonPressesItAsSpaceDoes) {
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {{"return", Qt::Key_Return, Qt::NoModifier},
                        {"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier},
                        {"space", Qt::Key_Space, Qt::NoModifier}};
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        seen.clear();
        window.Select(Go);
        QTest::keyClick(window.Control(Go), key.key, key.modifiers);
        EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Go}}));
    }
    seen.clear();
    QTest::keyClick(window.Control(Go), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(ControlEvents().empty()) << "Ctrl+Enter is not a press";
}

// What an assistive tool reads as the control's value. A control without an accessible interface
// gives an empty text, so the comparison fails and nothing is dereferenced.
std::string Spoken(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible != nullptr ? accessible->text(QAccessible::Value).toStdString() : "";
}

// Reads the same control through the text interface, a second way by which a screen reader may get
// at it; the control must have an accessible interface. Both ways have to agree, or one reader
// would spell out the marks.
std::string SpokenAsText(QWidget* control) {
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(control)->textInterface();
    return text != nullptr ? text->text(0, text->characterCount()).toStdString() : "";
}

TEST_F(WindowTest, AnOverflowedValueShowsMarksAcrossTheFieldAndIsReadAsTooLarge) {
    amount.SetOverflowed(123'456'789);
    result.SetOverflowed(-1);
    window.Display();
    // One editable field and one read-only field, as both must show an overflow the same way.
    for (const int id : {Amount, Result}) {
        SCOPED_TRACE(id);
        const QString shown = Entry(id)->text();
        ASSERT_FALSE(shown.isEmpty());
        // Compared with as many marks as there are characters, so a stray digit or sign among them
        // would fail.
        EXPECT_EQ(shown, QString(shown.size(), QLatin1Char('#')));
        EXPECT_GE(shown.size(), 9) << "at least as wide as the picture";
        // Together with the lower limit above: the marks fill the field but are not wider than it,
        // so none is cut off.
        EXPECT_LT(Entry(id)->fontMetrics().horizontalAdvance(shown), Entry(id)->width());
        EXPECT_EQ(Spoken(Entry(id)), "too large for this field");
        EXPECT_EQ(SpokenAsText(Entry(id)), "too large for this field");
    }

    // Passing through without typing changes nothing and is no input to reject.
    window.Select(Amount);
    // Leaves the field by Tab, by a click on Go and by Enter, each time without an edit. If the
    // marks were read as input they would be refused and beep; instead the value stays overflowed
    // and the press is the one control event.
    QTest::keyClick(Entry(Amount), Qt::Key_Tab);
    QTest::mouseClick(Entry(Amount), Qt::LeftButton);
    QTest::mouseClick(window.Control(Go), Qt::LeftButton);
    QTest::mouseClick(Entry(Amount), Qt::LeftButton);
    QTest::keyClick(Entry(Amount), Qt::Key_Return);
    EXPECT_TRUE(amount.Overflowed());
    EXPECT_TRUE(alerts.Beeps().empty());
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Go}}));

    // Typing replaces it like any value, wherever the caret stands.
    Entry(Amount)->setCursorPosition(3);
    QTest::keyClicks(Entry(Amount), QStringLiteral("5"));
    QTest::keyClick(Entry(Amount), Qt::Key_Tab);
    EXPECT_FALSE(amount.Overflowed());
    EXPECT_EQ(amount.Cents(), 500);
    EXPECT_EQ(Entry(Amount)->text(), QStringLiteral("5.00"));
    EXPECT_EQ(Spoken(Entry(Amount)), "5.00");
    EXPECT_TRUE(alerts.Beeps().empty());
}

// Input longer than a field holds is refused whole with the warning beep, never cut to the
// part that fits (which here would read as 0.00).
TEST_F(WindowTest, InputLongerThanAFieldHoldsIsRefusedWhole) {
    // A number written with leading zeros, which lengthen the text and leave its value at 5.00.
    struct Row {
        const char* name;
        // A 5 follows the zeros, so LongestText - 1 of them make a text of exactly the longest
        // length.
        int zeros;
        std::int64_t stored;
        std::size_t beeps;
    };
    const Row rows[] = {
        {"longest_accepted", toolkit::EntryControl::LongestText - 1, 500, 0},
        {"one_character_longer", toolkit::EntryControl::LongestText, 4200, 1},
        {"far_longer", 4 * toolkit::EntryControl::LongestText, 4200, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        alerts.Clear();
        ASSERT_TRUE(amount.SetCents(4200));
        window.Display();
        window.Select(Amount);
        QApplication::clipboard()->setText(QString(row.zeros, QLatin1Char('0')) + QLatin1Char('5'));
        QTest::keySequence(Entry(Amount), QKeySequence::Paste);
        if (row.beeps != 0) {
            // The refused paste must leave the old text at once, before the field is left.
            EXPECT_EQ(Entry(Amount)->text(), QStringLiteral("42.00"));
        }
        // Leaving after a refused paste offers the unchanged 42.00, so no second beep comes.
        QTest::keyClick(Entry(Amount), Qt::Key_Tab);
        EXPECT_EQ(amount.Cents(), row.stored);
        // The list is built from a count and a value: no beep expected gives an empty list, one
        // gives a single pair.
        EXPECT_EQ(alerts.Beeps(), (std::vector<std::pair<int, int>>(row.beeps, {150, 16})));
    }

    // Typing one more character into a full field is refused the same way.
    alerts.Clear();
    window.Select(Amount);
    QApplication::clipboard()->setText(
        QString(toolkit::EntryControl::LongestText, QLatin1Char('0')));
    QTest::keySequence(Entry(Amount), QKeySequence::Paste);
    // The field is full of zeros now. The extra digit is dropped with a beep and none of the zeros
    // is pushed out.
    QTest::keyClicks(Entry(Amount), QStringLiteral("5"));
    EXPECT_EQ(Entry(Amount)->text().size(), toolkit::EntryControl::LongestText);
    EXPECT_EQ(alerts.Beeps().size(), 1u);
}

// A paste or drop far longer than any field takes is refused at once, by its size, with the
// one warning beep, however it comes; the field keeps its value and nothing is accepted.
TEST_F(WindowTest, ATextFarLongerThanAFieldTakesIsRefusedByItsSize) {
    // Eight million characters, about 16 MB in a QString. The routes hold it by reference, and it
    // outlives them.
    const QString huge(8 * 1024 * 1024, QLatin1Char('5'));
    struct Route {
        const char* name;
        std::function<void(QWidget* field)> bring;
    };
    const Route routes[] = {
        {"ctrl+v",
         [&huge](QWidget* field) {
             QApplication::clipboard()->setText(huge);
             QTest::keySequence(field, QKeySequence::Paste);
         }},
        {"context menu paste",
         [&huge](QWidget* field) {
             QApplication::clipboard()->setText(huge);
             QContextMenuEvent event(QContextMenuEvent::Mouse, field->rect().center(),
                                     field->mapToGlobal(field->rect().center()));
             QApplication::sendEvent(field, &event);
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             const auto actions = menu->actions();
             const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction* a) {
                 return a->text().startsWith(QStringLiteral("&Paste"));
             });
             ASSERT_NE(paste, actions.end());
             menu->close();
             (*paste)->trigger();
         }},
        {"drop",
         [&huge](QWidget* field) {
             QMimeData data;
             data.setText(huge);
             const QPointF at(field->rect().center());
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(field, &enter);
             QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(field, &dropped);
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        alerts.Clear();
        seen.clear();
        ASSERT_TRUE(amount.SetCents(4200));
        window.Display();
        // The focus stays in the field throughout, so a beep can only come from the arriving text
        // and not from leaving the field.
        window.Select(Amount);
        route.bring(Entry(Amount));
        QCoreApplication::processEvents();
        // The text is not kept in sight as a smaller refused drop is: the field goes on showing
        // its value.
        EXPECT_EQ(Entry(Amount)->text(), QStringLiteral("42.00"));
        EXPECT_EQ(amount.Cents(), 4200);
        EXPECT_EQ(alerts.Beeps(), (std::vector<std::pair<int, int>>(1, {150, 16})));
        EXPECT_EQ(ControlEvents(), Seen{});
    }
    // The clipboard is shared by the whole process, so the huge text is not left there for later
    // tests.
    QApplication::clipboard()->clear();
}

TEST_F(WindowTest, TakingTheWindowDownWithTypingInAFieldStoresAndBeepsNothing) {
    // Declared outside the block, so they outlive the window and can be examined once it is gone.
    Decimal typedInto{7};
    Decimal other{9};
    Decimal shown{7};
    const std::array<Decimal*, 3> ownBindings{&typedInto, &other, &shown};
    int events = 0;
    {
        toolkit::Window doomed{TestWindow, ownBindings};
        // Counts whatever reaches the handler, the window's own events included.
        doomed.SetEventHandler([&] {
            ++events;
            return Level::Benign;
        });
        doomed.Open();
        QApplication::setActiveWindow(doomed.Handle());
        ASSERT_TRUE(QTest::qWaitForWindowActive(doomed.Handle()));
        doomed.Select(Amount);
        // "12x" would be refused if the field offered it on losing the focus, so a beep would give
        // that away.
        QTest::keyClicks(doomed.Control(Amount), QStringLiteral("12x"));
        // Reset last, so that the count covers nothing but the destruction at the end of the
        // block.
        events = 0;
    }
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(typedInto.IsZero());
    EXPECT_TRUE(alerts.Beeps().empty());
}

TEST_F(WindowTest, CapacityIsTheBoundValuesNotThePictures) {
    window.Select(Big);
    QTest::keyClicks(Entry(Big), QStringLiteral("-9999999.99"));
    QTest::keyClick(Entry(Big), Qt::Key_Return);
    EXPECT_EQ(big.Cents(), -999999999);
    EXPECT_EQ(Entry(Big)->text(), QStringLiteral("-9999999.99"));
    // Enter has selected the value, so this replaces it. 10000000.00 is as long as -9999999.99,
    // eleven characters, so just the count of digits, ten against nine, tells that it does not
    // fit.
    QTest::keyClicks(Entry(Big), QStringLiteral("10000000"));
    QTest::keyClick(Entry(Big), Qt::Key_Return);
    EXPECT_EQ(big.Cents(), -999999999) << "ten digits do not fit nine";
    EXPECT_EQ(alerts.Beeps().size(), 1u);
}

// The order is ?Amount, ?Big, ?Go and round again. ?Result comes after the button but is marked
// skip and is passed over.
TEST_F(WindowTest, TabOrderFollowsIdentifiersAndSkipsReadOnlyField) {
    window.Select(Label); // a label takes no focus: the first control after it does
    EXPECT_TRUE(Entry(Amount)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Entry(Big)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.Control(Go));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Entry(Amount)->hasFocus()) << "Tab passed over the read-only field";

    // The keys are sent straight to the field, which does not have the focus, to show that being
    // read-only is enough to stop them.
    QTest::keyClicks(Entry(Result), QStringLiteral("5"));
    EXPECT_EQ(Entry(Result)->text(), QStringLiteral("0.00"));
}

TEST_F(WindowTest, FocusedFieldShowsItsFocusColours) {
    window.Select(Big);
    // Read while another field has the focus, as the colour to which the field must return.
    const QColor normal = Entry(Amount)->palette().color(QPalette::Base);
    EXPECT_EQ(normal, QColor(0xFF, 0xFF, 0xFF));
    window.Select(Amount);
    // The definition's focusBackground, 0xF77B03, split into its three bytes; the text takes
    // focusColor.
    EXPECT_EQ(Entry(Amount)->palette().color(QPalette::Base), QColor(0xF7, 0x7B, 0x03));
    EXPECT_EQ(Entry(Amount)->palette().color(QPalette::Text), QColor(0xFF, 0xFF, 0xFF));
    window.Select(Big);
    EXPECT_EQ(Entry(Amount)->palette().color(QPalette::Base), normal);
}

TEST_F(WindowTest, PostedEventArrivesAfterTheOneBeingHandled) {
    answer = [this](int ev) {
        if (ev == Events::Accepted) {
            // Posted with Go as its field, since ControlEvents would drop an event that belongs to
            // the window.
            window.Post(Events::Timer, Go);
            // A mark in the log after the call to Post. Had the event been delivered inside that
            // call, it would stand before the mark.
            seen.emplace_back(-1, -1); // the handler's own end
        }
        return Level::Benign;
    };
    QTest::mouseClick(window.Control(Go), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Go}, {-1, -1}, {Events::Timer, Go}}));
}

// Events are processed before each check, so the handler's answer has taken effect whether the
// closing event was sent at once or had to wait.
TEST_F(WindowTest, CloseBoxBecomesAClosingEventThatTheHandlerDecides) {
    answer = [](int ev) { return ev == Events::CloseWindow ? Level::Notify : Level::Benign; };
    window.Handle()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.IsOpen()) << "a handler answering notify keeps the window";
    EXPECT_EQ(finished, 0);

    answer = [](int) { return Level::Benign; };
    window.Handle()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.IsOpen());
    // The window is hidden and not destroyed, so its handle may still be asked.
    EXPECT_FALSE(window.Handle()->isVisible());
    EXPECT_EQ(finished, 1);
    // The closing event is the last one: nothing reaches the handler after it has agreed.
    EXPECT_EQ(seen.back(), std::make_pair(Events::CloseWindow, toolkit::WindowId));
}

TEST_F(WindowTest, FatalLevelEndsTheWindowAndLaterEventsAreDropped) {
    answer = [](int ev) { return ev == Events::Accepted ? Level::Fatal : Level::Benign; };
    // Both events are waiting before either is handled. The fatal answer to the first must
    // therefore discard one that is already in the queue, and the finished handler runs once.
    window.Post(Events::Accepted, Go);
    window.Post(Events::Accepted, Amount);
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Go}}));
}

TEST_F(WindowTest, TimerTicksInHundredths) {
    // The period counts hundredths of a second, so 1 asks for a tick about every 10 ms.
    window.SetTimer(1);
    EXPECT_EQ(window.Timer(), 1);
    // Counts in the full log, because timer events belong to the window and ControlEvents leaves
    // those out.
    auto ticks = [this] {
        return std::count(seen.begin(), seen.end(),
                          std::make_pair(Events::Timer, toolkit::WindowId));
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks() >= 3; }, 5000));
    window.SetTimer(0);
    // Delivers a tick that was already waiting when the timer stopped, so that it falls into the
    // count taken next.
    QCoreApplication::processEvents();
    const auto stopped = ticks();
    // Five periods of the old timer, in which a timer still running would show itself.
    QTest::qWait(50);
    EXPECT_EQ(ticks(), stopped);
}

// The ticks serve checks of the pointer: they come while it is in the window, once more
// after it has left, and again when it is back. The timer stays set throughout.
TEST_F(WindowTest, TimerTicksOnlyWhileThePointerIsInTheWindow) {
    // Takes a point in the window's own coordinates, moves the real pointer there and lets the
    // window hear of it.
    const auto pointAt = [this](QPoint client) {
        QCursor::setPos(window.Handle()->mapToGlobal(client));
        QCoreApplication::processEvents();
    };
    // Forty pixels beyond the right and the bottom edge, clear of any frame.
    const QPoint outside(window.Handle()->width() + 40, window.Handle()->height() + 40);
    auto ticks = [this] {
        return std::count(seen.begin(), seen.end(),
                          std::make_pair(Events::Timer, toolkit::WindowId));
    };
    pointAt(QPoint(5, 7));
    window.SetTimer(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks() >= 3; }, 5000)) << "inside";
    EXPECT_EQ(window.PointerPosition(), QPoint(5, 7)) << "where the window last saw it";

    pointAt(outside);
    EXPECT_EQ(window.PointerPosition(), std::nullopt);
    QTest::qWait(200); // the tick after leaving
    const auto afterLeaving = ticks();
    // Thirty periods long, so a timer that still ticked outside could not go unnoticed.
    QTest::qWait(300);
    EXPECT_EQ(ticks(), afterLeaving) << "outside";
    // Holding the ticks back must not show in the period, which a caller may read and save.
    EXPECT_EQ(window.Timer(), 1);

    pointAt(QPoint(9, 3));
    // Counted from the ticks before the return, so three new ones are needed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks() >= afterLeaving + 3; }, 5000)) << "back";
    EXPECT_EQ(window.PointerPosition(), QPoint(9, 3));
    window.SetTimer(0);
}

// Paused, the timer keeps its period and sends nothing, though the pointer is inside;
// resumed, it ticks again. A resume asked for over and over (on every pointer move) does not
// keep putting the next tick off.
TEST_F(WindowTest, PausedTimerSendsNoTicksAndKeepsItsPeriod) {
    // The pointer is placed inside first; outside, missing ticks would prove nothing about the
    // pause.
    QCursor::setPos(window.Handle()->mapToGlobal(QPoint(5, 7)));
    QCoreApplication::processEvents();
    auto ticks = [this] {
        return std::count(seen.begin(), seen.end(),
                          std::make_pair(Events::Timer, toolkit::WindowId));
    };
    window.SetTimer(1);
    EXPECT_FALSE(window.TimerPaused());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks() >= 3; }, 5000)) << "running";

    window.PauseTimer(true);
    // Lets a tick that was already on its way arrive before the count is taken.
    QCoreApplication::processEvents();
    const auto paused = ticks();
    window.SetTimer(2); // a new period starts nothing while paused
    QTest::qWait(300);
    EXPECT_EQ(ticks(), paused) << "paused";
    EXPECT_TRUE(window.TimerPaused());
    // The period set during the pause is kept and can be read, though it is not running yet.
    EXPECT_EQ(window.Timer(), 2);

    window.SetTimer(1);
    QElapsedTimer asking;
    asking.start();
    // Asks for the resume about every 3 ms, more often than the 10 ms period. If each request
    // started the period again no tick would come, and the loop would end by its time limit with
    // too few.
    while (ticks() < paused + 3 && asking.elapsed() < 5000) {
        window.PauseTimer(false);
        QTest::qWait(3);
    }
    EXPECT_GE(ticks(), paused + 3) << "resumed";
    EXPECT_FALSE(window.TimerPaused());
    window.SetTimer(0);
}

// A region has its own identifier above those it is compared with, lies exactly over the control
// it was made for and reports under its own name.
TEST_F(WindowTest, RegionReportsThePointerAndClicksAsItsOwnEvents) {
    const int region = window.CreateRegion(Label);
    EXPECT_GT(region, Group);
    EXPECT_EQ(window.Position(region), window.Position(Label));
    QWidget* area = window.Control(region);
    // The first move enters the region and the later one to the button leaves it, which gives the
    // first and last events expected below.
    QTest::mouseMove(area, QPoint(2, 2));
    QTest::mouseMove(area, QPoint(4, 3));
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(4, 3));
    QTest::mouseMove(window.Control(Go), QPoint(5, 5));
    QCoreApplication::processEvents();

    Seen regionEvents;
    for (const auto& e : ControlEvents()) {
        // Keeps the region's events and joins equal ones in a row, so the test does not depend on
        // how many times a state is reported.
        if (e.second == region && (regionEvents.empty() || regionEvents.back() != e)) {
            regionEvents.push_back(e);
        }
    }
    // Fatal, because front() and back() of an empty list are undefined.
    ASSERT_FALSE(regionEvents.empty());
    EXPECT_EQ(regionEvents.front().first, Events::MouseIn);
    // Searched for anywhere in the list, since other pointer events may lie around the click.
    EXPECT_NE(std::find(regionEvents.begin(), regionEvents.end(),
                        std::make_pair(Events::Accepted, region)),
              regionEvents.end());
    EXPECT_EQ(regionEvents.back().first, Events::MouseOut);
    EXPECT_EQ(window.Accepted(), region);
}

// Whatever the definition leaves without a colour takes the toolkit's own, never the
// desktop's: a dark theme set before the window is built, or while it is open, changes
// nothing.
TEST(WindowColours, ControlsWithoutColoursKeepTheToolkitsOwnOnADarkDesktop) {
    struct Row {
        const char* name;
        int control; // toolkit::WindowId: the window itself
        // The palette is asked for a state by name, so no control has to be disabled and no window
        // deactivated to check those colours.
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QRgb expected;
    };
    const Row rows[] = {
        {"window background from the definition", toolkit::WindowId, QPalette::Active,
         QPalette::Window, toolkit_test::Khaki},
        {"label text", Label, QPalette::Active, QPalette::WindowText, toolkit::DefaultTextColor},
        {"label text, window inactive", Label, QPalette::Inactive, QPalette::WindowText,
         toolkit::DefaultTextColor},
        {"label text, disabled", Label, QPalette::Disabled, QPalette::WindowText,
         toolkit::DisabledTextColor},
        {"entry text", Big, QPalette::Active, QPalette::Text, toolkit::DefaultTextColor},
        {"entry background", Big, QPalette::Active, QPalette::Base,
         toolkit::DefaultFieldBackground},
        {"read-only entry text", Result, QPalette::Active, QPalette::Text,
         toolkit::DefaultTextColor},
        {"button text", Go, QPalette::Active, QPalette::ButtonText, toolkit::DefaultTextColor},
        {"button face", Go, QPalette::Active, QPalette::Button, toolkit::DefaultFace},
        {"group frame's window", Group, QPalette::Active, QPalette::Window, toolkit_test::Khaki},
    };
    // Shared by both blocks, so a desktop that is dark early and one that turns dark later are
    // held to the same table.
    const auto check = [&rows](const toolkit::Window& window) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const QWidget* widget =
                row.control == toolkit::WindowId ? window.Handle() : window.Control(row.control);
            // The mask drops the alpha byte, which the expected numbers do not have.
            EXPECT_EQ(widget->palette().color(row.group, row.role).rgb() & 0xFFFFFF, row.expected);
        }
    };
    {
        SCOPED_TRACE("dark before the window is built");
        // Declared before the window, so the desktop is dark while the window is built and until
        // it is gone.
        DarkDesktop dark;
        toolkit::Window window(TestWindow, {});
        check(window);
    }
    {
        SCOPED_TRACE("dark while the window is open");
        toolkit::Window window(TestWindow, {});
        window.Open();
        DarkDesktop dark;
        // Delivers the palette change to the open window; without this the old colours might be
        // read and the check would pass for nothing.
        QCoreApplication::processEvents();
        check(window);
    }
}

TEST_F(WindowTest, PropertiesAreReadAndSetByIdentifier) {
    // The label has no width or height in its definition, so it takes its size from its text and
    // must grow with it.
    window.SetText(Label, QStringLiteral("www.example.com"));
    EXPECT_EQ(window.Text(Label), QStringLiteral("www.example.com"));
    EXPECT_GE(
        window.Position(Label).width(),
        window.Control(Label)->fontMetrics().horizontalAdvance(QStringLiteral("www.example.com")))
        << "a label of natural size follows its text";

    // NoColor says that the label has no colour of its own; what it is drawn with comes from
    // elsewhere.
    EXPECT_EQ(window.TextColor(Label), toolkit::NoColor);
    window.SetTextColor(Label, 0x800080);
    EXPECT_EQ(window.TextColor(Label), 0x800080u);
    // The property and the widget are checked apart, since storing the number alone would not
    // change what is drawn.
    EXPECT_EQ(window.Control(Label)->palette().color(QPalette::WindowText),
              QColor(0x80, 0x00, 0x80));

    window.SetFontStyle(Label, 400, true);
    EXPECT_EQ(window.FontWeight(Label), 400);
    EXPECT_TRUE(window.FontUnderline(Label));

    // Replaces the natural size from above: the rectangle is taken as given and read back
    // unchanged.
    window.SetPosition(Label, QRect(10, 11, 50, 12));
    EXPECT_EQ(window.Position(Label), QRect(10, 11, 50, 12));
    window.SetDisabled(Go, true);
    EXPECT_TRUE(window.Disabled(Go));
    window.SetHidden(Go, true);
    EXPECT_TRUE(window.Hidden(Go));
    window.SetPointer(Label, Qt::PointingHandCursor);
    EXPECT_EQ(window.Control(Label)->cursor().shape(), Qt::PointingHandCursor);

    EXPECT_EQ(window.GetProperty(toolkit::Property::AcceptAll), 0);
    window.SetProperty(toolkit::Property::AcceptAll, 1);
    EXPECT_EQ(window.GetProperty(toolkit::Property::AcceptAll), 1);
    // A number that names no property reads as 0 and does not fail.
    EXPECT_EQ(window.GetProperty(12345), 0);
}

TEST_F(WindowTest, LaterControlsLieOverEarlierOnesAndDrawingsLetThePointerThrough) {
    const auto children = window.Handle()->children();
    // Qt draws siblings in the order of the child list, so a later index means lying on top. The
    // group frame comes after the field and covers it, which is why it has to let the pointer
    // through.
    EXPECT_LT(children.indexOf(window.Control(Amount)), children.indexOf(window.Control(Group)));
    EXPECT_TRUE(window.Control(Group)->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(window.Control(Line)->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The group covers the button, yet a click on the button reaches it.
    QTest::mouseClick(window.Control(Go), Qt::LeftButton);
    EXPECT_EQ(ControlEvents(), (Seen{{Events::Accepted, Go}}));
}

// A window being built measures no text and lays out no text in a face of its own, so
// that no font face opens before the first frame; whatever is asked meanwhile is answered
// as it will be shown, and the first frame shows the same.
TEST(WindowFirstFrame, SizesAndFontsAreTheSameAskedBeforeOrShown) {
    // clang-format off
    static constexpr std::array<toolkit::ControlDef, 2> Controls = {{
        {.kind = ControlKind::Text, .name = "?Words", .x = 4, .y = 4, .text = "Bold words",
         .font = {.weight = toolkit::Bold}},
        {.kind = ControlKind::Entry, .name = "?Field", .x = 4, .y = 20, .w = 80, .h = 14,
         .font = {.points = 14, .weight = toolkit::Bold}, .picture = "n-9.2"},
    }};
    // clang-format on
    static constexpr toolkit::WindowDef Definition{.label = "FirstFrame",
                                                   .title = "First frame",
                                                   .font = TestWindow.font,
                                                   .w = 100,
                                                   .h = 40,
                                                   .controls = Controls};
    // Identifiers count from 1 in the order of the definition.
    constexpr int Words = 1, Field = 2;

    Decimal tooLarge{7};
    // An overflowed value is shown as marks, whose number depends on the field's width and font,
    // so a count made with the wrong font would show.
    tooLarge.SetOverflowed(123'456'789);
    const std::array<Decimal*, 1> bound{&tooLarge};
    // This window is never opened: its answers come from before any frame. The second window,
    // opened without being asked anything first, must agree with them.
    toolkit::Window asked(Definition, bound);
    const QRect before = asked.Position(Words);
    EXPECT_EQ(asked.FontWeight(Field), toolkit::Bold);

    toolkit::Window shown(Definition, bound);
    shown.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.Handle()));
    // A plain label with the same text and font gives the size that the toolkit's answer is
    // measured against.
    QLabel words(QStringLiteral("Bold words"));
    words.setFont(shown.Control(Words)->font());
    EXPECT_EQ(shown.Control(Words)->font().weight(), toolkit::Bold);
    EXPECT_EQ(before.size(), words.sizeHint());
    // The shown label must lie exactly where the unopened window said it would.
    EXPECT_EQ(shown.Control(Words)->geometry(), before);
    auto* field = static_cast<QLineEdit*>(shown.Control(Field));
    EXPECT_EQ(field->font().weight(), toolkit::Bold);
    EXPECT_EQ(field->font().pointSize(), 14);
    // The marks were counted while the window was built; counted again now, they agree.
    const QString marks = field->text();
    // Counts the marks again, now that the field is on the screen with its 14-point bold font.
    shown.Display(Field);
    EXPECT_EQ(field->text().toStdString(), marks.toStdString())
        << "as many marks as the field's own font fits";
}

// A bar in the text stands for a line break. The capture takes the place of the screen and speaker
// here, so the caption, text, icon and beep can be read back.
TEST(Alerts, MessageTextSplitsAtBarsAndGoesToTheService) {
    AlertCapture alerts;
    toolkit::Message(QStringLiteral("Caption"),
                     QStringLiteral("(31) No program. File:|www.example.com"),
                     toolkit::MessageIcon::Information, nullptr);
    toolkit::Beep(150, 16);
    // Fatal, because the next lines read the first message.
    ASSERT_EQ(alerts.Messages().size(), 1u);
    EXPECT_EQ(alerts.Messages()[0].caption, QStringLiteral("Caption"));
    EXPECT_EQ(alerts.Messages()[0].text, QStringLiteral("(31) No program. File:\nwww.example.com"));
    EXPECT_EQ(alerts.Messages()[0].icon, toolkit::MessageIcon::Information);
    EXPECT_EQ(alerts.Beeps(), (std::vector<std::pair<int, int>>{{150, 16}}));
}

} // namespace
