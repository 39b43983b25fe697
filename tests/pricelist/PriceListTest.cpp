/*
 * Drives pricelist::RunPriceList in the test's own process and compares its status, list and
 * messages with exact text. Most cases build a PriceListJob with Job or WithMargin and hand it to
 * RunList, which stores the list as "list.csv" and returns both streams in an Outcome. File names
 * are relative, so a ScratchDirectory has to exist before a file is written or a job is run. The
 * tables cover good lists and single errors; the later cases cover failed rows, rounding notes and
 * what happens to the output file, its mode and its links.
 */
#include "pricelist/PriceList.h"

#include "numbers/LocaleNumbers.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using pricelist::PriceListJob;
using pricelist::Role;

// Clearing the group mark leaves the comma without a settled meaning in numbers, which is why the
// table of errors expects "1,500" to read two ways under this locale.
numbers::NumberConventions C() {
    numbers::NumberConventions c = numbers::ConventionsOf(QLocale::c());
    c.groupMark.clear();
    return c;
}

// With no delimiter set in the job, these conventions also make the list semicolon-separated: the
// German rows below split on ";" and write 1842,11 unquoted.
numbers::NumberConventions German() {
    return numbers::ConventionsOf(QLocale(QLocale::German, QLocale::Germany));
}

// These conventions bring their own digits and the decimal mark U+066B, while the list is still
// split on plain commas.
numbers::NumberConventions Egyptian() {
    return numbers::ConventionsOf(QLocale(QLocale::Arabic, QLocale::Egypt));
}

// Binary mode keeps "\r\n" and the byte order mark as given. The temporary stream closes at the
// end of the statement, so the bytes are in the file before the caller goes on.
void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the expected text, not as an error of its own.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs `job` over `list`, written to "list.csv" in the current directory.
Outcome RunList(PriceListJob job, const std::string& list) {
    // The fixed name is why expected messages start with "zentavo: list.csv:" and why list.csv
    // appears in the directory listings below. A second run in the same directory overwrites the
    // first list.
    WriteFile("list.csv", list);
    // The job came in by value, so setting its input leaves the caller's job unchanged and ready
    // for another run with other settings.
    job.input = "list.csv";
    std::ostringstream out;
    std::ostringstream err;
    const int status = pricelist::RunPriceList(job, out, err);
    return {status, out.str(), err.str()};
}

// Fields other than the locale keep their defaults: no chosen columns, no option values, no
// rounding, and output to the stream.
PriceListJob Job(numbers::NumberConventions locale = C()) {
    PriceListJob job;
    job.locale = std::move(locale);
    return job;
}

// Stores the text a --margin option would give to each row. It is not parsed here: "abc" is
// accepted and becomes an error only when the first row is worked out, at 2:1.
PriceListJob WithMargin(const char* margin) {
    PriceListJob job = Job();
    job.values[pricelist::IndexOf(Role::Margin)] = margin;
    return job;
}

// One good list and the exact bytes expected back, header, line ends and quoting included.
struct ListRow {
    const char* name;
    PriceListJob job;
    std::string list;
    std::string out;
};

