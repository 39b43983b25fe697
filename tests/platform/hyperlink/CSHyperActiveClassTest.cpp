/*
 * Drives a clickable text link in a real toolkit window and checks what the user would notice:
 * colour, underline, hot area, timer use, the program started by a click and the message boxes
 * after a failure. The fixture passes window events to the link and then counts them, so a test
 * that sees a counter rise knows the link has already handled that event. Pointer moves, posted
 * events and clicks go in through small helpers, and results are read back from the window, the
 * link, a fake opener that records its calls and a capture of alerts. Waiting is done by polling a
 * condition with a time limit, because hovers and opener exits arrive through the event loop.
 * Later tests query the accessibility interface of the same controls.
 */
#include "platform/hyperlink/CSHyperActiveClass.h"

#include "platform/toolkit/ToolkitEvents.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/WindowDefinition.h"
#include "tests/platform/hyperlink/FakeOpener.h"
#include "tests/support/AlertCapture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QRect>
#include <QTest>

#include <array>

namespace {

namespace Events = toolkit::Events;
using toolkit::ControlDef;
using toolkit::ControlKind;

// The two colours must differ, since tests tell rest from hover by colour alone; the underline is
// the same in both states.
constexpr std::uint32_t Navy = 0x000080;
constexpr std::uint32_t Purple = 0x800080;
// Weight and underline travel in one value, yet the window reports them separately: a link given
// this value shows FontWeight equal to Regular and FontUnderline true.
constexpr std::int32_t RegularUnderlined = toolkit::Regular | CSHyperActiveClass::Underline;

// clang-format off
constexpr std::array<ControlDef, 3> TestControls = {{
    {.kind = ControlKind::Button, .name = "?Go", .x = 4, .y = 4, .w = 40, .h = 14, .text = "Go"},
    {.kind = ControlKind::Text, .name = "?Link", .x = 30, .y = 50, .text = "www.example.com   ",
     .font = {.color = Navy}},
    {.kind = ControlKind::Text, .name = "?Note", .x = 30, .y = 70, .text = "Not a link"},
}};
// clang-format on

constexpr toolkit::WindowDef TestWindow{.label = "LinkWindow",
                                        .title = "Link",
                                        .font = {.typeface = "MS Sans Serif", .points = 8},
                                        .background = 0xD9D7A3,
                                        .w = 160,
                                        .h = 100,
                                        .controls = TestControls};

// Control numbers count from 1 in the order of TestControls, so reordering or inserting an entry
// there means changing these too.
constexpr int Go = 1, Link = 2, Note = 3;
constexpr int Bound = 5000; // ms: every wait ends by then

// The window and the link as the calculator sets them up; every event goes to the link
// first, as the window's handler does.
class CSHyperActiveClassTest : public ::testing::Test {
protected:
    // The order matters: the handler is in place before the window opens, and the pointer is moved
    // off the link before the link is registered, so each test starts without a hover. An ASSERT
    // that fails here keeps the test body from running.
    void SetUp() override {
        window.SetEventHandler([this] {
            link.TakeEvent();
            if (window.Event() == Events::Timer) {
                // Counted after TakeEvent, so once ticks has risen the link has finished with that
                // tick.
                ++ticks;
            }
            // Counts ticks as well as other events; Tick() uses it to see that something arrived
            // after the timer event.
            ++events;
            return toolkit::Level::Benign;
        });
        window.Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Handle()));
        QCoreApplication::processEvents();
        MovePointer(Away());

