#include "tests/e2e/Compositor.h"
#include "tests/e2e/Spawn.h"
#include "tests/support/AlertCapture.h"
#include "tests/support/LocaleForTheTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/ui/MainRunner.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <dlfcn.h>
#include <sys/wait.h>

// The real window on Wayland, in a private headless weston: the test process is a Wayland
// client like any other and drives its own window through Qt's Wayland platform, since a
// Wayland compositor takes input from nobody else.
namespace {

constexpr int Bound = 10000; // ms
constexpr std::uint32_t Purple = 0x800080;

class Wayland : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Compositor::Available()) {
            GTEST_SKIP() << "no weston or no Qt Wayland platform on this machine";
        }
    }
};

QPoint Centre(QWidget* control) {
    return control->mapTo(control->window(), control->rect().center());
}

void Type(QWindow* window, const char* keys) {
    for (const char* c = keys; *c != '\0'; ++c) {
        QTest::keyClick(window, *c);
    }
}

std::uint32_t Colour(QWidget& window, const char* name, QPalette::ColorRole role) {
    return Find<QWidget>(window, name)->palette().color(role).rgb() & 0xFFFFFF;
}

// Whether the desktop's event-sound library is in the process; nothing links it.
bool SoundLibraryLoaded() {
    void* library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (library != nullptr) {
        dlclose(library);
    }
    return library != nullptr;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(Wayland, TheWindowMapsAndTakesTypedFiguresTheLinkAndClose) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    const std::uint8_t response = RunMainWith([](QWidget& window) {
        QWindow* surface = window.windowHandle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(surface, Bound));
        // Cost Price has the focus; the first Tab goes to Profit.
        Type(surface, "150");
        QTest::keyClick(surface, Qt::Key_Tab);
        QTest::keyClick(surface, Qt::Key_Tab);
        Type(surface, "200");
        QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(Find<QWidget>(window, "?Button3")));
        EXPECT_EQ(Find<QLineEdit>(window, "?ProfitLM")->text(), QStringLiteral("50.00"));
        EXPECT_EQ(Find<QLineEdit>(window, "?GP_Markup")->text(), QStringLiteral("33.33"));
        EXPECT_EQ(Find<QLineEdit>(window, "?GP_Margin")->text(), QStringLiteral("25.00"));
        EXPECT_EQ(Find<QLineEdit>(window, "?CostPricePercent")->text(), QStringLiteral("75.00"));

        // A second Calculate is refused: the bell (no beep on this platform: the desktop's
        // sound library) and the flash.
        QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(Find<QWidget>(window, "?Button3")));
        EXPECT_TRUE(SoundLibraryLoaded()) << "the bell did not reach the sound library";
        EXPECT_EQ(Find<QLineEdit>(window, "?ProfitLM")->text(), QStringLiteral("0.00"));
        EXPECT_NE(Colour(window, "?ProfitLM", QPalette::Base), 0x006400u) << "no flash";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Colour(window, "?ProfitLM", QPalette::Base) == 0x006400; }, Bound))
            << "the flash never ended";

        // The link turns purple under the pointer, shows the hand, and turns back on leaving.
        QWidget* link = Find<QLabel>(window, "?String8");
        const std::uint32_t normal = Colour(window, "?String8", QPalette::WindowText);
        QTest::mouseMove(surface, Centre(link));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Colour(window, "?String8", QPalette::WindowText) == Purple; }, Bound));
        EXPECT_EQ(FindLinkHotArea(window)->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(surface, Centre(Find<QWidget>(window, "?Prompt3")));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Colour(window, "?String8", QPalette::WindowText) == normal; }, Bound));

        QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(Find<QWidget>(window, "?Close")));
    });
    EXPECT_EQ(response, 1);
}