// Missing figures go into columns that already carry their names, and the others are appended in
// the order price, profit, markup, margin, cost_pct. Cells given as input are copied back as
// typed, quotes and blanks included.
TEST(PriceList, WritesTheListBackWithItsFigures) {
    PriceListJob semicolons = Job(German());
    PriceListJob commaInGerman = Job(German());
    // An explicit delimiter overrides the one that follows from the locale. The decimal comma then
    // collides with it, so 20,00 has to be written as "20,00" in quotes.
    commaInGerman.delimiter = ',';
    PriceListJob chosen = Job();
    // Choosing EK for the cost turns a column headed "cost" into ordinary text: its cell "x"
    // passes through unread, while "price" is still found by name.
    chosen.columns = {{Role::Cost, "EK"}};
    PriceListJob digitDelimiter = Job();
    // A digit as delimiter shows that quoting depends on the cell's content: 20.00 and 25.00 hold
    // a 2 and are quoted, 80.00 does not and stays bare.
    digitDelimiter.delimiter = '2';
    // Cost 50 with margin 43 gives 50 / 0.57 = 87.72, profit 37.72 and markup 37.72 / 50 = 75.44.
    // Later figures build on the rounded ones: with margin 40 the profit is 33.33, so the markup
    // is 66.66 and not 66.67. A row shorter than the header is first filled up with empty cells,
    // so the appended figures stay under their headers.
    const ListRow rows[] = {
        {"AppendsTheMissingInOrder", Job(), "name,cost,margin\nTee,50,43\n",
         "name,cost,margin,price,profit,markup,cost_pct\nTee,50,43,87.72,37.72,75.44,57.00\n"},
        {"FillsTheColumnsThatNameThem", Job(), "price,name,cost,margin,cost_pct\n,Tee,50,43,\n",
         "price,name,cost,margin,cost_pct,profit,markup\n87.72,Tee,50,43,57.00,37.72,75.44\n"},
        {"KeepsTheInputsAsTyped", Job(), "cost,price\n\" 150.0 \",200\n",
         "cost,price,profit,markup,margin,cost_pct\n\" 150.0 \",200,50.00,33.33,25.00,75.00\n"},
        {"KeepsQuotingAndLineBreaksOfOtherColumns", Job(),
         "\"na\"\"me\",cost,price\r\n\"Tee,\n\"\"grün\"\"\",80,100\r\n",
         "\"na\"\"me\",cost,price,profit,markup,margin,cost_pct\r\n"
         "\"Tee,\n\"\"grün\"\"\",80,100,20.00,25.00,20.00,80.00\r\n"},
        {"WindowLabelsAnyCaseAndBlanks", Job(), "COST PRICE ,Mark Up %\n80,25\n",
         "COST PRICE ,Mark Up %,price,profit,margin,cost_pct\n80,25,100.00,20.00,20.00,80.00\n"},
        {"ValueOptionForEveryRow", WithMargin("40"), "sku,cost\nA,50\nB,60\n",
         "sku,cost,price,profit,markup,margin,cost_pct\n"
         "A,50,83.33,33.33,66.66,40.00,60.00\nB,60,100.00,40.00,66.67,40.00,60.00\n"},
        {"ChosenHeader", chosen, "EK,cost,price\n80,x,100\n",
         "EK,cost,price,profit,markup,margin,cost_pct\n80,x,100,20.00,25.00,20.00,80.00\n"},
        {"ByteOrderMarkKept", Job(),
         "\xEF\xBB\xBF"
         "cost,price\n80,100\n",
         "\xEF\xBB\xBF"
         "cost,price,profit,markup,margin,cost_pct\n80,100,20.00,25.00,20.00,80.00\n"},
        {"GermanSpreadsheetExport", semicolons,
         "Artikel;Cost Price;Margin %\r\n\"Tee; grün\";1.050,00;43\r\n",
         "Artikel;Cost Price;Margin %;price;profit;markup;cost_pct\r\n"
         "\"Tee; grün\";1.050,00;43;1842,11;792,11;75,44;57,00\r\n"},
        {"DigitDelimiterQuotesFigures", digitDelimiter, "cost2price\n802100\n",
         "cost2price2profit2markup2margin2cost_pct\n"
         "8021002\"20.00\"2\"25.00\"2\"20.00\"280.00\n"},
        {"DecimalCommaQuotedInACommaList", commaInGerman, "cost,price\n80,100\n",
         "cost,price,profit,markup,margin,cost_pct\n80,100,\"20,00\",\"25,00\",\"20,00\",\"80,"
         "00\"\n"},
        {"EgyptianDigitsWrittenBack", Job(Egyptian()),
         "cost,price\n\u0668\u0660,\u0661\u0660\u0660\n",
         "cost,price,profit,markup,margin,cost_pct\n\u0668\u0660,\u0661\u0660\u0660,"
         "\u0662\u0660\u066B\u0660\u0660,\u0662\u0665\u066B\u0660\u0660,"
         "\u0662\u0660\u066B\u0660\u0660,\u0668\u0660\u066B\u0660\u0660\n"},
        {"EmptyLinesStayAndAreNoRows", Job(), "cost,price\n80,100\n\n80,120\n\n",
         "cost,price,profit,markup,margin,cost_pct\n80,100,20.00,25.00,20.00,80.00\n\n"
         "80,120,40.00,50.00,33.33,66.67\n\n"},
        {"ShortRowGetsItsEmptyCells", Job(), "cost,price,note\n80,100\n",
         "cost,price,note,profit,markup,margin,cost_pct\n80,100,,20.00,25.00,20.00,80.00\n"},
        {"LastLineWithoutEnd", Job(), "cost,price\n80,100",
         "cost,price,profit,markup,margin,cost_pct\n80,100,20.00,25.00,20.00,80.00"},
        {"HeaderAlone", Job(), "cost,price\n", "cost,price,profit,markup,margin,cost_pct\n"},
    };
    for (const ListRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh directory for each row, so no file of the row before can be read by mistake.
        ScratchDirectory scratch;
        const Outcome outcome = RunList(row.job, row.list);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, row.out);
    }
}

