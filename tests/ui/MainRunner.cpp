#include "tests/ui/MainRunner.h"

#include "tests/support/ScratchDirectory.h"

#include "frame/Zentavo.h"
#include "ui/Zentavo003.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

namespace {

QWidget* CalculatorWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("Window") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

std::uint8_t RunMainWith(const std::function<void(QWidget& window)>& actions) {
    const ScratchDirectory directory;

    QTimer::singleShot(0, [&actions] {
        QWidget* window = CalculatorWindow();
        if (window == nullptr) {
            ADD_FAILURE() << "the calculator window did not open";
            return;
        }
        QApplication::setActiveWindow(window);
        window->activateWindow();
        // Generous waits: a loaded machine with a window manager can take seconds to map.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 20000));
        // A bare X server has no window manager to hand out the focus; the tests that rely
        // on it run headless, where activation always succeeds.
        const bool active = QTest::qWaitForWindowActive(window, 10000);
        if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
            EXPECT_TRUE(active);
        }
        QCoreApplication::processEvents(); // the window-opened event
        actions(*window);
        QCoreApplication::processEvents();
        if (CalculatorWindow() != nullptr) {
            ADD_FAILURE() << "the actions left the window open; closing it";
            window->close();
        }
    });
    RunZentavo(&Main);
    return GlobalResponse;
}