        // Reports here must not depend on how fast the machine runs the opener.
        link.SetOpenerAnswerTime(std::chrono::minutes(1));
        link.HandCursorToUse = QStringLiteral("~");
        // Ties the pointer check to the window's timer event, which is why the tests can force a
        // check by posting a single Timer.
        link.Init(Events::Timer, 0);
        // Purple is the only colour passed, for the hover. The colour at rest is omitted, so the
        // link keeps the Navy of its definition.
        link.AddString(Link, Omitted, Omitted, Purple, RegularUnderlined, RegularUnderlined,
                       Omitted);
        link.Refresh(0);
    }

    // Gives 0 when the control is not a link, so AreaRect() and Click() make sense only while Link
    // is registered.
    int Area() const { return link.HotArea(Link); }
    QRect AreaRect() const { return window.Position(Area()); }

    // What the label really paints with.
    std::uint32_t ShownColor() const {
        // The cast is unchecked and relies on a text control being backed by a QLabel.
        const auto* label = static_cast<QLabel*>(window.Control(Link));
        // QColor::rgb() sets the alpha byte to 0xFF, so navy comes back as 0xFF000080; the mask
        // cuts it to 0x000080, comparable with the constants above.
        return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
    }

    // A client point far from the link.
    static QPoint Away() { return {2, 2}; }

    // Takes window coordinates, the same ones AreaRect() gives. One round of event processing may
    // not be enough for the hover to change, so callers still wait for it.
    void MovePointer(QPoint client) {
        QCursor::setPos(window.Handle()->mapToGlobal(client));
        QCoreApplication::processEvents();
    }

    // A hover the toolkit reported, with the pointer somewhere the hot area never saw it.
    void ReportedHover() {
        // Only the event is posted and the pointer stays put, so no leave will follow by itself. A
        // failed ASSERT returns from this helper alone; callers that must stop too wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        window.Post(Events::MouseIn, Area());
        ASSERT_TRUE(QTest::qWaitFor([this] { return link.Hover(Link); }, Bound));
    }

    void Tick() {
        // Read before posting, so the tick cannot slip by between the post and the wait.
        const int before = ticks;
        window.Post(Events::Timer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > before; }, Bound));
        // What the tick posted arrives after it.
        const int after = events;
        // Posting an event of our own lets the next wait end even when the tick posted nothing.
        window.Post(Events::NewSelection, Note);
        ASSERT_TRUE(QTest::qWaitFor([&] { return events > after; }, Bound));
    }

    void Click() {
        const QRect r = AreaRect();
        // The click point is relative to the hot area's own widget, so only the size of the
        // rectangle counts: an area of 90 by 18 is clicked at (45, 9), wherever it lies in the
        // window.
        QTest::mouseClick(window.Control(Area()), Qt::LeftButton, {},
                          QPoint(r.width() / 2, r.height() / 2));
        QCoreApplication::processEvents();
    }

    // Waits until every opener started so far has exited and what it left is handled.
    void WaitForOpeners() {
        // Returns at once when no opener is running, so it cannot be used to wait for one that has
        // yet to start.
        ASSERT_TRUE(QTest::qWaitFor([this] { return link.OpenersRunning() == 0; }, Bound));
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the link goes before the window it was built on, and
    // the alert capture and fake opener outlast both.
    AlertCapture alerts;
    FakeOpener opener;
    toolkit::Window window{TestWindow, {}};
    CSHyperActiveClass link{window};
    int ticks = 0;
    int events = 0;
};

TEST_F(CSHyperActiveClassTest, RegisteredLinkIsUnderlinedInItsOwnColourUnderAHotArea) {
    EXPECT_TRUE(window.FontUnderline(Link));
    EXPECT_EQ(window.FontWeight(Link), toolkit::Regular);
    EXPECT_EQ(ShownColor(), Navy);
    EXPECT_EQ(link.URL(Link), QStringLiteral("www.example.com   "));
    EXPECT_FALSE(link.Hover(Link));

    // The hot area is a region after every control of the definition, exactly over the text.
    EXPECT_GT(Area(), static_cast<int>(TestControls.size()));
    EXPECT_EQ(window.Kind(Area()), ControlKind::Region);
    EXPECT_EQ(AreaRect(), window.Position(Link));
    EXPECT_FALSE(window.Hidden(Area()));
    EXPECT_EQ(window.Control(Area())->cursor().shape(), Qt::PointingHandCursor);

    // Only text controls become links.
    link.AddString(Go, Omitted, Omitted, Purple, RegularUnderlined, RegularUnderlined, Omitted);
    // Zero means no hot area. Go was offered to AddString and turned down, while Note was never
    // offered.
    EXPECT_EQ(link.HotArea(Go), 0);
    EXPECT_EQ(link.HotArea(Note), 0);
}

