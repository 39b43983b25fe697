// The main of every test executable that needs widgets: one QApplication for the run, set
// up as the program sets it up.
#include "platform/toolkit/ApplicationSetUp.h"
#include "tests/platform/toolkit/TestWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery) needs no display, and gets none.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The test window's font names the dialog face the program's definition names.
    toolkit::SetUpApplication(toolkit_test::TestWindow.font);
    // Numbers are read and shown the C way whatever the machine's locale; a test of another
    // locale sets its own.
    QLocale::setDefault(QLocale::c());
    return RUN_ALL_TESTS();
}
