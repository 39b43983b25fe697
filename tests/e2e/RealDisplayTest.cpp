#include "tests/e2e/Openbox.h"
#include "tests/e2e/XServer.h"
#include "tests/support/AlertCapture.h"
#include "tests/ui/MainRunner.h"

#include <gtest/gtest.h>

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

void Xdotool(const QStringList& args) {
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0)
        << args.join(' ').toStdString();
}

// Counts the mouse button releases that reach a control.
class Releases : public QObject {
public:
    explicit Releases(QWidget* control) { control->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            ++count;
        return false;
    }
};

// Returns once the click has reached the control. The window manager holds a click on its
// way to the window while it decides about the focus, and lets keys typed meanwhile pass:
// on a loaded machine, keys typed right after the click would land before it.
void ClickOn(QWidget* control) {
    const Releases releases(control);
    const QPoint centre = control->mapToGlobal(control->rect().center());
    Xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return releases.count > 0; }, Bound))
        << control->objectName().toStdString();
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

// Waits for the worked example's results, then reads all six fields.
Six WorkedExampleShown(QWidget& window) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "?GP_Markup") == "33.33"; }, Bound));
    Six shown;
    const char* const fields[] = {"?CostPrice", "?SellingPrice", "?ProfitLM",
                                  "?GP_Markup", "?GP_Margin",    "?CostPricePercent"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i] = Text(window, fields[i]);
    }
    return shown;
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

} // namespace
