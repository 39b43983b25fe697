/*
 * Calls ReadCommandLine in this process with hand-made argument lists and string streams in place
 * of the standard ones, so no window, calculation or file is needed. The first table checks the
 * immediate answers: the status, the texts printed and the arguments passed on to Qt. The second
 * covers command lines that ask for a calculation or a list; there the status is empty too, and
 * Described flattens the returned Calculation into one line to compare. The last test checks
 * Finished, which turns a failed output stream into an exit status.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One command line and its immediate answer. `out` and `err` are compared whole, except that `out`
// may be the marker Usage, which selects a looser check.
struct Row {
    const char* name;
    std::vector<const char*> arguments; // after the program's own name
    std::optional<int> status;          // empty: the window runs
    std::string out;
    std::string err;
    std::vector<std::string> toolkit = {}; // what Qt is shown
};

// The usage starts as GNU programs start theirs, names every option the program takes and
// ends with where to report bugs.
const char* const EveryOption[] = {"-h, --help",
                                   "-V, --version",
                                   "--cost=N",
                                   "--price=N",
                                   "--profit=N",
                                   "--markup=P",
                                   "--margin=P",
                                   "-t, --terse",
                                   "--format=FORMAT",
                                   "--locale=NAME",
                                   "--round=RULE",
                                   "--csv=FILE",
                                   "-o, --output=FILE",
                                   "--column=ROLE=HEADER",
                                   "-d, --delimiter=C",
                                   "--keep-going",
                                   "--verbose",
                                   "-platform",
                                   "-style",
                                   "Exit status:"};
const std::string UsageStart = "Usage: zentavo [OPTION]...\n";
// Repeats the address in TestAbout, which shows that the usage takes it from the About it is
// given; the two must be changed together.
const std::string UsageEnd = "\nReport bugs at <https://bugs.example.org/zentavo/>.\n";
// A marker for the `out` of a row, not a text the program prints. The test compares against it to
// choose the check of the usage's start, end and options, so that the wording between them can
// change freely.
const std::string Usage = "(usage)";

// The number in the first line is the one in TestAbout; the other lines must match to the letter.
const std::string Version = "Zentavo 9.8.7\n"
                            "Copyright (C) 2026 The Zentavo developers\n"
                            "License: MIT <https://opensource.org/licenses/MIT>\n";
const About TestAbout = {"9.8.7", "https://bugs.example.org/zentavo/"};

// The full line for a refused command line. Refused("unknown argument '-'") gives "zentavo:
// unknown argument '-' (try 'zentavo --help')" and a line end. The rows of status 2 use it, so a
// change to the common frame is made here once.
std::string Refused(const std::string& problem) {
    return "zentavo: " + problem + " (try 'zentavo --help')\n";
}

// The rows fix who wins. A faulty option beats --help, and --help beats a wrong number of values:
// "--cost=5 --help" prints the usage although one value alone is refused. Abbreviations must fit
// one option: "--vers" fits --version, "--ver" fits --verbose as well and is ambiguous, "--verx"
// fits none. A Qt option that needs a value takes the next argument whatever it looks like, so
// "-qwindowtitle --help" opens the window. The strings above must stay ahead of this table, which
// copies them at start-up.
const Row Rows[] = {
    {"NoArgumentRunsTheWindow", {}, std::nullopt, "", ""},
    {"HelpPrintsTheUsage", {"--help"}, 0, Usage, ""},
    {"ShortHelp", {"-h"}, 0, Usage, ""},
    {"VersionPrintsNameAndVersion", {"--version"}, 0, Version, ""},
    {"ShortVersion", {"-V"}, 0, Version, ""},
    {"FirstOfOursDecides", {"-V", "--help"}, 0, Version, ""},
    {"VersionTwice", {"--version", "--version"}, 0, Version, ""},
    {"HelpBesideAQtOption", {"-style", "fusion", "-h"}, 0, Usage, "", {"-style", "fusion"}},
    {"UnknownOptionIsNamed", {"--verx"}, 2, "", Refused("unknown option '--verx'")},
    {"UnknownAfterAKnownOne", {"--version", "--verx"}, 2, "", Refused("unknown option '--verx'")},
    {"AbbreviatedVersion", {"--vers"}, 0, Version, ""},
    {"AbbreviatedHelp", {"--he"}, 0, Usage, ""},
    {"AmbiguousAbbreviation",
     {"--ver"},
     2,
     "",
     Refused("option '--ver' is ambiguous; possibilities: '--version' '--verbose'")},
    {"HelpWinsOverACalculation", {"--cost=5", "--help"}, 0, Usage, ""},
    {"BadCommandLineWinsOverHelp",
     {"--help", "--cost"},
     2,
     "",
     Refused("option '--cost' needs a value")},
    {"BundledShortOptions", {"-tV"}, 0, Version, ""},
    {"DoubleDashEndsTheOptions", {"--"}, std::nullopt, "", ""},
    {"NothingAfterTheDoubleDash", {"--", "--help"}, 2, "", Refused("unknown argument '--help'")},
    {"OneValueIsTooFew",
     {"--cost=5"},
     2,
     "",
     Refused("give exactly two of --cost, --price, --profit, --markup and --margin (1 given)")},
    {"ThreeValuesAreTooMany",
     {"--cost=5", "--price=6", "--margin=7"},
     2,
     "",
     Refused("give exactly two of --cost, --price, --profit, --markup and --margin (3 given)")},
    {"NoValueButAFormat",
     {"-t"},
     2,
     "",
     Refused("give exactly two of --cost, --price, --profit, --markup and --margin (0 given)")},
    {"AValueTwice", {"--cost=5", "--cost=6"}, 2, "", Refused("option '--cost' given twice")},
    {"AValueMissingAtTheEnd",
     {"--price=5", "--cost"},
     2,
     "",
     Refused("option '--cost' needs a value")},
    {"ShortValueMissing", {"--csv=a", "-o"}, 2, "", Refused("option '-o' needs a value")},
    {"AFlagTakesNoValue", {"--terse=yes"}, 2, "", Refused("option '--terse' takes no value")},
    {"UnknownFormat",
     {"--cost=1", "--price=2", "--format=xml"},
     2,
     "",
     Refused("--format is lines, terse or csv: not 'xml'")},
    {"ListOptionWithoutAList",
     {"--cost=1", "--price=2", "-o", "out.csv"},
     2,
     "",
     Refused("option '--output' goes with --csv")},
    {"TerseDoesNotGoWithAList",
     {"--csv=a", "-t"},
     2,
     "",
     Refused("option '--terse' does not go with --csv")},
    {"ColumnNeedsARole",
     {"--csv=a", "--column=EK"},
     2,
     "",
     Refused("--column takes ROLE=HEADER, ROLE one of cost, price, profit, markup, margin, "
             "cost_pct: not 'EK'")},
    {"ColumnOfNoRole",
     {"--csv=a", "--column=tax=MwSt"},
     2,
     "",
     Refused("--column takes ROLE=HEADER, ROLE one of cost, price, profit, markup, margin, "
             "cost_pct: not 'tax=MwSt'")},
    {"DelimiterIsOneCharacter",
     {"--csv=a", "-d", ";;"},
     2,
     "",
     Refused("--delimiter is one character other than a quote or a line end: not ';;'")},
    {"DelimiterIsNoQuote",
     {"--csv=a", "-d\""},
     2,
     "",
     Refused("--delimiter is one character other than a quote or a line end: not '\"'")},
    {"AnOperandBesideACalculation",
     {"--cost=1", "--price=2", "list.csv"},
     2,
     "",
     Refused("unknown argument 'list.csv'")},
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
    {"OptionWithAValue", {"--version=2"}, 2, "", Refused("option '--version' takes no value")},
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
        // Built as main receives it: the program's name first and a null pointer last. The null is
        // not counted, hence the size less one in the call, so "--help" alone gives an argument
        // count of 2.
        std::vector<const char*> argv = {"zentavo"};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        argv.push_back(nullptr);
        // Fresh streams for each row, since text left from an earlier row would spoil the exact
        // comparison.
        std::ostringstream out;
        std::ostringstream err;
        const CommandLine line =
            ReadCommandLine(static_cast<int>(argv.size() - 1), argv.data(), TestAbout, out, err);
        EXPECT_EQ(line.status, row.status);
        if (row.out == Usage) {
            const std::string usage = out.str();
            EXPECT_EQ(usage.substr(0, UsageStart.size()), UsageStart);
            EXPECT_TRUE(usage.ends_with(UsageEnd)) << usage;
            // Each option is looked for by itself, in no particular order, and the failure message
            // names the one not found.
            for (const char* option : EveryOption) {
                EXPECT_NE(usage.find(option), std::string::npos) << option;
            }
        } else {
            EXPECT_EQ(out.str(), row.out);
        }
        // Checked for accepted command lines too, where it must be empty: an answer that succeeds
        // may not grumble on standard error.
        EXPECT_EQ(err.str(), row.err);
        // Qt's arguments matter only when the command line is accepted. That includes status 0:
        // "-style fusion -h" prints the usage and must still hand on "-style" and "fusion". Our
        // own options and the program's name are not among them.
        if (!row.status || *row.status == 0) {
            EXPECT_EQ(line.toolkitArguments, row.toolkit);
        }
    }
}

// Some launchers start a program with no arguments at all, not even its own name.
TEST(CommandLineTest, AnEmptyArgumentVectorRunsTheWindow) {
    // With a count of 0 even the first entry is the closing null, so the reader must not take it
    // for the program's name.
    const char* argv[] = {nullptr};
    std::ostringstream out;
    std::ostringstream err;
    const CommandLine line = ReadCommandLine(0, argv, TestAbout, out, err);
    EXPECT_EQ(line.status, std::nullopt);
    EXPECT_TRUE(line.toolkitArguments.empty());
    // Joining the two texts checks in one step that both are empty, and a failure shows whatever
    // was printed.
    EXPECT_EQ(out.str() + err.str(), "");
}

// What the options of a calculation or a list ask for, in one line.
std::string Described(const Calculation& c) {
    std::string text;
    // The values come out in the order of AllRoles, not in that of the command line. The index is
    // tested first because a role at or beyond InputCount is not an input, and `values` must not
    // be read at its place.
    for (const pricelist::Role role : pricelist::AllRoles) {
        if (pricelist::IndexOf(role) < pricelist::InputCount &&
            c.values[pricelist::IndexOf(role)]) {
            // Shown whenever a value was given, whatever its text: "--cost=0" appears as "cost=0",
            // while an option left out adds nothing. The space at the end parts it from the next
            // value or from the format, which follows in any case.
            text += std::string(pricelist::NameOf(role)) + "=" +
                    *c.values[pricelist::IndexOf(role)] + " ";
        }
    }
    // Indexed by the number behind the format, so the order here must be that of its enumerators.
    // A list that names no format shows "lines", as in "lines csv=-".
    const char* formats[] = {"lines", "terse", "csv"};
    text += formats[static_cast<int>(c.format)];
    text += c.locale ? " locale=" + *c.locale : "";
    text += c.round ? " round=" + *c.round : "";
    text += c.csv ? " csv=" + *c.csv : "";
    text += c.output ? " output=" + *c.output : "";
    // The role is written by its own name, not as it was typed: "--column=Cost=EK" becomes
    // "column=cost=EK".
    for (const auto& [role, header] : c.columns) {
        text += " column=" + std::string(pricelist::NameOf(role)) + "=" + header;
    }
    // Shows the character that was understood: a backslash and a t typed after -d appear here as
    // one real tab.
    text += c.delimiter ? std::string(" delimiter=") + *c.delimiter : "";
    text += c.keepGoing ? " keep-going" : "";
    text += c.verbose ? " verbose" : "";
    return text;
}

TEST(CommandLineTest, CalculationOptionsAskForNoWindow) {
    // Has no status or output, since each row must leave the status empty and print nothing.
    struct CalculationRow {
        const char* name;
        std::vector<const char*> arguments;
        const char* described;
    };
    // A value standing apart may begin with a dash: in "--cost -5" the -5 is the cost, and in
    // "--csv -" the dash is the file, though a dash by itself is refused as an argument. A
    // calculation needs exactly two values, but a list is accepted with none or with the single
    // --margin=40. A short option may have its value joined to it, as in "-oout.csv" and "-d;".
    const CalculationRow rows[] = {
        {"JoinedValues", {"--cost=50", "--margin=43"}, "cost=50 margin=43 lines"},
        {"ValuesApart", {"--cost", "50", "--margin", "43"}, "cost=50 margin=43 lines"},
        {"ANegativeValueApart", {"--cost", "-5", "--price", "-10"}, "cost=-5 price=-10 lines"},
        {"AGivenZeroIsGiven", {"--cost=0", "--price=0"}, "cost=0 price=0 lines"},
        {"AbbreviatedValues", {"--cos=1", "--pri=2"}, "cost=1 price=2 lines"},
        {"Terse", {"-t", "--price=1", "--profit=2"}, "price=1 profit=2 terse"},
        {"CsvFormat", {"--format=csv", "--cost=1", "--markup=2"}, "cost=1 markup=2 csv"},
        {"LocaleAndRound",
         {"--cost=1", "--markup=2", "--locale=de_DE", "--round", ".99:down"},
         "cost=1 markup=2 lines locale=de_DE round=.99:down"},
        {"QtOptionsBesideACalculation",
         {"-style", "fusion", "--cost=1", "--price=2"},
         "cost=1 price=2 lines"},
        {"AList", {"--csv", "-"}, "lines csv=-"},
        {"AListWithEverything",
         {"--csv=in.csv", "-o", "out.csv", "--column=Cost=EK", "--column=price=VK", "-d;",
          "--keep-going", "--verbose", "--margin=40"},
         "margin=40 lines csv=in.csv output=out.csv column=cost=EK column=price=VK delimiter=; "
         "keep-going verbose"},
        {"TabDelimiter", {"--csv=a", "-d", "\\t"}, "lines csv=a delimiter=\t"},
        {"ShortOptionsJoined", {"--csv=a", "-oout.csv"}, "lines csv=a output=out.csv"},
    };
    for (const CalculationRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<const char*> argv = {"zentavo"};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        argv.push_back(nullptr);
        std::ostringstream out;
        std::ostringstream err;
        const CommandLine line =
            ReadCommandLine(static_cast<int>(argv.size() - 1), argv.data(), TestAbout, out, err);
        // Prints the refusal when a row is unexpectedly turned down, which tells at once which
        // option was at fault.
        EXPECT_EQ(line.status, std::nullopt) << err.str();
        // An ASSERT because the next check dereferences the calculation; a row without one ends
        // the test here, and the rows after it are not tried.
        ASSERT_TRUE(line.calculation);
        EXPECT_EQ(Described(*line.calculation), row.described);
        EXPECT_EQ(out.str() + err.str(), "");
    }
}

// A full disk or a closed pipe is a failure, said on standard error.
TEST(CommandLineTest, AFailedWriteIsReportedAndGivesOne) {
    std::ostringstream out;
    // Puts the stream into the state a failed write leaves it in, so no full disk is needed.
    // Finished must then give 1 in place of the 0 handed to it.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(Finished(out, err, 0), 1);
    // Finding the text at position 0 means that the message starts with it. The rest is left open,
    // since the cause named after it depends on the system's last error, which this test does not
    // set.
    EXPECT_EQ(err.str().rfind("zentavo: write error", 0), 0u) << err.str();
    std::ostringstream fine;
    // A stream in order leaves the status as it was, so the 2 of a bad command line is not turned
    // into 0 or 1.
    EXPECT_EQ(Finished(fine, err, 2), 2);
}

} // namespace
