/*
 * Drives the calculator's window with X pointer and key events and compares its six fields with
 * expected texts. Each test passes a function to RunMainWith, which gives it the window; that
 * function enters figures, presses a button, waits until the fields show the result and closes the
 * window. Tables of ways, routes and leavings with presses feed the parameterised tests, whose
 * fixture starts a window manager before the window appears. Input arrives asynchronously, so
 * steps that depend on an earlier one wait for its visible effect first, and the captured beeps
 * tell whether an entry was refused.
 */
#include "tests/e2e/Openbox.h"
#include "tests/e2e/XServer.h"
#include "tests/e2e/Xdotool.h"
#include "tests/support/AlertCapture.h"
#include "tests/support/LocaleForTheTest.h"
#include "tests/ui/MainRunner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The calculator under a real X server, driven by real X input (xdotool), as a user would:
// click into a field, type, click Calculate, click Close; on a bare server and under a
// window manager, which hands out the focus and activates windows as a desktop does.
namespace {

constexpr int Bound = 10000; // ms

bool HaveTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

QString Text(QWidget& window, const char* name) {
    return Find<QLineEdit>(window, name)->text();
}

// The keystrokes go to whatever window and field have the focus, so the caller must have placed it
// first. No field is named here, and a misplaced focus shows up only in the values compared later.
void Type(const char* text) {
    Xdotool({QStringLiteral("type"), QString::fromLatin1(text)});
}

void Keys(const QStringList& keys) {
    Xdotool(QStringList{QStringLiteral("key")} + keys);
}

// A picture of the whole screen for a person to look at, when asked for.
void ScreenshotIfAsked() {
    // The variable holds the name of the picture file. When it is unset or empty, or the import
    // tool is not installed, nothing happens and the test goes on.
    const QString shot = qEnvironmentVariable("ZENTAVO_E2E_SCREENSHOT");
    if (!shot.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
        QTest::qWait(200); // let the X server draw what Qt has sent before the picture
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), shot});
    }
}

using Six = std::array<QString, 6>;

// What the six fields show, in the order of the worked example.
Six SixShown(QWidget& window) {
    Six shown;
    // The order is that of every Six in the tests: index 3 is ?GP_Markup, which the tests use as
    // six[3] when they wait for a result.
    const char* const fields[] = {"?CostPrice", "?SellingPrice", "?ProfitLM",
                                  "?GP_Markup", "?GP_Margin",    "?CostPricePercent"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i] = Text(window, fields[i]);
    }
    return shown;
}

// Waits for the worked example's results, then reads all six fields.
Six WorkedExampleShown(QWidget& window) {
    // The results come some time after the click, so one of them is awaited before the six are
    // read. A timeout is recorded as a failure, but the fields are still read, so the comparison
    // that follows shows what they held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "?GP_Markup") == "33.33"; }, Bound));
    return SixShown(window);
}

// From cost 150 and selling price 200: the profit is 200 - 150 = 50, markup 50 / 150 = 33.33 %,
// margin 50 / 200 = 25 % and cost as a share of the price 150 / 200 = 75 %.
const Six WorkedExample = {QStringLiteral("150.00"), QStringLiteral("200.00"),
                           QStringLiteral("50.00"),  QStringLiteral("33.33"),
                           QStringLiteral("25.00"),  QStringLiteral("75.00")};

// The worked example by clicking `clicks` times into each field, typing, then Calculate.
void ClickIntoEachField(QWidget& window, int clicks) {
    const std::pair<const char*, const char*> typed[] = {{"?CostPrice", "150"},
                                                         {"?SellingPrice", "200"}};
    for (const auto& [field, text] : typed) {
        // The text is typed straight after the clicks, with nothing selected or deleted by the
        // test. The field itself has to make the figure replace what it showed, after one click as
        // after two.
        for (int i = 0; i < clicks; ++i) {
            ClickOn(Find<QWidget>(window, field));
        }
        Type(text);
    }
    ClickOn(Find<QWidget>(window, "?Button3"));
}

// The worked example typed into the focused Cost Price; two Tabs reach Selling Price.
void TypeTheExampleWithTabs() {
    Type("150");
    Keys({QStringLiteral("Tab"), QStringLiteral("Tab")});
    Type("200");
}

