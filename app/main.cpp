#include "app/CommandLine.h"
#include "app/Display.h"
#include "app/Identity.h"
#include "app/ShutdownSignals.h"
#include "app/Zentavo.h"
#include "platform/toolkit/ApplicationSetUp.h"
#include "platform/toolkit/Pictures.h"
#include "ui/Zentavo003.h"

#include <QApplication>

#include <iostream>
#include <optional>

namespace {

// The window procedure of a run whose window cannot open: it returns at once.
void NoWindow() {}

} // namespace

// The toolkit's own start: Qt needs its application object before any window exists. The
// program reads its few options itself, before that, so Qt is shown none of the command line.
int main(int argc, char* argv[]) {
    // First of all, so that no signal of the start-up finds the default action.
    ShutdownSignals shutdownSignals;
    if (const std::optional<int> status =
            ReadCommandLine(argc, argv, ZENTAVO_VERSION, std::cout, std::cerr)) {
        return *status;
    }
    if (const auto problem = DisplayProblem()) {
        std::cerr << "zentavo: " << *problem << '\n';
        // Choice: the frame runs as on any run whose window cannot open, so the settings
        // file is read and written back as always; only the status tells of the failure.
        RunZentavo(&NoWindow);
        return 1;
    }
    static char name[] = "zentavo";
    char* toolkitArgv[] = {argc > 0 ? argv[0] : name, nullptr};
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, toolkitArgv);
    toolkit::SetUpApplication();
    QApplication::setApplicationName(QStringLiteral("Zentavo"));
    QApplication::setWindowIcon(toolkit::LoadIcon("greenpepper.ico"));
    // Lets the desktop match the window with its installed launcher and icon.
    QApplication::setDesktopFileName(QStringLiteral(ZENTAVO_APP_ID));
    shutdownSignals.Listen();
    const int status = RunZentavo(&Main);
    shutdownSignals.StopListening();
    return status;
}
