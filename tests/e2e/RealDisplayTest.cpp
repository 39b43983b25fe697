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
#include <utility>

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

void Type(const char* text) {
    Xdotool({QStringLiteral("type"), QString::fromLatin1(text)});
}

void Keys(const QStringList& keys) {
    Xdotool(QStringList{QStringLiteral("key")} + keys);
}

// A picture of the whole screen for a person to look at, when asked for.
void ScreenshotIfAsked() {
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
    const char* const fields[] = {"?CostPrice", "?SellingPrice", "?ProfitLM",
                                  "?GP_Markup", "?GP_Margin",    "?CostPricePercent"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i] = Text(window, fields[i]);
    }
    return shown;
}

// Waits for the worked example's results, then reads all six fields.
Six WorkedExampleShown(QWidget& window) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "?GP_Markup") == "33.33"; }, Bound));
    return SixShown(window);
}

const Six WorkedExample = {QStringLiteral("150.00"), QStringLiteral("200.00"),
                           QStringLiteral("50.00"),  QStringLiteral("33.33"),
                           QStringLiteral("25.00"),  QStringLiteral("75.00")};

// The worked example by clicking `clicks` times into each field, typing, then Calculate.
void ClickIntoEachField(QWidget& window, int clicks) {
    const std::pair<const char*, const char*> typed[] = {{"?CostPrice", "150"},
                                                         {"?SellingPrice", "200"}};
    for (const auto& [field, text] : typed) {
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
        ClickIntoEachField(window, 1);
        EXPECT_EQ(WorkedExampleShown(window), WorkedExample);
        ScreenshotIfAsked();
        CloseWithTheButton(window);
    });
    EXPECT_EQ(response, 1);
}

class UnderOpenbox : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Available() || !HaveTools() || !Openbox::Available()) {
            GTEST_SKIP() << "no Xvfb, xdotool or openbox on this machine";
        }
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(openbox.Start());
    }

    Openbox openbox;
};

void Activate(QWidget& window) {
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
             QString::number(window.window()->winId())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, Bound));
}

struct Way {
    const char* name;
    std::function<void(QWidget& window)> enterTheExample;
};

// The worked example entered as a new user would, without ever selecting a field's text.
// From Selling Price, five Tabs reach Calculate.
const Way Ways[] = {
    {"type_at_start_up",
     [](QWidget& window) {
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

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

class UnderOpenboxWays : public UnderOpenbox, public ::testing::WithParamInterface<Way> {};

TEST_P(UnderOpenboxWays, TheWorkedExampleGivesItsSixValues) {
    AlertCapture alerts;
    const auto response = RunMainWith([](QWidget& window) {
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
         other.setDragEnabled(true);
         other.selectAll();
         QWidget* field = Find<QWidget>(window, "?SellingPrice");
         const QPoint from(other.fontMetrics().horizontalAdvance(text) / 2 + 4, other.height() / 2);
         // Run beside the event loop: the drag runs inside it.
         QProcess drag;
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
         EXPECT_TRUE(
             QTest::qWaitFor([&] { return Text(window, "?SellingPrice") == "200.00"; }, Bound));
         EXPECT_EQ(other.text(), text) << "copied, not moved";
         Activate(window);
     },
     WorkedExample},
    {"ctrl_v_with_a_line_end",
     "12.50\n",
     [](QWidget& window, const QString& text) {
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
        Keys({QStringLiteral("Tab")});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Text(window, "?SellingPrice") == "999.00"; }, Bound));
        GetParam().bring(window, QString::fromLatin1(GetParam().text));
        ClickOn(Find<QWidget>(window, "?Button3"));
        const Six& six = GetParam().six;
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

// In de_DE, Cost Price 150 and Selling Price 1,234 (refused: three decimals), then the user
// leaves Selling Price and types 25 where the focus went, and presses Calculate.
struct Leaving {
    const char* name;
    std::function<void(QWidget& window)> leave;
    Six six;
};

const Six MarkUp25 = {QStringLiteral("150,00"), QStringLiteral("187,50"), QStringLiteral("37,50"),
                      QStringLiteral("25,00"),  QStringLiteral("20,00"),  QStringLiteral("80,00")};
const Six Profit25 = {QStringLiteral("150,00"), QStringLiteral("175,00"), QStringLiteral("25,00"),
                      QStringLiteral("16,67"),  QStringLiteral("14,29"),  QStringLiteral("85,71")};

const Leaving Leavings[] = {
    {"click_on_mark_up", [](QWidget& window) { ClickOn(Find<QWidget>(window, "?GP_Markup")); },
     MarkUp25},
    {"tab_to_mark_up", [](QWidget&) { Keys({QStringLiteral("Tab")}); }, MarkUp25},
    {"shift_tab_to_profit", [](QWidget&) { Keys({QStringLiteral("shift+Tab")}); }, Profit25},
};

void PrintTo(const Leaving& leaving, std::ostream* out) {
    *out << leaving.name;
}

class UnderOpenboxRefusals : public UnderOpenbox, public ::testing::WithParamInterface<Leaving> {};

TEST_P(UnderOpenboxRefusals, TypingAfterARefusalLandsWhereTheFocusWent) {
    const LocaleForTheTest locale("de_DE");
    AlertCapture alerts;
    const auto response = RunMainWith([](QWidget& window) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, Bound));
        Type("150");
        ClickOn(Find<QWidget>(window, "?SellingPrice"));
        Type("1,234");
        GetParam().leave(window);
        Type("25");
        ClickOn(Find<QWidget>(window, "?Button3"));
        const Six& six = GetParam().six;
        // Margin % is worked out in both, so it changes only once Calculate has run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "?GP_Margin") == six[4]; }, Bound));
        EXPECT_EQ(SixShown(window), six);
        ScreenshotIfAsked();
        CloseWithTheButton(window);
    });
    EXPECT_EQ(response, 1);
    EXPECT_EQ(alerts.Beeps().size(), 1u) << "the refusal, and nothing after it";
}

INSTANTIATE_TEST_SUITE_P(Leavings, UnderOpenboxRefusals, ::testing::ValuesIn(Leavings),
                         [](const auto& info) { return std::string(info.param.name); });

// In Egypt figures are written in the Arabic-Indic digits: pasted so, they are read, and the
// six fields show the results in them, with the Arabic decimal mark.
TEST_F(UnderOpenbox, FiguresPastedInArabicIndicDigitsGiveTheSixValuesInThem) {
    const LocaleForTheTest locale("ar_EG");
    AlertCapture alerts;
    const auto response = RunMainWith([](QWidget& window) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, Bound));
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