// Waiting for the window to disappear proves that the click reached the button. Without the wait
// the test function could return while the click was still on its way.
void CloseWithTheButton(QWidget& window) {
    ClickOn(Find<QWidget>(window, "?Close"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, Bound));
}

TEST(RealDisplay, WorkedExampleByRealTypingAndClicking) {
    if (!XServer::Available() || !HaveTools()) {
        GTEST_SKIP() << "no Xvfb or xdotool on this machine";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    AlertCapture alerts;
    const auto response = RunMainWith([](QWidget& window) {
        // No window manager gives the window the focus here, so the way chosen starts with a click
        // into a field and does not count on the focus at start-up.
        ClickIntoEachField(window, 1);
        EXPECT_EQ(WorkedExampleShown(window), WorkedExample);
        ScreenshotIfAsked();
        CloseWithTheButton(window);
    });
    EXPECT_EQ(response, 1);
}

class UnderOpenbox : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each gets its own openbox, stopped when
    // the fixture is destroyed. It is started here, before a test body opens the calculator, so
    // that it manages that window from the moment it maps. A skip or a failed assertion here keeps
    // the body from running.
    void SetUp() override {
        if (!XServer::Available() || !HaveTools() || !Openbox::Available()) {
            GTEST_SKIP() << "no Xvfb, xdotool or openbox on this machine";
        }
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(openbox.Start());
    }

    Openbox openbox;
};

// Asks the window manager to activate the window, which needs its X id and so the top-level
// widget. xdotool's --sync waits for the X side; the second wait runs the event loop until Qt has
// also taken note. Typing before that could go to the window that was active earlier.
void Activate(QWidget& window) {
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
             QString::number(window.window()->winId())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, Bound));
}

// `name` becomes part of the test's name, so it has to be unique in the table and made of letters,
// digits and underscores.
struct Way {
    const char* name;
    std::function<void(QWidget& window)> enterTheExample;
};