// One faulty list and the single message it must give; the prefix that the rows share is added at
// the comparison.
struct ErrorRow {
    const char* name;
    PriceListJob job;
    std::string list;
    std::string err; // after "zentavo: list.csv:"
};

// A position is line:column, counted from 1. A fault in a cell points at the cell's first
// character, its opening quote included; a fault of the whole row, or of a value from an option,
// points at column 1.
TEST(PriceList, EveryErrorSaysWhereAndWhy) {
    PriceListJob chosen = Job();
    chosen.columns = {{Role::Cost, "EK"}};
    const ErrorRow rows[] = {
        {"ThreeInputs", Job(), "cost,price,margin\n1,2,3\n",
         "2:1: give exactly two of cost price, selling price, profit, mark-up and margin (3 "
         "given)\n"},
        {"OneInput", Job(), "name,cost,price\nTee,80,\n",
         "2:1: give exactly two of cost price, selling price, profit, mark-up and margin (1 "
         "given)\n"},
        {"UnsupportedPair", Job(), "price,markup\n100,25\n",
         "2:1: nothing calculated from Selling Price and Mark Up%: a Mark Up% needs a Cost "
         "Price\n"},
        {"UnreadableAtItsCell", Job(), "name,cost,price\n\"Tee\",abc,100\n",
         "2:7: cost: not a number this field can hold\n"},
        {"ReadsTwoWays", Job(), "name,Cost Price,price\nx,\"1,500\",2000\n",
         "2:3: Cost Price: reads two ways: type 1500 or 1,5\n"},
        {"FromTheOption", WithMargin("abc"), "cost\n50\n",
         "2:1: --margin: not a number this field can hold\n"},
        {"DivisionByZero", Job(), "cost,margin\n50,100\n",
         "2:1: profit: cannot be calculated: it comes from a division by zero\n"},
        {"MoreFieldsThanTheHeader", Job(), "cost,price\n80,100,7\n",
         "2:8: more fields than the header has (2)\n"},
        {"ColumnsOnTheLineTheyStartOn", Job(), "name,cost,price\n\"a\nb\",80,x\n",
         "3:7: price: not a number this field can hold\n"},
        {"UnclosedQuote", Job(), "cost,price\n80,100\n\"80,100\n",
         "3:1: a quoted field that does not end\n"},
        {"HeaderInSemicolons", Job(), "name;cost;margin\nTee;50;43\n",
         "1:1: the header is one column holding \";\", which is not the delimiter \",\": give "
         "-d ';' or a --locale that writes a decimal comma (such as de_DE)\n"},
        {"HeaderInCommas", Job(German()), "name,cost,margin\n",
         "1:1: the header is one column holding \",\", which is not the delimiter \";\": give "
         "-d ',' or a --locale that writes a decimal point (such as C)\n"},
        {"RoleTwice", Job(), "cost,price,Cost Price\n",
         "1:12: a second column of Cost Price (the first is at column 1)\n"},
        {"ColumnAndOption", WithMargin("40"), "cost,Margin %\n",
         "1:6: Margin % comes from this column and from --margin: give one of them\n"},
        {"ChosenHeaderMissing", chosen, "cost,price\n",
         "1:1: no column \"EK\" for --column=cost=EK\n"},
        {"Empty", Job(), "", "1:1: the list is empty: it needs a header\n"},
        {"NoRoleNamed", Job(), "Artikel,EK,Marge\nTee,1,2\n",
         "1:1: no column gives a value: name two columns cost, price, profit, markup or margin "
         "(or as the window labels them), choose them with --column=ROLE=HEADER, or give a "
         "value to every row with an option such as --margin=40\n"},
        {"OneRoleNamed", Job(), "name,Cost Price\nTee,1\n",
         "1:1: only Cost Price is given: name two columns cost, price, profit, markup or margin "
         "(or as the window labels them), choose them with --column=ROLE=HEADER, or give a "
         "value to every row with an option such as --margin=40\n"},
    };
    for (const ErrorRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDirectory scratch;
        const Outcome outcome = RunList(row.job, row.list);
        // The whole error text is compared, so a second message for the same fault would fail the
        // row too.
        EXPECT_EQ(outcome.err, "zentavo: list.csv:" + row.err);
        EXPECT_EQ(outcome.status, 1);
    }
}

