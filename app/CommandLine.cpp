#include "app/CommandLine.h"

#include <ostream>
#include <string>

namespace {

constexpr std::string_view Usage = "Usage: zentavo [--help | --version]\n"
                                   "Works out prices, profit, mark-up and margin from two linked "
                                   "figures.\n"
                                   "\n"
                                   "  --help     show this help and exit\n"
                                   "  --version  show the version and exit\n";

constexpr int Success = 0;
// Choice: the usual status of a command-line mistake, apart from 1 for a failed run.
constexpr int UsageError = 2;

int Refuse(std::ostream& err, std::string_view problem) {
    err << "zentavo: " << problem << " (try 'zentavo --help')\n";
    return UsageError;
}

} // namespace

std::optional<int> ReadCommandLine(int argc, const char* const* argv, std::string_view version,
                                   std::ostream& out, std::ostream& err) {
    if (argc <= 1) {
        return std::nullopt;
    }
    if (argc > 2) {
        return Refuse(err, "too many arguments");
    }
    const std::string_view argument = argv[1];
    if (argument == "--help") {
        out << Usage;
        return Success;
    }
    if (argument == "--version") {
        out << "Zentavo " << version << '\n';
        return Success;
    }
    return Refuse(err, "unknown argument '" + std::string(argument) + "'");
}
