#include "tests/e2e/Compositor.h"
#include "tests/e2e/Spawn.h"
#include "tests/support/AlertCapture.h"
#include "tests/support/LocaleForTheTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/ui/MainRunner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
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
#include <string>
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

// The window as the program draws it, for a person to look at, when asked for: the
// compositor is headless and takes no screenshots from outside.
void PictureIfAsked(QWidget& window, const std::string& name) {
    const QString folder = qEnvironmentVariable("ZENTAVO_E2E_PICTURES");
    if (!folder.isEmpty()) {
        window.grab().save(folder + QLatin1Char('/') + QString::fromStdString(name) +
                           QStringLiteral(".png"));
    }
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

using Six = std::array<const char*, 6>;

Six SixShown(QWidget& window) {
    const char* const fields[] = {"?CostPrice", "?SellingPrice", "?ProfitLM",
                                  "?GP_Markup", "?GP_Margin",    "?CostPricePercent"};
    Six six{};
    static std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < six.size(); ++i) {
        texts[i] = Find<QLineEdit>(window, fields[i])->text().toStdString();
        six[i] = texts[i].c_str();
    }
    return six;
}

void ExpectSix(QWidget& window, const Six& expected) {
    const Six shown = SixShown(window);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_STREQ(shown[i], expected[i]) << "field " << i;
    }
}

// In de_DE, Cost Price 150, then 1,234 into Selling Price (refused: it reads two ways), left
// by a route, then a button pressed: Calculate works nothing out and goes back to the refused
// text, which typing then replaces; Clear and Close act at their first press.
TEST_F(Wayland, APressAfterARefusalIsAnsweredAtOnce) {
    struct Leaving {
        const char* name;
        std::function<void(QWidget& window, QWindow* surface)> refuse;
    };
    const Leaving leavings[] = {
        {"typed_then_the_press_itself",
         [](QWidget& window, QWindow* surface) {
             QTest::mouseClick(surface, Qt::LeftButton, {},
                               Centre(Find<QWidget>(window, "?SellingPrice")));
             Type(surface, "1,234");
         }},
        {"typed_then_tab",
         [](QWidget& window, QWindow* surface) {
             QTest::mouseClick(surface, Qt::LeftButton, {},
                               Centre(Find<QWidget>(window, "?SellingPrice")));
             Type(surface, "1,234");
             QTest::keyClick(surface, Qt::Key_Tab);
         }},
        {"dropped_from_elsewhere",
         [](QWidget& window, QWindow*) {
             // Text the mouse brings is the field's whole value; the compositor's clipboard
             // answers no client without a seat's serial, a drop needs none.
             QMimeData data;
             data.setText(QStringLiteral("1,234"));
             QWidget* field = Find<QWidget>(window, "?SellingPrice");
             const QPointF at(field->rect().center());
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(field, &enter);
             QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(field, &dropped);
             EXPECT_EQ(Find<QLineEdit>(window, "?SellingPrice")->text(), QStringLiteral("1,234"));
         }},
    };
    struct Press {
        const char* name;
        const char* button;
        Six six;
        std::size_t beeps;
    };
    const Six refusal = {"150,00", "1,234", "0,00", "0,00", "0,00", "0,00"};
    const Press presses[] = {
        {"calculate", "?Button3", refusal, 2},
        {"clear", "?Button2", {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}, 1},
        {"close", "?Close", refusal, 1},
    };
    const LocaleForTheTest locale("de_DE");
    for (const Leaving& leaving : leavings) {
        for (const Press& press : presses) {
            SCOPED_TRACE(std::string(leaving.name) + " " + press.name);
            AlertCapture alerts;
            const std::uint8_t response = RunMainWith([&](QWidget& window) {
                QWindow* surface = window.windowHandle();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(surface, Bound));
                Type(surface, "150");
                leaving.refuse(window, surface);
                PictureIfAsked(window, std::string(leaving.name) + "_refused");
                QTest::mouseClick(surface, Qt::LeftButton, {},
                                  Centre(Find<QWidget>(window, press.button)));
                PictureIfAsked(window, std::string(leaving.name) + "_" + press.name);
                if (std::string(press.button) == "?Close") {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, Bound))
                        << "Close at its first press";
                    ExpectSix(window, press.six);
                    return;
                }
                ExpectSix(window, press.six);
                if (std::string(press.button) == "?Button3") {
                    auto* selling = Find<QLineEdit>(window, "?SellingPrice");
                    EXPECT_TRUE(selling->hasFocus());
                    EXPECT_EQ(selling->selectedText(), QStringLiteral("1,234"));
                    Type(surface, "200");
                    QTest::mouseClick(surface, Qt::LeftButton, {},
                                      Centre(Find<QWidget>(window, "?Button3")));
                    ExpectSix(window, {"150,00", "200,00", "50,00", "33,33", "25,00", "75,00"});
                }
                QTest::mouseClick(surface, Qt::LeftButton, {},
                                  Centre(Find<QWidget>(window, "?Close")));
            });
            EXPECT_EQ(response, 1);
            EXPECT_EQ(alerts.Beeps().size(), press.beeps);
        }
    }
}

// The keypad's decimal key as Qt's Wayland platform reports it: the key and the keysym of
// KP_Decimal, with the text of the layout ("." on a US layout), and no keypad modifier. In
// de_DE it types the locale's comma: 1, the key, 500 shows 1,500, never 1.500 (which German
// reads as 1500), and with the last 0 taken back it is 1,50.
TEST_F(Wayland, TheKeypadDecimalKeyTypesTheLocalesMarkWithoutTheKeypadModifier) {
    const LocaleForTheTest locale("de_DE");
    AlertCapture alerts;
    const std::uint8_t response = RunMainWith([&](QWidget& window) {
        QWindow* surface = window.windowHandle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(surface, Bound));
        QTest::mouseClick(surface, Qt::LeftButton, {},
                          Centre(Find<QWidget>(window, "?SellingPrice")));
        Type(surface, "1");
        constexpr quint32 KeypadDecimalScanCode = 91; // evdev KEY_KPDOT + 8
        constexpr quint32 KeypadDecimalSym = 0xffae;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Period, Qt::NoModifier, KeypadDecimalScanCode,
                          KeypadDecimalSym, 0, QStringLiteral("."));
            QCoreApplication::sendEvent(surface, &key);
        }
        Type(surface, "500");
        EXPECT_EQ(Find<QLineEdit>(window, "?SellingPrice")->text(), QStringLiteral("1,500"));
        QTest::keyClick(surface, Qt::Key_Backspace);
        EXPECT_EQ(Find<QLineEdit>(window, "?SellingPrice")->text(), QStringLiteral("1,50"));
        QTest::keyClick(surface, Qt::Key_Tab);
        EXPECT_EQ(Find<QLineEdit>(window, "?SellingPrice")->text(), QStringLiteral("1,50"));
        QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(Find<QWidget>(window, "?Close")));
    });
    EXPECT_EQ(response, 1);
    EXPECT_TRUE(alerts.Beeps().empty());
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