TEST_F(CSHyperActiveClassTest, HotAreaFollowsPositionSizeDisabledAndHidden) {
    // No event is processed between a change and its check in this test, so the hot area has to
    // follow within the call itself.
    window.SetPosition(Link, QRect(40, 120, 90, 18));
    EXPECT_EQ(AreaRect(), QRect(40, 120, 90, 18));

    window.SetText(Link, QStringLiteral("www.a-much-longer-example.com"));
    EXPECT_EQ(AreaRect(), window.Position(Link));

    window.SetDisabled(Link, true);
    EXPECT_TRUE(window.Disabled(Area()));
    window.SetDisabled(Link, false);
    EXPECT_FALSE(window.Disabled(Area()));

    window.SetHidden(Link, true);
    EXPECT_TRUE(window.Hidden(Area()));
    window.SetHidden(Link, false);
    EXPECT_FALSE(window.Hidden(Area()));
}

TEST_F(CSHyperActiveClassTest, ResizedWindowPutsTheHotAreaBackOverTheLink) {
    // Moves the hot area alone, leaving the link where it was, so that only the Sized event can
    // bring the two together again.
    window.SetPosition(Area(), QRect(0, 0, 5, 5));
    window.Post(Events::Sized);
    ASSERT_TRUE(QTest::qWaitFor([this] { return AreaRect() == window.Position(Link); }, Bound));
}

TEST_F(CSHyperActiveClassTest, PointerOverTheLinkTurnsItPurpleAndLeavingTurnsItBack) {
    MovePointer(AreaRect().center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return link.Hover(Link); }, Bound));
    EXPECT_EQ(ShownColor(), Purple);
    EXPECT_TRUE(window.FontUnderline(Link));

    MovePointer(Away());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !link.Hover(Link); }, Bound));
    EXPECT_EQ(ShownColor(), Navy);
    EXPECT_TRUE(window.FontUnderline(Link));
}

TEST_F(CSHyperActiveClassTest, LostLeaveIsCaughtByTheNextTick) {
    // The pointer still rests where SetUp put it, away from the link, so the next check finds it
    // outside.
    ReportedHover();
    EXPECT_EQ(ShownColor(), Purple);

    Tick();
    // The fixture sets no timer period, so the posted tick is the only one to count.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(link.Hover(Link));
    EXPECT_EQ(ShownColor(), Navy);
}

TEST_F(CSHyperActiveClassTest, WindowTimerCatchesLostLeave) {
    window.SetTimer(8);
    ReportedHover();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !link.Hover(Link); }, Bound));
    EXPECT_EQ(ShownColor(), Navy);
    // The hover ends before the pause is seen here, so the pause gets its own wait rather than an
    // immediate check.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.TimerPaused(); }, Bound))
        << "the tick that caught the leave pauses the timer";
    window.SetTimer(0);
}

// The ticks serve the pointer check alone, so the process sleeps wherever else the pointer
// rests: the window's timer is paused while the link is not in hover, runs from the moment
// the pointer comes over the link, and the first tick after it has left pauses it again.
// The period stays as it was set.
TEST_F(CSHyperActiveClassTest, WindowTimerRunsOnlyWhileTheLinkIsInHover) {
    window.SetTimer(1);
    EXPECT_TRUE(window.TimerPaused()) << "set up with the pointer away from the link";
    MovePointer(Away() + QPoint(5, 3));
    // That no tick comes cannot be waited for as a condition, so a fixed 200 ms gives a stray one
    // time to show up.
    QTest::qWait(200);
    EXPECT_EQ(ticks, 0) << "the pointer in the window, away from the link";

    MovePointer(AreaRect().center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return link.Hover(Link); }, Bound));
    EXPECT_EQ(ShownColor(), Purple);
    // Several ticks are required because a single one would not show that the timer keeps running
    // during the hover.
    EXPECT_TRUE(QTest::qWaitFor([this] { return ticks >= 3; }, Bound)) << "over the link";
    EXPECT_TRUE(link.Hover(Link)) << "the ticks find the pointer on the link";

    MovePointer(Away());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !link.Hover(Link); }, Bound));
    EXPECT_EQ(ShownColor(), Navy);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.TimerPaused(); }, Bound))
        << "the first tick after leaving";
    // Taken only once the timer is paused; read any earlier, the tick that does the pausing could
    // still raise the count and break the comparison below.
    const int afterLeaving = ticks;
    QTest::qWait(200);
    EXPECT_EQ(ticks, afterLeaving) << "away from the link again";
    EXPECT_EQ(window.Timer(), 1);
    window.SetTimer(0);
}