// In de_DE, Cost Price 150 and Selling Price 1,234 (refused: three decimals), then the user
// leaves Selling Price, types 25 where the focus went and presses Calculate.
TEST_F(Wayland, TypingAfterARefusalLandsWhereTheFocusWent) {
    using Six = std::array<const char*, 6>;
    struct Row {
        const char* name;
        std::function<void(QWidget& window, QWindow* surface)> leave;
        Six six;
    };
    const Six markUp25 = {"150,00", "187,50", "37,50", "25,00", "20,00", "80,00"};
    const Row rows[] = {
        {"click_on_mark_up",
         [](QWidget& window, QWindow* surface) {
             QTest::mouseClick(surface, Qt::LeftButton, {},
                               Centre(Find<QWidget>(window, "?GP_Markup")));
         },
         markUp25},
        {"tab_to_mark_up",
         [](QWidget&, QWindow* surface) { QTest::keyClick(surface, Qt::Key_Tab); }, markUp25},
        {"shift_tab_to_profit",
         [](QWidget&, QWindow* surface) {
             QTest::keyClick(surface, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         {"150,00", "175,00", "25,00", "16,67", "14,29", "85,71"}},
    };
    const LocaleForTheTest locale("de_DE");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AlertCapture alerts;
        const std::uint8_t response = RunMainWith([&](QWidget& window) {
            QWindow* surface = window.windowHandle();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(surface, Bound));
            Type(surface, "150");
            QTest::mouseClick(surface, Qt::LeftButton, {},
                              Centre(Find<QWidget>(window, "?SellingPrice")));
            Type(surface, "1,234");
            row.leave(window, surface);
            Type(surface, "25");
            QTest::mouseClick(surface, Qt::LeftButton, {},
                              Centre(Find<QWidget>(window, "?Button3")));
            const char* const fields[] = {"?CostPrice", "?SellingPrice", "?ProfitLM",
                                          "?GP_Markup", "?GP_Margin",    "?CostPricePercent"};
            for (std::size_t i = 0; i < row.six.size(); ++i) {
                EXPECT_EQ(Find<QLineEdit>(window, fields[i])->text().toStdString(), row.six[i])
                    << fields[i];
            }
            QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(Find<QWidget>(window, "?Close")));
        });
        EXPECT_EQ(response, 1);
        EXPECT_EQ(alerts.Beeps().size(), 1u) << "the refusal, and nothing after it";
    }
}

TEST_F(Wayland, WithOnlyWaylandDisplaySetTheProgramOpensAndSigtermSaves) {
    const ScratchDirectory scratch;
    { std::ofstream("Zentavo.INI") << "[__Dont_Touch_Me__]\nSectors=0\n"; }
    std::vector<std::string> env;
    for (const char* name : {"PATH", "HOME", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name)) {
            env.push_back(std::string(name) + "=" + value);
        }
    }
    if (const char* leaks = std::getenv("LSAN_OPTIONS")) {
        // Qt's Wayland platform is unloaded before the leak check: only the slow unwinder
        // names it in the stacks, so that its suppressions apply.
        env.push_back(std::string("LSAN_OPTIONS=") + leaks + ":fast_unwind_on_malloc=0");
    }
    const pid_t pid = Spawn({ZENTAVO_BINARY}, env, {}, "stdout.txt", "stderr.txt");
    ASSERT_GT(pid, 0);
    // The ending signals are taken over once the toolkit has started, before the window opens.
    const auto catchesTerm = [pid] {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) == 0) {
                return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
            }
        }
        return false;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!catchesTerm() && std::chrono::steady_clock::now() < end &&
           waitpid(pid, nullptr, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(catchesTerm()) << ReadFile("stderr.txt");
    // Let the window map and the frame reach its event loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(ReadFile("/proc/" + std::to_string(pid) + "/maps").find("libcanberra"),
              std::string::npos)
        << "the sound library was loaded before the bell first rang";
    std::remove("Zentavo.INI");
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile("stderr.txt");
    EXPECT_EQ(ReadFile("Zentavo.INI"), "[__Dont_Touch_Me__]\nSectors=0\n");
}

} // namespace