// With keepGoing a failed row is still written, its figures empty and its reason in an added error
// column, but the status stays 1. The cell leaves out the position that the message carries.
TEST(PriceList, KeepGoingWritesEveryRowWithItsReason) {
    ScratchDirectory scratch;
    PriceListJob job = Job();
    job.keepGoing = true;
    const Outcome outcome =
        RunList(job, "name,cost,price\nA,80,100\n\"B,\nb\",abc,100\nC,80,\nD,50,\"60\"\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out,
              "name,cost,price,profit,markup,margin,cost_pct,error\n"
              "A,80,100,20.00,25.00,20.00,80.00,\n"
              "\"B,\nb\",abc,100,,,,,cost: not a number this field can hold\n"
              "C,80,,,,,,\"give exactly two of cost price, selling price, profit, mark-up and "
              "margin (1 given)\"\n"
              "D,50,\"60\",10.00,20.00,16.67,83.33,\n");
    EXPECT_EQ(outcome.err, "zentavo: list.csv:4:4: cost: not a number this field can hold\n"
                           "zentavo: list.csv:5:1: give exactly two of cost price, selling "
                           "price, profit, mark-up and margin (1 given)\n");
}

TEST(PriceList, WithoutKeepGoingNothingIsWrittenAfterAFailedRow) {
    ScratchDirectory scratch;
    const Outcome outcome = RunList(Job(), "cost,price\n80,100\n80,x\n80,120\n80,y\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "cost,price,profit,markup,margin,cost_pct\n"
                           "80,100,20.00,25.00,20.00,80.00\n");
    EXPECT_EQ(outcome.err, "zentavo: list.csv:3:4: price: not a number this field can hold\n"
                           "zentavo: list.csv:5:4: price: not a number this field can hold\n");
}