// A pointer check on another event leaves the window's timer to whoever set it.
TEST(CSHyperActiveClassTimer, CheckOnAnotherEventLeavesTheTimerRunning) {
    // Built without the fixture, whose SetUp ties the check to the timer and so leaves the timer
    // paused before a test begins.
    toolkit::Window window{TestWindow, {}};
    CSHyperActiveClass link{window};
    link.Init(Events::NewSelection, 0);
    EXPECT_FALSE(window.TimerPaused());
    link.Init(0, 0);
    EXPECT_FALSE(window.TimerPaused());
}

// The window's ticks stop once the pointer has left it, but not before one more tick has
// caught a hover whose leave went unreported.
TEST_F(CSHyperActiveClassTest, LostLeaveIsCaughtWhenThePointerLeavesTheWindow) {
    // On the hot area's right edge: inside for the check, outside the region itself.
    const QRect r = AreaRect();
    // A QRect with left 30 and width 90 covers x from 30 to 119, so left + width gives 120, one
    // pixel past the region but still within the pointer check.
    MovePointer(QPoint(r.left() + r.width(), r.center().y()));
    window.SetTimer(8);
    ReportedHover();
    // Time for several checks to run; the hover must survive them, or the later loss would prove
    // nothing about leaving the window.
    QTest::qWait(200);
    ASSERT_TRUE(link.Hover(Link)) << "the ticks find the pointer on the link";

    // Beyond the window's right and bottom edges, so the window itself is left and not just the
    // link.
    MovePointer(QPoint(window.Handle()->width() + 40, window.Handle()->height() + 40));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !link.Hover(Link); }, Bound));
    EXPECT_EQ(ShownColor(), Navy);
    window.SetTimer(0);
}

