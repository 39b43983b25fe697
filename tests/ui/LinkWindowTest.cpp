/*
 * Drives the link through RunMainWith, which runs each test's lambda inside the window's event
 * loop and returns once the window has closed. The fakes are declared before that call so that
 * they are in place when the window opens and outlive it. Checks on widgets belong inside the
 * lambda, while those after it read what the fakes recorded over the whole run. A lambda that
 * leaves the window open fails the test, hence the closing click at the end of each.
 */
#include "tests/platform/hyperlink/FakeOpener.h"
#include "tests/support/AlertCapture.h"
#include "tests/support/ExpectedWebsite.h"
#include "tests/support/TraceRecorder.h"
#include "tests/ui/MainRunner.h"
#include "tests/ui/WindowInput.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>

// The website link in the real calculator window, headless: how ThisWindow sets it up and
// hands it the events, with a fake xdg-open that records what reaches it.
namespace {

// Upper limit for one wait; qWaitFor returns as soon as its condition holds, so only a failing
// check takes this long.
constexpr int Bound = 5000; // ms
constexpr std::uint32_t Purple = 0x800080;

// The hot area: found by what it is, the region over the link, never by its number.
QWidget* HotArea(QWidget& window) {
    return FindLinkHotArea(window);
}

QLabel* LinkText(QWidget& window) {
    return Find<QLabel>(window, "?String8");
}

std::uint32_t Shown(QWidget& window) {
    // The mask drops the alpha byte that rgb() includes: 0xFF800080 becomes 0x800080, which can be
    // compared with Purple.
    return LinkText(window)->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

void ClickLink(QWidget& window) {
    // The click goes to the area rather than the label, because the area lies over the link and
    // takes its mouse input.
    QTest::mouseClick(HotArea(window), Qt::LeftButton);
    QCoreApplication::processEvents();
}

void PointAt(QWidget& window, QPoint client) {
    // setPos wants screen coordinates. A direct child's geometry() is already in window
    // coordinates, so callers can pass its centre unchanged.
    QCursor::setPos(window.mapToGlobal(client));
    QCoreApplication::processEvents();
}

TEST(LinkWindow, OpeningSetsUpAnUnderlinedLinkUnderAHandAndStartsThePointerTimer) {
    TraceRecorder trace;
    FakeOpener opener;
    RunMainWith([&](QWidget& window) {
        QLabel* link = LinkText(window);
        QWidget* area = HotArea(window);
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->font().weight(), QFont::Normal);
        EXPECT_EQ(area->geometry(), link->geometry());
        EXPECT_TRUE(area->isVisible());
        EXPECT_EQ(area->cursor().shape(), Qt::PointingHandCursor);
        // Ticks of the window timer reach the window's handler while the pointer is over
        // the link, and stop once it rests elsewhere in the window.
        const auto ticks = [&] { return trace.Starting("ThisWindow.TakeEvent 523 0").size(); };
        PointAt(window, area->geometry().center());
        // Two ticks, since one would not show that the timer repeats.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks() >= 2; }, Bound)) << "over the link";
        PointAt(window, QPoint(2, 2));
        // The colour turning back shows that the window has noticed the pointer leaving; only then
        // can the tick count be expected to settle.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window) != Purple; }, Bound));
        QTest::qWait(250); // the tick after leaving
        const auto afterLeaving = ticks();
        QTest::qWait(400);
        EXPECT_EQ(ticks(), afterLeaving) << "elsewhere in the window";
        Click(window, "?Close");
    });
    EXPECT_TRUE(opener.Calls().empty()) << "opening the window started the opener";
}

TEST(LinkWindow, HoverTurnsTheLinkPurpleAndLeavingTurnsItBack) {
    FakeOpener opener;
    RunMainWith([&](QWidget& window) {
        const std::uint32_t normal = Shown(window);
        // If the link were purple from the start, the wait for purple below would pass without any
        // hover.
        ASSERT_NE(normal, Purple);
        PointAt(window, HotArea(window)->geometry().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window) == Purple; }, Bound));
        PointAt(window, QPoint(2, 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window) == normal; }, Bound));
        EXPECT_TRUE(LinkText(window)->font().underline());
        Click(window, "?Close");
    });
}