// The limit applies to the messages shown, not to the counting: all 25 faulty rows enter the total
// on the last line.
TEST(PriceList, ShowsTwentyErrorsThenTheCount) {
    ScratchDirectory scratch;
    std::string list = "cost,price\n";
    for (int i = 0; i < 25; ++i) {
        list += "1,2,3\n";
    }
    const Outcome outcome = RunList(Job(), list);
    EXPECT_EQ(outcome.status, 1);
    std::istringstream lines(outcome.err);
    std::vector<std::string> shown;
    for (std::string line; std::getline(lines, line);) {
        shown.push_back(line);
    }
    // Twenty messages and the summary. This has to stop the test on a mismatch, because the next
    // lines index up to shown[20].
    ASSERT_EQ(shown.size(), 21u);
    EXPECT_EQ(shown[19], "zentavo: list.csv:21:5: more fields than the header has (2)");
    EXPECT_EQ(shown[20], "zentavo: list.csv: 25 errors, the first 20 shown");
}

TEST(PriceList, RoundedPricesBelowTheMarginAskedGetANoteWhenVerbose) {
    ScratchDirectory scratch;
    std::string why;
    PriceListJob job = Job();
    // The rule is read under the same conventions as the list, since its step or ending is written
    // as a number too.
    job.rounding = pricelist::ParseRoundingRule(".99:down", job.locale, why);
    ASSERT_TRUE(job.rounding) << why;
    // The margin each shelf price really gives takes the place of the one asked.
    const std::string list = "cost,margin\n50,43\n10,10\n";
    // 87.72 goes down to 86.99, which leaves a profit of 36.99 and a margin of 36.99 / 86.99 =
    // 42.52. In the second row 11.11 becomes 10.99, with a margin of 0.99 / 10.99 = 9.01.
    const std::string out = "cost,margin,price,profit,markup,cost_pct\n"
                            "50,42.52,86.99,36.99,73.98,57.48\n"
                            "10,9.01,10.99,0.99,9.90,90.99\n";
    // Falling below the margin asked is no error: without verbose the run ends with status 0 and
    // no message.
    const Outcome quiet = RunList(job, list);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, out);
    EXPECT_EQ(quiet.err, "");
    job.verbose = true;
    const Outcome verbose = RunList(job, list);
    EXPECT_EQ(verbose.status, 0);
    // verbose may add notes on the error stream but must not change a byte of the list.
    EXPECT_EQ(verbose.out, quiet.out);
    EXPECT_EQ(verbose.err, "zentavo: list.csv:2: note: the shelf price 86.99 gives Margin % "
                           "42.52, below the 43.00 asked (computed price 87.72)\n"
                           "zentavo: list.csv:3: note: the shelf price 10.99 gives Margin % "
                           "9.01, below the 10.00 asked (computed price 11.11)\n");
}

// -o gives the file whole or leaves the old one as it was, with nothing else beside it.
TEST(PriceList, OutputFileIsReplacedOnlyWhole) {
    ScratchDirectory scratch;
    WriteFile("out.csv", "old\n");
    ::chmod("out.csv", 0640);
    PriceListJob job = Job();
    job.output = "out.csv";
    // The bad row comes after a good one, so there already is output when the run fails; none of
    // it may reach out.csv.
    const Outcome failed = RunList(job, "cost,price\n80,100\n80,x\n");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(ReadFile("out.csv"), "old\n");
    // The listing is what shows that a failed run leaves no temporary file behind.
    EXPECT_EQ(scratch.Listing(), (std::vector<std::string>{"list.csv", "out.csv"}));

    const Outcome done = RunList(job, "cost,price\n80,100\n");
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "");
    EXPECT_EQ(ReadFile("out.csv"),
              "cost,price,profit,markup,margin,cost_pct\n80,100,20.00,25.00,20.00,80.00\n");
    struct stat info {};
    ASSERT_EQ(::stat("out.csv", &info), 0);
    // The mode set on the old file has to carry over to the new one. The mask drops the file type
    // bits and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(scratch.Listing(), (std::vector<std::string>{"list.csv", "out.csv"}));

    // Under keepGoing a list with failed rows counts as whole: the file is replaced although the
    // status is 1.
    job.keepGoing = true;
    const Outcome kept = RunList(job, "cost,price\n80,x\n");
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(ReadFile("out.csv"), "cost,price,profit,markup,margin,cost_pct,error\n"
                                   "80,x,,,,,price: not a number this field can hold\n");
}