TEST_F(CSHyperActiveClassTest, PointerOnTheBorderCountsAsInside) {
    const QRect r = AreaRect();
    // One more than QRect::right(), because the check includes both ends: with left 30 and width
    // 90 it accepts x from 30 to 120, and 121 is the first column outside. The bottom works the
    // same way.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    struct Row {
        const char* name;
        QPoint pointer;
        bool inside;
    };
    // The inside rows touch all four corners and the right edge; the outside rows each step one
    // pixel over a different side.
    const Row rows[] = {
        {"top left corner", {r.left(), r.top()}, true},
        {"top right corner", {right, r.top()}, true},
        {"bottom left corner", {r.left(), bottom}, true},
        {"bottom right corner", {right, bottom}, true},
        {"right edge", {right, r.center().y()}, true},
        {"just left", {r.left() - 1, r.top()}, false},
        {"just above", {r.left(), r.top() - 1}, false},
        {"just right", {right + 1, bottom}, false},
        {"just below", {right, bottom + 1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from outside, so the hover is set by the posted event and not by where
        // the previous row left the pointer.
        MovePointer(Away());
        ASSERT_NO_FATAL_FAILURE(ReportedHover());
        MovePointer(row.pointer);
        // One check decides the row: it keeps the hover when the pointer is inside and drops it
        // otherwise.
        ASSERT_NO_FATAL_FAILURE(Tick());
        EXPECT_EQ(link.Hover(Link), row.inside);
    }
}

TEST_F(CSHyperActiveClassTest, ClickHandsTheShellTheShownTextWithoutTrailingBlanks) {
    Click();
    WaitForOpeners();
    // The shell opens the bare host name as a web address; nothing else is added.
    ASSERT_EQ(opener.Calls().size(), 1U);
    EXPECT_EQ(opener.Calls()[0], QStringList{QStringLiteral("https://www.example.com")});
    EXPECT_TRUE(alerts.Messages().empty());
    EXPECT_FALSE(link.Hover(Link)) << "a click changes no display state";
}

TEST_F(CSHyperActiveClassTest, ChangedTextIsWhatAClickOpens) {
    struct Row {
        const char* name;
        const char* text;
        const char* reachesOpener; // nullptr: nothing is started
    };
    const Row rows[] = {
        {"address with a scheme", "https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"host with path", "example.org/prices ", "https://example.org/prices"},
        {"e-mail address", "sales@example.org", "mailto:sales@example.org"},
        {"empty text", "", nullptr},
        {"blanks only", "   ", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Calls pile up across the rows, so each row is judged by the growth from its own starting
        // count.
        const std::size_t before = opener.Calls().size();
        const QString text = QString::fromUtf8(row.text);
        window.SetText(Link, text);
        // The window and the link are given the same text, so these rows do not show which of the
        // two a click reads.
        link.ChangeURL(Link, text);
        Click();
        WaitForOpeners();
        const auto calls = opener.Calls();
        if (row.reachesOpener == nullptr) {
            EXPECT_EQ(calls.size(), before);
        } else {
            ASSERT_EQ(calls.size(), before + 1);
            EXPECT_EQ(calls.back(), QStringList{QString::fromUtf8(row.reachesOpener)});
        }
    }
    // Holds for the blank rows too: with nothing to open, the click is silent and not an error.
    EXPECT_TRUE(alerts.Messages().empty());
}

TEST_F(CSHyperActiveClassTest, OpenerExitStatusesGiveTheShellsMessages) {
    struct Row {
        int status;
        const char* caption;
        const char* text;
    };
    // The exit status is translated, not shown: 1 and 2 both become code 2, 3 becomes 31, 4
    // becomes 27, and 9, which has no message of its own, falls back to code 1.
    const Row rows[] = {
        {1, "Shell Execute Error:2", "(2) The specified file was not found. File:"},
        {2, "Shell Execute Error:2", "(2) The specified file was not found. File:"},
        {3, "Shell Execute Error:31",
         "(31) There is no application associated with the given file name extension. File:"},
        {4, "Shell Execute Error:27",
         "(27) The file name association is incomplete or invalid. File:"},
        {9, "Shell Execute Error:1", "(1) Unknown ShellExecute Error occured. File:"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        // Without this the boxes of earlier rows would still be there and the count of one below
        // would fail from the second row on.
        alerts.Clear();
        opener.SetExitStatus(row.status);
        Click();
        WaitForOpeners();
        ASSERT_EQ(alerts.Messages().size(), 1U);
        const toolkit::MessageRequest& box = alerts.Messages()[0];
        EXPECT_EQ(box.caption, QString::fromUtf8(row.caption));
        // The address as it was passed, on a line of its own.
        EXPECT_EQ(box.text, QString::fromUtf8(row.text) + QStringLiteral("\nwww.example.com"));
        EXPECT_EQ(box.icon, toolkit::MessageIcon::Information);
        EXPECT_EQ(box.owner, window.Handle());
    }
}

TEST_F(CSHyperActiveClassTest, MissingOpenerIsCode31AndTheLinkGoesOn) {
    opener.Remove();
    Click();
    // Checked without waiting for an opener: when none can be started, the report is made while
    // the click is being handled.
    ASSERT_EQ(alerts.Messages().size(), 1U);
    EXPECT_EQ(alerts.Messages()[0].caption, QStringLiteral("Shell Execute Error:31"));
    EXPECT_EQ(alerts.Messages()[0].text,
              QStringLiteral("(31) There is no application associated with the given file name "
                             "extension. File:\nwww.example.com"));
    EXPECT_EQ(link.OpenersRunning(), 0);

    // After the box the link still reacts to the pointer and to clicks.
    MovePointer(AreaRect().center());
    EXPECT_TRUE(QTest::qWaitFor([this] { return link.Hover(Link); }, Bound));
    opener.Install();
    Click();
    WaitForOpeners();
    ASSERT_EQ(opener.Calls().size(), 1U);
    // Still the one box from the first click, so the successful second click added none.
    EXPECT_EQ(alerts.Messages().size(), 1U);
}

TEST_F(CSHyperActiveClassTest, FailureAfterExitIsReportedThenWithoutBlockingMeanwhile) {
    opener.SetExitStatus(3);
    // Keeps the opener from exiting until Release(), so the checks in between surely run while it
    // is still going.
    opener.Hold();
    Click();
    ASSERT_EQ(link.OpenersRunning(), 1);
    // The window goes on handling events while the opener runs.
    ASSERT_NO_FATAL_FAILURE(ReportedHover());
    EXPECT_EQ(link.OpenersRunning(), 1);
    EXPECT_TRUE(alerts.Messages().empty());

    opener.Release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !alerts.Messages().empty(); }, Bound));
    EXPECT_EQ(alerts.Messages()[0].caption, QStringLiteral("Shell Execute Error:31"));
}

TEST_F(CSHyperActiveClassTest, ComponentGoneWhileItsOpenerRunsHearsNothingLater) {
    opener.SetExitStatus(3);
    opener.Hold();
    {
        CSHyperActiveClass other(window);
        other.Init(Events::Timer, 0);
        other.AddString(Note, Omitted, Omitted, Omitted, Omitted, Omitted, Omitted);
        // Started directly, since the window's handler passes events only to the fixture's link
        // and a click would not reach this one.
        other.Run(Note, -1);
        ASSERT_EQ(other.OpenersRunning(), 1);
    }
    // The opener was ended with its component; nothing of it may reach the user.
    opener.Release();
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.Messages().empty());
}

