// main() of the end-to-end tests: starts a private Xvfb server, points Qt at it through the
// real X11 platform (never the offscreen one), runs the tests and stops the server. Without
// Xvfb on the machine the tests are skipped by the fixture.
#include "tests/e2e/XServer.h"

#include "platform/toolkit/ApplicationSetUp.h"
#include "ui/Zentavo003Window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    XServer server;
    if (server.Start()) {
        qputenv("DISPLAY", server.Display().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        QApplication app(argc, argv);
        toolkit::SetUpApplication(ZENTAVO003_RSC.font);
        // As in every test: numbers the C way unless a test sets another locale.
        QLocale::setDefault(QLocale::c());
        return RUN_ALL_TESTS();
    }
    XServer::MarkMissing();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    toolkit::SetUpApplication(ZENTAVO003_RSC.font);
    QLocale::setDefault(QLocale::c());
    return RUN_ALL_TESTS();
}
