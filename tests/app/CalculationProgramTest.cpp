/*
 * Runs the built program as a child process and compares its exit status, standard output and
 * standard error with the exact text a terminal user should see. RunProgram starts the child with
 * a filtered environment, waits for its end and reads the output files back into a Ran. One test
 * feeds it the table of calculations; the other gives it a standard output that cannot be written.
 * The output files have fixed relative names, so the runs must follow one another, and each test
 * sets up its ScratchDirectory before the first of them.
 */
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SpawnProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// The real program asked for one calculation as a shop owner asks in a terminal: no display,
// no window system, a locale from the environment or the command line.
namespace {

struct Ran {
    int status = -1; // the exit status, -1 when it did not exit
    // Stays empty when the output went to another file or to a descriptor, so an empty text proves
    // something only for a run with the default `stdoutTo`.
    std::string out;
    std::string err;
};

// The whole file, byte for byte. A file that cannot be opened gives an empty string, the same as
// an empty file, so a comparison with "" does not tell the two apart.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program with `arguments` in the caller's environment without what picks a display
// or a locale, plus `extra`; its standard output goes to `stdoutTo` (a file name) or, when
// `stdoutFd` is not -1, to that descriptor.
Ran RunProgram(std::vector<std::string> arguments, const std::vector<std::string>& extra = {},
               const std::string& stdoutTo = "stdout.txt", int stdoutFd = -1) {
    // Entries ending in '=' name one variable, while "LC_" covers the whole family, LC_ALL,
    // LC_NUMERIC and LC_MESSAGES among them. "LANG=" does not match "LANGUAGE=", which therefore
    // has its own entry. Without this list the tester's own locale would decide how a row's
    // numbers are read and written.
    const std::vector<std::string_view> dropped = {
        "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "LANG=", "LC_", "LANGUAGE="};
    const pid_t pid = spawn_test::Spawn(ZENTAVO_PROGRAM, std::move(arguments),
                                        spawn_test::EnvironmentWithout(dropped, extra),
                                        {.out = stdoutTo, .outFd = stdoutFd});
    Ran ran;
    // With no process to wait for, the status stays at -1, which no row expects, so a program that
    // could not be started fails the test.
    if (pid != -1) {
        int status = 0;
        // Blocks until the child has ended; reading the files earlier could catch them half
        // written. A child ended by a signal has no exit status and gives -1.
        waitpid(pid, &status, 0);
        ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Only the default file is read back. Reading /dev/full would yield zero bytes without end,
    // and a descriptor has no file name to open.
    ran.out = stdoutFd >= 0 || stdoutTo != "stdout.txt" ? "" : ReadFile("stdout.txt");
    ran.err = ReadFile("stderr.txt");
    return ran;
}

// Must stay above Rows: both are built at start-up in the order they are written here, and Rows
// copies this string.
const std::string German = "LANG=de_DE.UTF-8";

// One calculation: `environment` is added to the filtered environment, and `out` and `err` are
// compared whole, line ends included.
struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string out;
    std::string err;
};

const Row Rows[] = {
    {"SixLabelledLines",
     {"--cost=50", "--margin=43"},
     {},
     0,
     "Cost Price:    50.00\n"
     "Selling Price: 87.72\n"
     "Profit:        37.72\n"
     "Mark Up%:      75.44\n"
     "Margin %:      43.00\n"
     "Cost Price %:  57.00\n",
     ""},
    {"TerseInTheOrderOfTheWindow",
     {"--price", "200", "--profit", "50", "-t"},
     {},
     0,
     "150.00 200.00 50.00 33.33 25.00 75.00\n",
     ""},
    {"NegativeValueApart",
     {"--cost", "100", "--price", "-20", "-t"},
     {},
     0,
     "100.00 -20.00 -120.00 -120.00 600.00 -500.00\n",
     ""},
    {"EndingNinetyNine",
     {"--cost=50", "--margin=43", "--round=.99", "-t"},
     {},
     0,
     "50.00 87.99 37.99 75.98 43.18 56.82\n",
     ""},
    {"RoundedBelowTheMarginAskedIsNoted",
     {"--cost=50", "--margin=43", "--round=.99:down", "-t"},
     {},
     0,
     "50.00 86.99 36.99 73.98 42.52 57.48\n",
     "zentavo: note: the shelf price 86.99 gives Margin % 42.52, below the 43.00 asked "
     "(computed price 87.72)\n"},
    {"StepNearest",
     {"--cost=50", "--margin=43", "--round=0.05:nearest", "-t"},
     {},
     0,
     "50.00 87.70 37.70 75.40 42.99 57.01\n",
     "zentavo: note: the shelf price 87.70 gives Margin % 42.99, below the 43.00 asked "
     "(computed price 87.72)\n"},
    {"GermanFromLang",
     {"--cost=12,50", "--margin=20", "-t"},
     {German},
     0,
     "12,50 15,63 3,13 25,04 20,00 80,00\n",
     ""},
    {"GermanStepInItsOwnWriting",
     {"--cost=12,50", "--margin=20", "--round=0,10:up", "-t"},
     {German},
     0,
     "12,50 15,70 3,20 25,60 20,38 79,62\n",
     ""},
    {"LcNumericBeforeLang",
     {"--cost=1.500", "--price=2000", "-t"},
     {"LC_NUMERIC=de_DE.UTF-8", "LANG=en_US.UTF-8"},
     0,
     "1500,00 2000,00 500,00 33,33 25,00 75,00\n",
     ""},
    {"MessagesInAnotherLanguageLeaveTheNumbers",
     {"--cost=1.500", "--price=2000", "-t"},
     {"LANG=de_DE.UTF-8", "LC_MESSAGES=C"},
     0,
     "1500,00 2000,00 500,00 33,33 25,00 75,00\n",
     ""},
    {"GermanMessagesLeaveTheNumbersOfC",
     {"--cost=1.5", "--price=3", "-t"},
     {"LANG=C.UTF-8", "LC_MESSAGES=de_DE.UTF-8"},
     0,
     "1.50 3.00 1.50 100.00 50.00 50.00\n",
     ""},
    {"LcAllBeforeLcNumeric",
     {"--cost=1,500", "--price=2000", "-t"},
     {"LC_ALL=en_US.UTF-8", "LC_NUMERIC=de_DE.UTF-8"},
     0,
     "1500.00 2000.00 500.00 33.33 25.00 75.00\n",
     ""},
    {"LocaleOptionBeforeTheEnvironment",
     {"--locale=C", "--cost=1.5", "--price=3", "-t"},
     {German},
     0,
     "1.50 3.00 1.50 100.00 50.00 50.00\n",
     ""},
    {"CsvWithTheSemicolonOfDecimalCommas",
     {"--locale=de_DE", "--cost=150", "--price=200", "--format=csv"},
     {},
     0,
     "cost;price;profit;markup;margin;cost_pct\n150,00;200,00;50,00;33,33;25,00;75,00\n",
     ""},
    {"CsvInC",
     {"--cost=150", "--price=200", "--format=csv"},
     {"LANG=C"},
     0,
     "cost,price,profit,markup,margin,cost_pct\n150.00,200.00,50.00,33.33,25.00,75.00\n",
     ""},
    {"NativeDigitsInEgypt",
     {"--locale=ar_EG", "--cost=١٥٠", "--price=200", "-t"},
     {},
     0,
     "١٥٠٫٠٠ ٢٠٠٫٠٠ ٥٠٫٠٠ ٣٣٫٣٣ ٢٥٫٠٠ ٧٥٫٠٠\n",
     ""},
    {"ThousandsReadTwoWays",
     {"--cost=1,500", "--price=2000"},
     {"LANG=C"},
     1,
     "",
     "zentavo: --cost '1,500': reads two ways: type 1500 or 1,5\n"},
    {"ThirdDecimalRefused",
     {"--cost=0.125", "--price=2"},
     {},
     1,
     "",
     "zentavo: --cost '0.125': has more decimals than this field holds\n"},
    {"TooLargeForItsField",
     {"--cost=1", "--price=100000"},
     {},
     1,
     "",
     "zentavo: --price '100000': too large for this field: at most 99999.99\n"},
    {"SellingPriceWithMarkupRefusedAsTheWindowRefusesIt",
     {"--price=100", "--markup=25"},
     {},
     1,
     "",
     "zentavo: nothing calculated from Selling Price and Mark Up%: a Mark Up% needs a Cost "
     "Price\n"},
    {"DivisionByZero",
     {"--cost=50", "--margin=100"},
     {},
     1,
     "",
     "zentavo: Profit: cannot be calculated: it comes from a division by zero\n"},
    {"AGivenZeroIsGiven",
     {"--cost=0", "--price=100"},
     {},
     1,
     "",
     "zentavo: Mark Up%: cannot be calculated: it comes from a division by zero\n"},
    {"ResultTooLarge",
     {"--cost=1000", "--margin=99.99"},
     {},
     1,
     "",
     "zentavo: Profit: too large to calculate: at most 99999.99\n"},
    {"GermanLimitInGermanWriting",
     {"--cost=1000", "--margin=99,99"},
     {German},
     1,
     "",
     "zentavo: Profit: too large to calculate: at most 99999,99\n"},
    {"OneValueIsABadCommandLine",
     {"--cost=50"},
     {},
     2,
     "",
     "zentavo: give exactly two of --cost, --price, --profit, --markup and --margin (1 given) "
     "(try 'zentavo --help')\n"},
    {"PointAndThreeDigitsReadTwoWays",
     {"--cost=1.005", "--price=2"},
     {},
     1,
     "",
     "zentavo: --cost '1.005': reads two ways: type 1005 for the whole number\n"},
    {"AWord",
     {"--cost=ten", "--price=2"},
     {},
     1,
     "",
     "zentavo: --cost 'ten': not a number this field can hold\n"},
    {"UnknownLocale",
     {"--locale=xx_XX", "--cost=1", "--price=2"},
     {},
     2,
     "",
     "zentavo: unknown locale 'xx_XX' (try 'zentavo --help')\n"},
    {"UnknownRoundingRule",
     {"--round=.9", "--cost=1", "--price=2"},
     {},
     2,
     "",
     "zentavo: --round '.9': an ending is a point and two digits, such as .99 (try 'zentavo "
     "--help')\n"},
};

TEST(CalculationProgram, EachCalculationGivesItsFiguresOrItsReasonAndStatus) {
    ScratchDirectory scratch;
    for (const Row& row : Rows) {
        // Names the row in a failure message; the EXPECT checks below do not stop the loop, so one
        // run of the test reports every row that differs.
        SCOPED_TRACE(row.name);
        const Ran ran = RunProgram(row.arguments, row.environment);
        EXPECT_EQ(ran.status, row.status);
        EXPECT_EQ(ran.out, row.out);
        EXPECT_EQ(ran.err, row.err);
    }
    // Nothing of the window's start ran: no settings file was written.
    EXPECT_FALSE(std::filesystem::exists("Zentavo.INI"));
}

TEST(CalculationProgram, AFailedWriteToStandardOutputIsReportedAndGivesOne) {
    ScratchDirectory scratch;
    const std::vector<std::string> calculation = {"--cost=50", "--margin=43"};
    // Help and version are included because they write to standard output as well, and a lost text
    // must not end in status 0 there either.
    for (const auto& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"}, calculation}) {
        SCOPED_TRACE(arguments.front());
        // /dev/full can be opened like a file, but each write to it fails for lack of space.
        const Ran full = RunProgram(arguments, {}, "/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "zentavo: write error: No space left on device\n");
    }
    int ends[2];
    // An ASSERT, since without a pipe the two descriptors below would be uninitialised numbers.
    ASSERT_EQ(pipe(ends), 0);
    // The reading end must be closed before the child starts: with a reader still open, the short
    // output would fit into the pipe and the write would succeed. Writing to a pipe without a
    // reader also raises SIGPIPE, whose default action ends the process; RunProgram would then
    // report -1, so the status 1 expected below also requires that the child outlives the signal.
    close(ends[0]);
    const Ran closed = RunProgram(calculation, {}, "", ends[1]);
    close(ends[1]);
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "zentavo: write error: Broken pipe\n");
}

} // namespace