TEST_F(CSHyperActiveClassTest, OpenerIsLookedForOnTheClickNotAtSetUp) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(opener.Calls().empty()) << "set-up started a process";
    EXPECT_EQ(link.OpenersRunning(), 0);

    // A fake that is on PATH only from now on is the one a click starts.
    FakeOpener later;
    Click();
    WaitForOpeners();
    EXPECT_TRUE(opener.Calls().empty());
    EXPECT_EQ(later.Calls().size(), 1U);
}

TEST_F(CSHyperActiveClassTest, AddressThatLooksLikeAnOptionNeverReachesTheOpener) {
    window.SetText(Link, QStringLiteral("--help"));
    link.ChangeURL(Link, QStringLiteral("--help"));
    Click();
    WaitForOpeners();
    // The text is refused before any process starts, and the user sees the file-not-found message
    // of code 2 instead.
    EXPECT_TRUE(opener.Calls().empty());
    ASSERT_EQ(alerts.Messages().size(), 1U);
    EXPECT_EQ(alerts.Messages()[0].text,
              QStringLiteral("(2) The specified file was not found. File:\n--help"));
}

TEST_F(CSHyperActiveClassTest, ClickDuringTheAcceptAllPassOpensNothing) {
    window.SetProperty(toolkit::Property::AcceptAll, 1);
    Click();
    // Had the click started an opener after all, this lets its call be recorded before the check.
    WaitForOpeners();
    EXPECT_TRUE(opener.Calls().empty());
    window.SetProperty(toolkit::Property::AcceptAll, 0);
}

// What assistive technology is told about a control.
struct Spoken {
    // Holds copies and no pointer to the accessibility interface, so a value stays usable after
    // the control's role has changed.
    QAccessible::Role role;
    QString name;
    QStringList actions;
};

