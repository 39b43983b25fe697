#include "tests/ui/MainRunner.h"
#include "tests/ui/WindowInput.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <cstdint>
#include <functional>

// The helpers every window test stands on: a control they cannot find fails the test with its
// name, and the run still ends with the window closed, never with a crash.
namespace {

struct MissingRow {
    const char* name;
    std::function<void(QWidget&)> look;
    const char* message;
};

TEST(MainRunner, AControlThatIsNotThereFailsTheTestWithItsName) {
    const MissingRow rows[] = {
        {"unknown name", [](QWidget& window) { Find<QWidget>(window, "?NoSuchControl"); },
         "the window has no control ?NoSuchControl"},
        {"another kind", [](QWidget& window) { Find<QLineEdit>(window, "?Button3"); },
         "the window has no control ?Button3 of kind QLineEdit"},
        {"clicked", [](QWidget& window) { Click(window, "?Button9"); },
         "the window has no control ?Button9"},
        {"typed into", [](QWidget& window) { TypeInto(window, "?Cost", QStringLiteral("1")); },
         "the window has no control ?Cost"},
    };
    for (const MissingRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::uint8_t response = 0;
        EXPECT_NONFATAL_FAILURE(response = RunMainWith(row.look), row.message);
        // Closed for the actions, as its close box closes it.
        EXPECT_EQ(response, 2);
    }
}

TEST(MainRunner, TheLinkAndItsHotAreaAreFoundByWhatTheyAre) {
    RunMainWith([](QWidget& window) {
        QWidget* link = FindLink(window);
        EXPECT_EQ(link, Find<QLabel>(window, "?String8"));
        QWidget* area = FindLinkHotArea(window);
        EXPECT_NE(area, link);
        EXPECT_EQ(area->geometry(), link->geometry());
        window.close();
    });
}

} // namespace
