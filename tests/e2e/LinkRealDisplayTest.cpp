/*
 * Runs the program's main window on an X display and checks how its website link answers the
 * pointer: the colour it takes, the address it opens and the alert shown when opening fails. The
 * fixture writes a small shell script that stands in for the browser, and a guard object sets the
 * environment so that xdg-open starts it. A click thus travels from the X server through the
 * window and xdg-open to the script, which leaves its arguments in a file the test polls. The
 * guard must exist before the click, as child processes inherit the environment of that moment.
 */
#include "tests/e2e/XServer.h"
#include "tests/e2e/Xdotool.h"
#include "tests/support/AlertCapture.h"
#include "tests/support/ExpectedWebsite.h"
#include "tests/ui/MainRunner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

// The website link under a real X server: real pointer moves and a real click (xdotool)
// on the real window, opened by the real xdg-open, which hands the address to $BROWSER.
namespace {

constexpr int Bound = 10000; // ms
constexpr std::uint32_t Purple = 0x800080;

bool HaveTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

// The mask drops the alpha byte of Qt's 0xAARRGGBB value, so an opaque 0xFF800080 compares equal
// to Purple.
std::uint32_t Shown(QWidget& window) {
    return Find<QLabel>(window, "?String8")->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

// xdg-open as on a desktop without a known environment, with no handler registered for web
// addresses: it hands the address to $BROWSER. Everything is put back afterwards.
class PlainDesktop {
public:
    explicit PlainDesktop(const QString& browser) {
        Set("XDG_CURRENT_DESKTOP", "X-Generic");
        Set("BROWSER", browser);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            Set(name, home_.path());
        }
        // The system-wide lists are replaced as well, because a handler listed there could be
        // found and $BROWSER would not be tried.
        for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
            Set(name, home_.path());
        }
    }
    ~PlainDesktop() {
        // Newest first, so that a name set twice would end with the value it had before the first
        // change.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->present) {
                qputenv(it->name, it->value);
            } else {
                qunsetenv(it->name);
            }
        }
    }
    PlainDesktop(const PlainDesktop&) = delete;
    PlainDesktop& operator=(const PlainDesktop&) = delete;

private:
    struct Saved {
        const char* name;
        bool present;
        QByteArray value;
    };
    void Set(const char* name, const QString& value) {
        // The old state is read before qputenv overwrites it. `present` tells an unset variable
        // from an empty one, as qgetenv gives empty bytes for both.
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value.toLocal8Bit());
    }

    QTemporaryDir home_;
    std::vector<Saved> saved_;
};

class LinkRealDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Available() || !HaveTools()) {
            GTEST_SKIP() << "no Xvfb, xdotool or xdg-open on this machine";
        }
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The browser stand-in writes the arguments it got, one a line.
        QFile script(Path("browser"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The output goes to opened.part and is renamed only when complete, so a test that polls
        // for opened never reads half of it. With the one argument abc the file holds abc and a
        // line end.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part'\n"
                                    "/bin/mv '%1.part' '%1'\n")
                         .arg(Path("opened"))
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A file that is not there yet reads as an empty string, which the waiting loop and the test
    // without a click rely on.
    QString Opened() const {
        QFile file(Path("opened"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    AlertCapture alerts;
};

TEST_F(LinkRealDisplay, RealHoverAndClickReachTheBrowserWithTheAddress) {
    PlainDesktop desktop(Path("browser"));
    RunMainWith([&](QWidget& window) {
        QWidget* area = FindLinkHotArea(window);
        ASSERT_NE(area, nullptr);
        const std::uint32_t normal = Shown(window);

        MoveTo(area, area->rect().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window) == Purple; }, Bound));
        MoveTo(&window, QPoint(5, 5));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window) == normal; }, Bound));

        ClickOn(area);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Opened().isEmpty(); }, Bound));
        ClickOn(Find<QPushButton>(window, "?Close"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, Bound));
    });
    // The script ends each argument with a line end, so this equality also shows that the address
    // came as one argument, not split into several.
    EXPECT_EQ(Opened(), ExpectedOpenedWebsite() + QLatin1Char('\n'));
    EXPECT_TRUE(alerts.Messages().empty());
}

// Straight from the link out of the window, and back: the window's timer stops while the
// pointer is away, and the link still follows it.
TEST_F(LinkRealDisplay, LeavingTheWindowFromTheLinkTurnsItBack) {
    PlainDesktop desktop(Path("browser"));
    RunMainWith([&](QWidget& window) {
        QWidget* area = FindLinkHotArea(window);
        ASSERT_NE(area, nullptr);
        const std::uint32_t normal = Shown(window);
        const QPoint outside(window.width() + 40, window.height() + 40);
        // The second round shows that the link still answers after the pointer has been outside
        // once.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            MoveTo(area, area->rect().center());
            EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window) == Purple; }, Bound));
            MoveTo(&window, outside);
            EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(window) == normal; }, Bound));
        }
        ClickOn(Find<QPushButton>(window, "?Close"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, Bound));
    });
    // Hovering alone must not start the browser.
    EXPECT_TRUE(Opened().isEmpty());
}

TEST_F(LinkRealDisplay, NoBrowserIsReportedAsCode31) {
    PlainDesktop desktop(Path("no-such-browser"));
    RunMainWith([&](QWidget& window) {
        ClickOn(FindLinkHotArea(window));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.Messages().empty(); }, Bound));
        ClickOn(Find<QPushButton>(window, "?Close"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, Bound));
    });
    ASSERT_EQ(alerts.Messages().size(), 1U);
    EXPECT_EQ(alerts.Messages()[0].caption, QStringLiteral("Shell Execute Error:31"));
}

} // namespace
