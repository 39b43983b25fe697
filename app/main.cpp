#include "app/Calculate.h"
#include "app/CommandLine.h"
#include "app/Display.h"
#include "app/Identity.h"
#include "app/ShutdownSignals.h"
#include "frame/Zentavo.h"
#include "platform/toolkit/ApplicationSetUp.h"
#include "platform/toolkit/Pictures.h"
#include "ui/Zentavo003.h"
#include "ui/Zentavo003Window.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The window procedure of a run whose window cannot open: it returns at once.
void NoWindow() {}

} // namespace

// The toolkit's own start: Qt needs its application object before any window exists. The
// program reads the command line itself, before that, and shows Qt only Qt's own options.
int main(int argc, char* argv[]) {
    // First of all, so that no signal of the start-up finds the default action.
    std::optional<ShutdownSignals> shutdownSignals(std::in_place);
    const CommandLine line = ReadCommandLine(argc, argv, {ZENTAVO_VERSION, ZENTAVO_BUGTRACKER_URL},
                                             std::cout, std::cerr);
    if (line.status) {
        return Finished(std::cout, std::cerr, *line.status);
    }
    if (line.calculation) {
        // No window, no toolkit: the ending signals end it as they end any command, and the
        // figures go out through the streams' own buffers, not C's.
        shutdownSignals.reset();
        std::ios::sync_with_stdio(false);
        return RunCalculation(*line.calculation, std::cout, std::cerr);
    }
    PlatformStart platformStart([](const std::string& problem) {
        std::cerr << "zentavo: " << problem << std::endl;
        // Choice: the frame runs as on any run whose window cannot open, so the settings
        // file is read and written back as always; only the status tells of the failure.
        // The toolkit is half started, so nothing of it may run at exit.
        RunZentavo(&NoWindow);
        std::cout.flush();
        std::_Exit(1);
    });
    static char name[] = "zentavo";
    std::vector<std::string> toolkitArguments = line.toolkitArguments;
    std::vector<char*> toolkitArgv = {argc > 0 ? argv[0] : name};
    for (std::string& argument : toolkitArguments) {
        toolkitArgv.push_back(argument.data());
    }
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArgv.size()) - 1;
    QApplication application(toolkitArgc, toolkitArgv.data());
    platformStart.Started();
    // Qt takes its options out of the list; one it left is one it does not know after all.
    if (toolkitArgc > 1) {
        return RefuseArgument(std::cerr, toolkitArgv[1]);
    }
    toolkit::SetUpApplication(ZENTAVO003_RSC.font);
    QApplication::setApplicationName(QStringLiteral("Zentavo"));
    QApplication::setWindowIcon(toolkit::LoadIcon(ZENTAVO003_RSC.icon));
    // Lets the desktop match the window with its installed launcher and icon.
    QApplication::setDesktopFileName(QStringLiteral(ZENTAVO_APP_ID));
    shutdownSignals->Listen();
    const int status = RunZentavo(&Main);
    shutdownSignals->StopListening();
    return status;
}