// The worked example entered as a new user would, without ever selecting a field's text.
// From Selling Price, five Tabs reach Calculate.
const Way Ways[] = {
    {"type_at_start_up",
     [](QWidget& window) {
         // Nothing is clicked first: this row relies on Cost Price having the focus as soon as the
         // window is active.
         TypeTheExampleWithTabs();
         ClickOn(Find<QWidget>(window, "?Button3"));
     }},
    {"click_once_into_each_field", [](QWidget& window) { ClickIntoEachField(window, 1); }},
    {"click_twice_into_each_field", [](QWidget& window) { ClickIntoEachField(window, 2); }},
    {"another_window_and_back",
     [](QWidget& window) {
         QWidget other;
         other.setWindowTitle(QStringLiteral("Another window"));
         other.resize(200, 100);
         other.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 20000));
         Activate(other);
         // Checks that the calculator really lost the activation. Otherwise the return to it below
         // would prove nothing.
         EXPECT_FALSE(window.isActiveWindow());
         Activate(window);
         TypeTheExampleWithTabs();
         ClickOn(Find<QWidget>(window, "?Button3"));
     }},
    {"enter_on_the_focused_button",
     [](QWidget&) {
         TypeTheExampleWithTabs();
         Keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
               QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")});
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Way.
// Without it a failure would print the parameter as raw bytes instead of its name.
void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

class UnderOpenboxWays : public UnderOpenbox, public ::testing::WithParamInterface<Way> {};

TEST_P(UnderOpenboxWays, TheWorkedExampleGivesItsSixValues) {
    AlertCapture alerts;
    const auto response = RunMainWith([](QWidget& window) {
        // The window manager hands out the focus only after the window has mapped. Keys sent
        // earlier would be lost or go elsewhere, and the ways that type without clicking would
        // fail.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, Bound));
        GetParam().enterTheExample(window);
        EXPECT_EQ(WorkedExampleShown(window), WorkedExample);
        ScreenshotIfAsked();
        CloseWithTheButton(window);
    });
    EXPECT_EQ(response, 1);
    EXPECT_TRUE(alerts.Beeps().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, UnderOpenboxWays, ::testing::ValuesIn(Ways),
                         [](const auto& info) { return std::string(info.param.name); });

// xdotool moves the pointer in screen coordinates, while the routes think in widget coordinates.
// The two strings can be put straight behind a mousemove command.
QStringList Position(QWidget* widget, QPoint at) {
    const QPoint global = widget->mapToGlobal(at);
    return {QString::number(global.x()), QString::number(global.y())};
}

// Each route brings `text` into Selling Price, which shows 999.00 and has not the focus.
struct Route {
    const char* name;
    const char* text;
    std::function<void(QWidget& window, const QString& text)> bring;
    Six six; // Cost Price 150 and what the route brought, after Calculate
};

const Route Routes[] = {
    {"middle_click_with_primary_set", "200",
     [](QWidget& window, const QString& text) {
         // X keeps the primary selection apart from the clipboard that Ctrl+V uses. A middle
         // click, button 2, pastes the primary one, so the text has to be set there.
         QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
         ClickOn(Find<QWidget>(window, "?SellingPrice"), 2);
     },
     WorkedExample},
    {"context_menu_paste", "200",
     [](QWidget& window, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         const QPoint centre = Find<QWidget>(window, "?SellingPrice")->rect().center();
         Xdotool(QStringList{QStringLiteral("mousemove")} +
                 Position(Find<QWidget>(window, "?SellingPrice"), centre) +
                 QStringList{QStringLiteral("click"), QStringLiteral("3")});
         // The menu has to be open before the key is sent, or the p would go to the window behind
         // it instead of choosing Paste.
         ASSERT_TRUE(
             QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, Bound));
         Keys({QStringLiteral("p")}); // the menu's &Paste
         EXPECT_TRUE(
             QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, Bound));
     },
     WorkedExample},
    {"drop_from_another_window", "200",
     [](QWidget& window, const QString& text) {
         QLineEdit other(text);
         other.setWindowTitle(QStringLiteral("Another window"));
         other.resize(200, 40);
         other.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 20000));
         Activate(other);
         // A selection made before the line edit has the focus would go when it comes.
         other.setFocus();
         ASSERT_TRUE(QTest::qWaitFor([&] { return other.hasFocus(); }, Bound));
         // A line edit does not let its text be dragged by default. With this set, a press on
         // selected text can start a drag instead of placing the cursor.
         other.setDragEnabled(true);
         other.selectAll();
         QWidget* field = Find<QWidget>(window, "?SellingPrice");
         // The press must land on the selected text for a drag to start: half the text's width,
         // plus 4 pixels for the space at the left edge. A text 30 pixels wide gives x = 30 / 2 +
         // 4 = 19.
         const QPoint from(other.fontMetrics().horizontalAdvance(text) / 2 + 4, other.height() / 2);
         // Run beside the event loop: the drag runs inside it.
         QProcess drag;
         // One xdotool run does the whole gesture: press, move 20 pixels so that Qt sees a drag
         // and not a click, go to the field, move 5 pixels more inside it and release. The pauses
         // of 0.3 seconds give both windows time to handle each step before the next.
         drag.start(QStringLiteral("xdotool"),
                    QStringList{QStringLiteral("mousemove")} + Position(&other, from) +
                        QStringList{QStringLiteral("mousedown"), QStringLiteral("1"),
                                    QStringLiteral("sleep"), QStringLiteral("0.3"),
                                    QStringLiteral("mousemove")} +
                        Position(&other, from + QPoint(20, 0)) +
                        QStringList{QStringLiteral("sleep"), QStringLiteral("0.3"),
                                    QStringLiteral("mousemove")} +
                        Position(field, field->rect().center() - QPoint(5, 0)) +
                        QStringList{QStringLiteral("sleep"), QStringLiteral("0.3"),
                                    QStringLiteral("mousemove")} +
                        Position(field, field->rect().center()) +
                        QStringList{QStringLiteral("sleep"), QStringLiteral("0.3"),
                                    QStringLiteral("mouseup"), QStringLiteral("1")});
         EXPECT_TRUE(QTest::qWaitFor([&] { return drag.state() == QProcess::NotRunning; }, Bound));
         EXPECT_EQ(drag.exitCode(), 0);
         // The field held 999.00, so 200.00 shows that the dropped text replaced the value and did
         // not join it.
         EXPECT_TRUE(
             QTest::qWaitFor([&] { return Text(window, "?SellingPrice") == "200.00"; }, Bound));
         EXPECT_EQ(other.text(), text) << "copied, not moved";
         // The drop leaves the other window active. The calculator is activated again before the
         // test presses Calculate and reads the results.
         Activate(window);
     },
     WorkedExample},
    {"ctrl_v_with_a_line_end",
     "12.50\n",
     [](QWidget& window, const QString& text) {
         // The pasted text ends in a line end, which must not spoil the figure. With 12.50 the
         // expected values are 12.50 - 150 = -137.50, then -137.50 / 150 = -91.67 %, -137.50 /
         // 12.50 = -1100 % and 150 / 12.50 = 1200 %.
         QGuiApplication::clipboard()->setText(text);
         ClickOn(Find<QWidget>(window, "?SellingPrice"));
         Keys({QStringLiteral("ctrl+v")});
     },
     {QStringLiteral("150.00"), QStringLiteral("12.50"), QStringLiteral("-137.50"),
      QStringLiteral("-91.67"), QStringLiteral("-1100.00"), QStringLiteral("1200.00")}},
};

