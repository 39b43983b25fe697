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

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// The window procedure of a run whose window cannot open: it returns at once.
void NoWindow() {}

// Writes through C's stdio, as the frame's warnings do, so that lines on a shared standard
// error keep their order.
class StdioBuffer final : public std::streambuf {
public:
    explicit StdioBuffer(std::FILE* file) : file_(file) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        return static_cast<std::streamsize>(
            std::fwrite(text, 1, static_cast<std::size_t>(size), file_));
    }
    int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

private:
    std::FILE* file_;
};

// Standard output and error as streams, made on first use. The C++ standard streams are set
// up before main in every program that includes <iostream>, and that costs some 450 KB of
// resident memory (the classic locale with all its facets); a run that only opens the window
// writes nothing and so never pays for it.
std::ostream& StandardOutput() {
    static StdioBuffer buffer(stdout);
    static std::ostream stream(&buffer);
    return stream;
}

std::ostream& StandardError() {
    static StdioBuffer buffer(stderr);
    static std::ostream stream(&buffer);
    return stream;
}

} // namespace

// The toolkit's own start: Qt needs its application object before any window exists. The
// program reads the command line itself, before that, and shows Qt only Qt's own options.
int main(int argc, char* argv[]) {
    // First of all, so that no signal of the start-up finds the default action.
    std::optional<ShutdownSignals> shutdownSignals(std::in_place);
    // Without arguments there is nothing to read or to answer, and no stream to make.
    const CommandLine line =
        argc > 1 ? ReadCommandLine(argc, argv, {ZENTAVO_VERSION, ZENTAVO_BUGTRACKER_URL},
                                   StandardOutput(), StandardError())
                 : CommandLine{};
    if (line.status) {
        return Finished(StandardOutput(), StandardError(), *line.status);
    }
    if (line.calculation) {
        // No window, no toolkit: the ending signals end it as they end any command.
        shutdownSignals.reset();
        return RunCalculation(*line.calculation, StandardOutput(), StandardError());
    }
    PlatformStart platformStart([](const std::string& problem) {
        StandardError() << "zentavo: " << problem << std::endl;
        // Choice: the frame runs as on any run whose window cannot open, so the settings
        // file is read and written back as always; only the status tells of the failure.
        // The toolkit is half started, so nothing of it may run at exit.
        RunZentavo(&NoWindow);
        std::fflush(stdout);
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
        return RefuseArgument(StandardError(), toolkitArgv[1]);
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