// A control without an interface yields NoRole and empty values, and one without actions an empty
// list, so callers can compare results without null checks.
Spoken SpokenOf(QWidget* control) {
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
    if (spoken == nullptr) {
        return {QAccessible::NoRole, {}, {}};
    }
    QAccessibleActionInterface* actions = spoken->actionInterface();
    return {spoken->role(), spoken->text(QAccessible::Name),
            actions != nullptr ? actions->actionNames() : QStringList()};
}

void PressAsAssistiveTechnology(QWidget* control) {
    // Neither pointer is checked, so the control must offer actions at the time of the call; the
    // test below passes only the registered link.
    QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
}

TEST_F(CSHyperActiveClassTest, AssistiveTechnologySeesALinkItCanPress) {
    const Spoken link = SpokenOf(window.Control(Link));
    EXPECT_EQ(link.role, QAccessible::Link);
    EXPECT_EQ(link.name, QStringLiteral("www.example.com   "));
    EXPECT_EQ(link.actions, QStringList{QAccessibleActionInterface::pressAction()});
    // Still out of the Tab order, hot area included.
    EXPECT_EQ(window.Control(Link)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window.Control(Area())->focusPolicy(), Qt::NoFocus);
    // A text that is no link stays plain text, with nothing to press.
    const Spoken note = SpokenOf(window.Control(Note));
    EXPECT_EQ(note.role, QAccessible::StaticText);
    EXPECT_TRUE(note.actions.isEmpty());

    // Pressing it is a click: the shown text goes to the shell, and not in the accept-all pass.
    PressAsAssistiveTechnology(window.Control(Link));
    // Waits for the recorded call first: if the press were handled only later, WaitForOpeners()
    // could find nothing running and return too early.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !opener.Calls().empty(); }, Bound));
    WaitForOpeners();
    EXPECT_EQ(opener.Calls(),
              std::vector<QStringList>{{QStringLiteral("https://www.example.com")}});

    window.SetProperty(toolkit::Property::AcceptAll, 1);
    PressAsAssistiveTechnology(window.Control(Link));
    // Gives a press that is handled late the chance to act while the accept-all property is still
    // set.
    QCoreApplication::processEvents();
    WaitForOpeners();
    EXPECT_EQ(opener.Calls().size(), 1U);
    window.SetProperty(toolkit::Property::AcceptAll, 0);
}

TEST_F(CSHyperActiveClassTest, ATextIsALinkToAssistiveTechnologyOnlyWhileItIsOne) {
    QWidget* note = window.Control(Note);
    // Qt keeps an accessibility interface once it has been asked for, so this early query makes
    // sure the role changes even for a control that is already known as plain text.
    ASSERT_EQ(SpokenOf(note).role, QAccessible::StaticText) << "asked before it is a link";
    {
        CSHyperActiveClass other(window);
        other.Init(Events::Timer, 0);
        other.AddString(Note, Omitted, Omitted, Omitted, Omitted, Omitted, Omitted);
        EXPECT_EQ(SpokenOf(note).role, QAccessible::Link);
        EXPECT_EQ(SpokenOf(note).name, QStringLiteral("Not a link"));
    }
    // The second component was destroyed at the end of the block, and that alone must return the
    // label to plain text.
    EXPECT_EQ(SpokenOf(note).role, QAccessible::StaticText);
    EXPECT_TRUE(SpokenOf(note).actions.isEmpty());
}

TEST_F(CSHyperActiveClassTest, OtherControlsAndAnUnchangedTextLeaveTheLinkAlone) {
    const QRect before = AreaRect();
    QTest::mouseClick(window.Control(Go), Qt::LeftButton);
    // Hands the link the text it already has, which must leave its address, look and hot area as
    // they were.
    link.ChangeURL(Link, window.Text(Link));
    QCoreApplication::processEvents();

    EXPECT_EQ(link.URL(Link), QStringLiteral("www.example.com   "));
    EXPECT_EQ(ShownColor(), Navy);
    EXPECT_TRUE(window.FontUnderline(Link));
    EXPECT_EQ(AreaRect(), before);
    EXPECT_FALSE(link.Hover(Link));
    WaitForOpeners();
    EXPECT_TRUE(opener.Calls().empty());
}

} // namespace
