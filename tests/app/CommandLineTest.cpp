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
    std::vector<std::string> toolkit = {}; // what Qt is shown
};

const std::string Usage =
    "Usage: zentavo [OPTION]...\n"
    "Works out prices, profit, mark-up and margin from two linked figures.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Qt's standard options (-platform, -display, -style, -reverse, -qwindowgeometry and the\n"
    "others) are accepted and passed to Qt.\n"
    "\n"
    "Report bugs at <https://bugs.example.org/zentavo/>.\n";
const std::string Version = "Zentavo 9.8.7\n"
                            "Copyright (C) 2026 The Zentavo developers\n"
                            "License: MIT <https://opensource.org/licenses/MIT>\n";
const About TestAbout = {"9.8.7", "https://bugs.example.org/zentavo/"};

std::string Refused(const std::string& problem) {
    return "zentavo: " + problem + " (try 'zentavo --help')\n";
}

const Row Rows[] = {
    {"NoArgumentRunsTheWindow", {}, std::nullopt, "", ""},
    {"HelpPrintsTheUsage", {"--help"}, 0, Usage, ""},
    {"ShortHelp", {"-h"}, 0, Usage, ""},
    {"VersionPrintsNameAndVersion", {"--version"}, 0, Version, ""},
    {"ShortVersion", {"-V"}, 0, Version, ""},
    {"FirstOfOursDecides", {"-V", "--help"}, 0, Version, ""},
    {"VersionTwice", {"--version", "--version"}, 0, Version, ""},
    {"HelpBesideAQtOption", {"-style", "fusion", "-h"}, 0, Usage, "", {"-style", "fusion"}},
    {"UnknownOptionIsNamed", {"--vers"}, 2, "", Refused("unknown option '--vers'")},
    {"UnknownAfterAKnownOne", {"--version", "--vers"}, 2, "", Refused("unknown option '--vers'")},
    {"UnknownAfterAQtOption",
     {"-reverse", "-x"},
     2,
     "",
     Refused("unknown option '-x'"),
     {"-reverse"}},
    {"LowerCaseVersionIsNotOurs", {"-v"}, 2, "", Refused("unknown option '-v'")},
    {"PlainWord", {"prices.txt"}, 2, "", Refused("unknown argument 'prices.txt'")},
    {"EmptyArgument", {""}, 2, "", Refused("unknown argument ''")},
    {"LoneDash", {"-"}, 2, "", Refused("unknown argument '-'")},
    {"OptionWithAValue", {"--version=2"}, 2, "", Refused("unknown option '--version=2'")},
    {"QtOptionsGoToQt",
     {"-platform", "offscreen", "-reverse", "-qwindowgeometry", "+10+20"},
     std::nullopt,
     "",
     "",
     {"-platform", "offscreen", "-reverse", "-qwindowgeometry", "+10+20"}},
    {"TwoDashesAsQtTakesThem",
     {"--platform", "xcb", "--display", ":71"},
     std::nullopt,
     "",
     "",
     {"--platform", "xcb", "--display", ":71"}},
    {"StyleJoinedOrApart",
     {"-style=fusion", "-style", "windows", "-stylesheet=a.qss"},
     std::nullopt,
     "",
     "",
     {"-style=fusion", "-style", "windows", "-stylesheet=a.qss"}},
    {"DebuggerOnlyJoined", {"-qmljsdebugger"}, 2, "", Refused("unknown option '-qmljsdebugger'")},
    {"ValueLessOptionTakesNoValue", {"-reverse=1"}, 2, "", Refused("unknown option '-reverse=1'")},
    {"PlatformJoinedIsNotQts", {"-platform=xcb"}, 2, "", Refused("unknown option '-platform=xcb'")},
    {"QtOptionWithoutItsValue", {"-display"}, 2, "", Refused("option '-display' needs a value")},
    {"AQtValueMayLookLikeAnOption",
     {"-qwindowtitle", "--help"},
     std::nullopt,
     "",
     "",
     {"-qwindowtitle", "--help"}},
    {"QtNameInsideAWord", {"-platformx"}, 2, "", Refused("unknown option '-platformx'")},
};

TEST(CommandLineTest, EachArgumentListGetsItsAnswer) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.name);
        std::vector<const char*> argv = {"zentavo"};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        argv.push_back(nullptr);
        std::ostringstream out;
        std::ostringstream err;
        const CommandLine line =
            ReadCommandLine(static_cast<int>(argv.size() - 1), argv.data(), TestAbout, out, err);
        EXPECT_EQ(line.status, row.status);
        EXPECT_EQ(out.str(), row.out);
        EXPECT_EQ(err.str(), row.err);
        if (!row.status || *row.status == 0) {
            EXPECT_EQ(line.toolkitArguments, row.toolkit);
        }
    }
}

// Some launchers start a program with no arguments at all, not even its own name.
TEST(CommandLineTest, AnEmptyArgumentVectorRunsTheWindow) {
    const char* argv[] = {nullptr};
    std::ostringstream out;
    std::ostringstream err;
    const CommandLine line = ReadCommandLine(0, argv, TestAbout, out, err);
    EXPECT_EQ(line.status, std::nullopt);
    EXPECT_TRUE(line.toolkitArguments.empty());
    EXPECT_EQ(out.str() + err.str(), "");
}

} // namespace