void PrintTo(const Route& route, std::ostream* out) {
    *out << route.name;
}

class UnderOpenboxRoutes : public UnderOpenbox, public ::testing::WithParamInterface<Route> {};

TEST_P(UnderOpenboxRoutes, TextBroughtIntoAFieldIsItsWholeValue) {
    AlertCapture alerts;
    const auto response = RunMainWith([](QWidget& window) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, Bound));
        Type("150");
        Keys({QStringLiteral("Tab"), QStringLiteral("Tab")});
        Type("999");
        // Leaving the field is what turns the typed 999 into 999.00, so the wait below shows that
        // the old value is settled before the route brings the new one.
        Keys({QStringLiteral("Tab")});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Text(window, "?SellingPrice") == "999.00"; }, Bound));
        GetParam().bring(window, QString::fromLatin1(GetParam().text));
        ClickOn(Find<QWidget>(window, "?Button3"));
        const Six& six = GetParam().six;
        // The expected markup differs from row to row, so the wait uses the row's own value, 33.33
        // or -91.67, and not the fixed one of WorkedExampleShown.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "?GP_Markup") == six[3]; }, Bound));
        EXPECT_EQ(SixShown(window), six);
        ScreenshotIfAsked();
        CloseWithTheButton(window);
    });
    EXPECT_EQ(response, 1);
    EXPECT_TRUE(alerts.Beeps().empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, UnderOpenboxRoutes, ::testing::ValuesIn(Routes),
                         [](const auto& info) { return std::string(info.param.name); });

// In de_DE, Cost Price 150, then 1,234 into Selling Price (refused: it reads two ways), left
// by a route, then a button pressed. The refusal binds until it is answered: Calculate works
// nothing out and goes back to the refused text, which typing then replaces; Clear and Close
// act at their first press, whatever route left the field.
struct Leaving {
    const char* name;
    // Brings 1,234 into Selling Price and leaves it, short of the press, which comes next.
    std::function<void(QWidget& window)> refuse;
};

const Leaving Leavings[] = {
    {"typed_then_the_press_itself",
     [](QWidget& window) {
         ClickOn(Find<QWidget>(window, "?SellingPrice"));
         // The comma is the decimal mark in German and the thousands mark in English, so this
         // could mean a little over one or more than a thousand. The focus stays in the field, so
         // the button press is the first thing to follow the entry.
         Type("1,234");
     }},
    {"typed_then_tab",
     [](QWidget& window) {
         ClickOn(Find<QWidget>(window, "?SellingPrice"));
         Type("1,234");
         Keys({QStringLiteral("Tab")});
     }},
    {"middle_click_paste",
     [](QWidget& window) {
         QGuiApplication::clipboard()->setText(QStringLiteral("1,234"), QClipboard::Selection);
         ClickOn(Find<QWidget>(window, "?SellingPrice"), 2);
         // Waits until the paste has arrived. The button press that comes next would otherwise
         // overtake it and meet a field without the refused text.
         EXPECT_TRUE(
             QTest::qWaitFor([&] { return Text(window, "?SellingPrice") == "1,234"; }, Bound));
     }},
};

struct Press {
    const char* name;
    const char* button;
    // For Close these are the values read after the window has disappeared, as its widgets still
    // exist while the test function runs.
    Six six; // right after the press
    bool closes;
    // This is the count for the whole test, not just up to the press: the correction typed after
    // Calculate must add none.
    std::size_t beeps; // the refusal's, and the press's answer
};