TEST(PriceList, OutputFollowsOnlyLinksThatLeadSomewhere) {
    ScratchDirectory scratch;
    WriteFile("real.csv", "old\n");
    ::symlink("real.csv", "out.csv");
    ::symlink("nowhere.csv", "dangling.csv");
    PriceListJob job = Job();
    job.output = "out.csv";
    // The new list goes to the link's target, and out.csv itself must remain a link and not turn
    // into a regular file.
    EXPECT_EQ(RunList(job, "cost,price\n80,100\n").status, 0);
    EXPECT_EQ(ReadFile("real.csv"),
              "cost,price,profit,markup,margin,cost_pct\n80,100,20.00,25.00,20.00,80.00\n");
    EXPECT_TRUE(std::filesystem::is_symlink("out.csv"));

    job.output = "dangling.csv";
    const Outcome refused = RunList(job, "cost,price\n80,100\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "zentavo: dangling.csv: a link to nothing; not followed\n");
    // nowhere.csv is absent here: the refused run did not create the target of the dangling link.
    EXPECT_EQ(scratch.Listing(),
              (std::vector<std::string>{"dangling.csv", "list.csv", "out.csv", "real.csv"}));
}

TEST(PriceList, AnInputThatCannotBeReadIsNamed) {
    ScratchDirectory scratch;
    const struct {
        const char* input;
        const char* err;
    } rows[] = {
        {"missing.csv", "zentavo: missing.csv: cannot open: No such file or directory\n"},
        {".", "zentavo: .:1:1: cannot read: Is a directory\n"},
    };
    // Calls RunPriceList directly, because RunList would replace the input name with list.csv. A
    // missing file fails at opening and has no position; a directory fails at the first read, so
    // its message carries 1:1.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        PriceListJob job = Job();
        job.input = row.input;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(pricelist::RunPriceList(job, out, err), 1);
        EXPECT_EQ(err.str(), row.err);
        EXPECT_EQ(out.str(), "");
    }
}

// Root in a directory that others can write: a file or a link of another user is theirs.
TEST(PriceList, OutputNeverTakesAnotherUsersFileOrLink) {
    // Giving a file away with chown needs root, so other users skip the case instead of failing
    // it.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give files to another user";
    }
    ScratchDirectory scratch;
    ::chmod(".", 01777);
    // What matters about this id is that it differs from root's, the user the run works as.
    constexpr uid_t Nobody = 65534;
    WriteFile("theirs.csv", "theirs\n");
    ASSERT_EQ(::chown("theirs.csv", Nobody, Nobody), 0);
    WriteFile("mine.csv", "mine\n");
    ASSERT_EQ(::symlink("mine.csv", "their-link.csv"), 0);
    // lchown changes the owner of the link itself; chown would follow it and give mine.csv away
    // instead.
    ASSERT_EQ(::lchown("their-link.csv", Nobody, Nobody), 0);
    struct Row {
        const char* output;
        const char* err;
    } rows[] = {
        {"theirs.csv", "zentavo: theirs.csv: belongs to another user; not replaced\n"},
        {"their-link.csv", "zentavo: their-link.csv: a link of another user; not followed\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        PriceListJob job = Job();
        job.output = row.output;
        const Outcome outcome = RunList(job, "cost,price\n80,100\n");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, row.err);
    }
    EXPECT_EQ(ReadFile("theirs.csv"), "theirs\n");
    // The target belongs to the user running the job, yet it stays unchanged, because it is the
    // owner of the link that decides.
    EXPECT_EQ(ReadFile("mine.csv"), "mine\n");
    EXPECT_TRUE(std::filesystem::is_symlink("their-link.csv"));
    EXPECT_EQ(scratch.Listing(),
              (std::vector<std::string>{"list.csv", "mine.csv", "their-link.csv", "theirs.csv"}));
}

} // namespace