TEST(LinkWindow, CalculateAndClearLeaveTheLinkAlone) {
    FakeOpener opener;
    AlertCapture alerts;
    RunMainWith([&](QWidget& window) {
        QLabel* link = LinkText(window);
        const QString text = link->text();
        const std::uint32_t color = Shown(window);
        // Text, colour and place are taken before any input, as the values to compare with at the
        // end.
        const QRect where = HotArea(window)->geometry();

        TypeInto(window, "?CostPrice", QStringLiteral("150"));
        TypeInto(window, "?SellingPrice", QStringLiteral("200"));
        Click(window, "?Button3");
        // Markup is the profit over the cost: (200 - 150) / 150 = 33.33 %.
        EXPECT_EQ(Find<QLineEdit>(window, "?GP_Markup")->text(), QStringLiteral("33.33"));
        Click(window, "?Button2");
        QCoreApplication::processEvents();

        EXPECT_EQ(link->text(), text);
        EXPECT_EQ(Shown(window), color);
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(HotArea(window)->geometry(), where);
        Click(window, "?Close");
    });
    EXPECT_TRUE(opener.Calls().empty());
    EXPECT_TRUE(alerts.Messages().empty());
}

TEST(LinkWindow, ClickOpensTheShownAddressAndTheWindowKeepsRunning) {
    FakeOpener opener;
    AlertCapture alerts;
    opener.Hold(); // the opener is still running while the window goes on
    RunMainWith([&](QWidget& window) {
        ClickLink(window);
        EXPECT_TRUE(window.isVisible());
        TypeInto(window, "?CostPrice", QStringLiteral("150"));
        TypeInto(window, "?SellingPrice", QStringLiteral("200"));
        Click(window, "?Button3");
        EXPECT_EQ(Find<QLineEdit>(window, "?GP_Markup")->text(), QStringLiteral("33.33"));
        // Released only after the calculation has been checked. A click that waited for the opener
        // to finish would never get this far.
        opener.Release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return opener.Calls().size() == 1; }, Bound));
        Click(window, "?Close");
    });
    ASSERT_EQ(opener.Calls().size(), 1U);
    // Compares the whole argument list, so an extra argument fails as well as a wrong address.
    EXPECT_EQ(opener.Calls()[0], QStringList{ExpectedOpenedWebsite()});
    EXPECT_TRUE(alerts.Messages().empty());
}

TEST(LinkWindow, NoBrowserShowsCode31AndTheLinkStillWorks) {
    FakeOpener opener;
    AlertCapture alerts;
    opener.SetExitStatus(3);
    RunMainWith([&](QWidget& window) {
        ClickLink(window);
        // A failed ASSERT leaves only the lambda; RunMainWith then reports the open window and
        // closes it. It also guards the index on the next line.
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.Messages().size() == 1; }, Bound));
        const toolkit::MessageRequest& box = alerts.Messages()[0];
        EXPECT_EQ(box.caption, QStringLiteral("Shell Execute Error:31"));
        EXPECT_EQ(box.text, QStringLiteral("(31) There is no application associated with the "
                                           "given file name extension. File:\n") +
                                LinkText(window)->text());
        EXPECT_EQ(box.owner, &window);

        PointAt(window, HotArea(window)->geometry().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window) == Purple; }, Bound));
        opener.SetExitStatus(0);
        ClickLink(window);
        // The failed first click counts as a call too, so the second click brings the total to
        // two.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opener.Calls().size() == 2; }, Bound));
        Click(window, "?Close");
    });
    // Still the one message from the first click: the successful second click raised none.
    EXPECT_EQ(alerts.Messages().size(), 1U);
}

} // namespace