// Cost Price was accepted and appears in the German format, the refused text stays as it was
// entered, and the four results are still zero because nothing was calculated.
const Six RefusalShown = {QStringLiteral("150,00"), QStringLiteral("1,234"),
                          QStringLiteral("0,00"),   QStringLiteral("0,00"),
                          QStringLiteral("0,00"),   QStringLiteral("0,00")};
const Six EmptyDe = {QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                     QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")};

// Calculate beeps a second time because it meets the open refusal and answers it again. Clear and
// Close do their work without a further beep, so only the refusal's own is counted.
const Press Presses[] = {
    {"calculate", "?Button3", RefusalShown, false, 2},
    {"clear", "?Button2", EmptyDe, false, 1},
    {"close", "?Close", RefusalShown, true, 1},
};

struct AfterRefusal {
    Leaving leaving;
    Press press;
};

void PrintTo(const AfterRefusal& row, std::ostream* out) {
    *out << row.leaving.name << "_" << row.press.name;
}

// Pairs each way of leaving with each press, 3 x 3 = 9 rows. The rows hold copies, so they do not
// depend on the two tables afterwards.
std::vector<AfterRefusal> AfterRefusals() {
    std::vector<AfterRefusal> rows;
    for (const Leaving& leaving : Leavings) {
        for (const Press& press : Presses) {
            rows.push_back({leaving, press});
        }
    }
    return rows;
}

class UnderOpenboxRefusals : public UnderOpenbox,
                             public ::testing::WithParamInterface<AfterRefusal> {};

// The note is looked up by the field's name with a suffix, such as ?SellingPrice:Refusal. A note
// that was not found counts as not shown, the same as a hidden one.
bool ShowsRefused(QWidget& window, const char* field) {
    const auto* note = Find<QWidget>(window, (std::string(field) + ":Refusal").c_str());
    return note != nullptr && note->isVisible();
}

TEST_P(UnderOpenboxRefusals, APressAfterARefusalIsAnsweredAtOnce) {
    // Set before the program starts and kept until the test ends, so that the window reads and
    // writes figures the German way throughout.
    const LocaleForTheTest locale("de_DE");
    AlertCapture alerts;
    const Press& press = GetParam().press;
    const auto response = RunMainWith([&](QWidget& window) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, Bound));
        Type("150");
        GetParam().leaving.refuse(window);
        ClickOn(Find<QWidget>(window, press.button));
        // After Close there is no window left to click, so this case compares the values and
        // returns before the steps below.
        if (press.closes) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, Bound))
                << "Close at its first press";
            EXPECT_EQ(SixShown(window), press.six);
            return;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.Beeps().size() >= press.beeps; }, Bound));
        // The refusal's beep may already satisfy the wait above before Clear has been handled. The
        // pause lets the press take effect, and lets a surplus beep arrive that the exact count at
        // the end would catch.
        QTest::qWait(100);
        EXPECT_EQ(SixShown(window), press.six);
        if (std::string(press.name) == "calculate") {
            EXPECT_TRUE(ShowsRefused(window, "?SellingPrice"));
            // Back in the refused field with its text selected: typing replaces it.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return Find<QLineEdit>(window, "?SellingPrice")->hasFocus(); }, Bound));
            EXPECT_EQ(Find<QLineEdit>(window, "?SellingPrice")->selectedText(), "1,234");
            Type("200");
            ClickOn(Find<QWidget>(window, "?Button3"));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Text(window, "?GP_Markup") == "33,33"; }, Bound));
            EXPECT_EQ(SixShown(window), (Six{QStringLiteral("150,00"), QStringLiteral("200,00"),
                                             QStringLiteral("50,00"), QStringLiteral("33,33"),
                                             QStringLiteral("25,00"), QStringLiteral("75,00")}));
        }
        // Both remaining cases have settled the refusal by now: Clear emptied the field, or 200
        // took the place of the refused text.
        EXPECT_FALSE(ShowsRefused(window, "?SellingPrice"));
        ScreenshotIfAsked();
        CloseWithTheButton(window);
    });
    EXPECT_EQ(response, 1);
    EXPECT_EQ(alerts.Beeps().size(), press.beeps);
}

// The names join both parts, as in typed_then_tab_clear, so a single combination can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Routes, UnderOpenboxRefusals, ::testing::ValuesIn(AfterRefusals()),
                         [](const auto& info) {
                             return std::string(info.param.leaving.name) + "_" +
                                    info.param.press.name;
                         });

