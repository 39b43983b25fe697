#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    const char* name;
    std::vector<const char*> arguments; // after the program's own name
    std::optional<int> status;          // empty: the window runs
    std::string out;
    std::string err;
};

const std::string Usage = "Usage: zentavo [--help | --version]\n"
                          "Works out prices, profit, mark-up and margin from two linked figures.\n"
                          "\n"
                          "  --help     show this help and exit\n"
                          "  --version  show the version and exit\n";

const Row Rows[] = {
    {"NoArgumentRunsTheWindow", {}, std::nullopt, "", ""},
    {"HelpPrintsTheUsage", {"--help"}, 0, Usage, ""},
    {"VersionPrintsNameAndVersion", {"--version"}, 0, "Zentavo 9.8.7\n", ""},
    {"UnknownOption",
     {"--verbose"},
     2,
     "",
     "zentavo: unknown argument '--verbose' (try 'zentavo --help')\n"},
    {"ShortHelpIsNotKnown",
     {"-h"},
     2,
     "",
     "zentavo: unknown argument '-h' (try 'zentavo --help')\n"},
    {"PlainWord",
     {"prices.txt"},
     2,
     "",
     "zentavo: unknown argument 'prices.txt' (try 'zentavo --help')\n"},
    {"EmptyArgument", {""}, 2, "", "zentavo: unknown argument '' (try 'zentavo --help')\n"},
    {"OptionWithAValue",
     {"--version=2"},
     2,
     "",
     "zentavo: unknown argument '--version=2' (try 'zentavo --help')\n"},
    // The toolkit's own options are not passed on, so they cannot change the window.
    {"ToolkitOption",
     {"-platform"},
     2,
     "",
     "zentavo: unknown argument '-platform' (try 'zentavo --help')\n"},
    {"ToolkitOptionWithValue",
     {"-style", "fusion"},
     2,
     "",
     "zentavo: too many arguments (try 'zentavo --help')\n"},
    {"HelpAndVersion",
     {"--help", "--version"},
     2,
     "",
     "zentavo: too many arguments (try 'zentavo --help')\n"},
    {"VersionTwice",
     {"--version", "--version"},
     2,
     "",
     "zentavo: too many arguments (try 'zentavo --help')\n"},
};

TEST(CommandLineTest, EachArgumentListGetsItsAnswer) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.name);
        std::vector<const char*> argv = {"zentavo"};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        argv.push_back(nullptr);
        std::ostringstream out;
        std::ostringstream err;
        const std::optional<int> status =
            ReadCommandLine(static_cast<int>(argv.size() - 1), argv.data(), "9.8.7", out, err);
        EXPECT_EQ(status, row.status);
        EXPECT_EQ(out.str(), row.out);
        EXPECT_EQ(err.str(), row.err);
    }
}

// Some launchers start a program with no arguments at all, not even its own name.
TEST(CommandLineTest, AnEmptyArgumentVectorRunsTheWindow) {
    const char* argv[] = {nullptr};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ReadCommandLine(0, argv, "9.8.7", out, err), std::nullopt);
    EXPECT_EQ(out.str() + err.str(), "");
}

} // namespace
