#include "tests/e2e/XServer.h"
#include "tests/support/AlertCapture.h"
#include "tests/ui/MainRunner.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

// The calculator under a real X server, driven by real X input (xdotool), as a user would:
// click into a field, type, click Calculate, click Close.
namespace {

bool HaveTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

void Xdotool(const QStringList& args) {
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0)
        << args.join(' ').toStdString();
}

void ClickOn(QWidget* control) {
    const QPoint centre = control->mapToGlobal(control->rect().center());
    Xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

QString Text(QWidget& window, const char* name) {
    return Find<QLineEdit>(window, name)->text();
}

TEST(RealDisplay, WorkedExampleByRealTypingAndClicking) {
    if (!XServer::Available() || !HaveTools()) {
        GTEST_SKIP() << "no Xvfb or xdotool on this machine";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    AlertCapture alerts;
    const auto response = RunMainWith([](QWidget& window) {
        ClickOn(Find<QWidget>(window, "?CostPrice"));
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        Xdotool({QStringLiteral("type"), QStringLiteral("150")});
        ClickOn(Find<QWidget>(window, "?SellingPrice"));
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        Xdotool({QStringLiteral("type"), QStringLiteral("200")});
        ClickOn(Find<QWidget>(window, "?Button3"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text(window, "?GP_Markup") == "33.33"; }, 10000));
        EXPECT_EQ(Text(window, "?CostPrice"), QStringLiteral("150.00"));
        EXPECT_EQ(Text(window, "?SellingPrice"), QStringLiteral("200.00"));
        EXPECT_EQ(Text(window, "?ProfitLM"), QStringLiteral("50.00"));
        EXPECT_EQ(Text(window, "?GP_Margin"), QStringLiteral("25.00"));
        EXPECT_EQ(Text(window, "?CostPricePercent"), QStringLiteral("75.00"));

        // A picture of the whole screen for a person to look at, when asked for.
        const QString shot = qEnvironmentVariable("ZENTAVO_E2E_SCREENSHOT");
        if (!shot.isEmpty() &&
            !QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
            QTest::qWait(200); // let the X server draw what Qt has sent before the picture
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QStringLiteral("root"), shot});
        }
        ClickOn(Find<QWidget>(window, "?Close"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
    });
    EXPECT_EQ(response, 1);
}

} // namespace