// A refused middle-click paste leaves its text selected in the field it went to: what is
// typed next replaces it, never joins the value the field kept (200 and 95, not 20095).
TEST_F(UnderOpenbox, TypingAfterARefusedMiddleClickPasteReplacesIt) {
    AlertCapture alerts;
    const auto response = RunMainWith([](QWidget& window) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, Bound));
        Type("150");
        ClickOn(Find<QWidget>(window, "?SellingPrice"));
        Type("200");
        // Tab completes the entry, so the field holds an accepted 200 when the paste comes. That
        // is the value the typed 95 must not be joined to.
        Keys({QStringLiteral("Tab")});
        QGuiApplication::clipboard()->setText(QStringLiteral("1.500"), QClipboard::Selection);
        ClickOn(Find<QWidget>(window, "?SellingPrice"), 2);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Text(window, "?SellingPrice") == "1.500"; }, Bound));
        EXPECT_EQ(Find<QLineEdit>(window, "?SellingPrice")->selectedText(), "1.500");
        Type("95");
        Keys({QStringLiteral("Tab")});
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Text(window, "?SellingPrice") == "95.00"; }, Bound));
        ClickOn(Find<QWidget>(window, "?Button3"));
        // Cost 150 and price 95 give 95 - 150 = -55, then -55 / 150 = -36.67 %, -55 / 95 = -57.89
        // % and 150 / 95 = 157.89 %. A joined 20095 would give a large profit instead.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "?ProfitLM") == "-55.00"; }, Bound));
        EXPECT_EQ(SixShown(window), (Six{QStringLiteral("150.00"), QStringLiteral("95.00"),
                                         QStringLiteral("-55.00"), QStringLiteral("-36.67"),
                                         QStringLiteral("-57.89"), QStringLiteral("157.89")}));
        CloseWithTheButton(window);
    });
    EXPECT_EQ(response, 1);
    // The one beep belongs to the refused paste; typing 95 over it and calculating must stay
    // silent.
    EXPECT_EQ(alerts.Beeps().size(), 1u);
}

// In Egypt figures are written in the Arabic-Indic digits: pasted so, they are read, and the
// six fields show the results in them, with the Arabic decimal mark.
TEST_F(UnderOpenbox, FiguresPastedInArabicIndicDigitsGiveTheSixValuesInThem) {
    const LocaleForTheTest locale("ar_EG");
    AlertCapture alerts;
    const auto response = RunMainWith([](QWidget& window) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, Bound));
        // The escapes spell 150 and 200, the figures of the worked example, in Arabic-Indic
        // digits.
        const std::pair<const char*, const char*> pasted[] = {
            {"?CostPrice", "\u0661\u0665\u0660"}, {"?SellingPrice", "\u0662\u0660\u0660"}};
        for (const auto& [field, text] : pasted) {
            const QString figure = QString::fromUtf8(text);
            QGuiApplication::clipboard()->setText(figure);
            QWidget* entry = Find<QWidget>(window, field);
            ClickOn(entry);
            Keys({QStringLiteral("ctrl+v")});
            // The clipboard is this process's own: it changes only once the paste is in.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return static_cast<QLineEdit*>(entry)->text() == figure; }, Bound));
        }
        ClickOn(Find<QWidget>(window, "?Button3"));
        // The values of WorkedExample again, from 150.00 to 75.00, digit for digit; U+066B is the
        // Arabic decimal mark.
        const Six six = {QString::fromUtf8("\u0661\u0665\u0660\u066B\u0660\u0660"),
                         QString::fromUtf8("\u0662\u0660\u0660\u066B\u0660\u0660"),
                         QString::fromUtf8("\u0665\u0660\u066B\u0660\u0660"),
                         QString::fromUtf8("\u0663\u0663\u066B\u0663\u0663"),
                         QString::fromUtf8("\u0662\u0665\u066B\u0660\u0660"),
                         QString::fromUtf8("\u0667\u0665\u066B\u0660\u0660")};
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "?GP_Markup") == six[3]; }, Bound));
        EXPECT_EQ(SixShown(window), six);
        ScreenshotIfAsked();
        CloseWithTheButton(window);
    });
    EXPECT_EQ(response, 1);
    EXPECT_TRUE(alerts.Beeps().empty());
}

} // namespace
