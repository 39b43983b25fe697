// main() of the Wayland tests: starts a private headless weston in a runtime directory of
// its own, points Qt at it through its real Wayland platform, runs the tests and stops the
// compositor. Without weston or Qt's Wayland platform the tests are skipped by the fixture.
#include "tests/e2e/Compositor.h"

#include "platform/toolkit/ApplicationSetUp.h"
#include "ui/Zentavo003Window.h"

#include <gtest/gtest.h>

#include <QApplication>

// Qt's Wayland platform is unloaded before the leak check: only the slow unwinder names it in
// the stacks, so that its suppressions apply. Read only by the sanitizers' runtime.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
    return "fast_unwind_on_malloc=0";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    Compositor compositor;
    if (compositor.Start()) {
        qputenv("XDG_RUNTIME_DIR", compositor.RuntimeDirectory().c_str());
        qputenv("WAYLAND_DISPLAY", compositor.Socket().c_str());
        qputenv("QT_QPA_PLATFORM", "wayland");
        qunsetenv("DISPLAY");
        // A headless weston has no seat, and Qt's own Wayland text input then fails on the
        // first key the test sends; the compose input method needs no seat.
        qputenv("QT_IM_MODULE", "compose");
        QApplication app(argc, argv);
        toolkit::SetUpApplication(ZENTAVO003_RSC.font);
        return RUN_ALL_TESTS();
    }
    Compositor::MarkMissing();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    toolkit::SetUpApplication(ZENTAVO003_RSC.font);
    return RUN_ALL_TESTS();
}
