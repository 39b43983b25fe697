#include "tests/ui/MainRunner.h"

#include "tests/support/ScratchDirectory.h"

#include "frame/Zentavo.h"
#include "ui/Zentavo003.h"

#include <gtest/gtest.h>

#include <QAccessible>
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

// Runs the actions; a control they needed and did not find is the test's failure, not a crash.
void RunActions(const std::function<void(QWidget& window)>& actions, QWidget& window) {
    try {
        actions(window);
    } catch (const MissingControl& missing) {
        ADD_FAILURE() << missing.what();
        QCoreApplication::processEvents();
        if (CalculatorWindow() != nullptr) {
            window.close();
        }
    }
}

} // namespace

QWidget* FindLink(QWidget& window) {
    QWidget* link = nullptr;
    int links = 0;
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
        if (spoken != nullptr && spoken->role() == QAccessible::Link) {
            link = control;
            ++links;
        }
    }
    if (links != 1) {
        throw MissingControl("the window has " + std::to_string(links) +
                             " controls of role link, not one");
    }
    return link;
}

QWidget* FindLinkHotArea(QWidget& window) {
    const QWidget* link = FindLink(window);
    // The toolkit keeps its region class to itself; its name is what tells it apart.
    for (QWidget* area : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (area->inherits("toolkit::RegionControl") &&
            area->geometry().contains(link->geometry().center())) {
            return area;
        }
    }
    throw MissingControl("no hot area lies over the link " + link->objectName().toStdString());
}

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
        RunActions(actions, *window);
        QCoreApplication::processEvents();
        if (CalculatorWindow() != nullptr) {
            ADD_FAILURE() << "the actions left the window open; closing it";
            window->close();
        }
    });
    RunZentavo(&Main);
    return GlobalResponse;
}
