/*
 * Runs the list store against real files and compares the resulting file text, the loaded list and
 * the recorded warnings with exact expected values. Init reads the list from the section
 * __Dont_Touch_Me__ and Kill writes it back in normalised form and releases it, so the tests check
 * file contents after Kill. Table-driven tests feed file texts through RunStore, while others call
 * the steps one by one to see what happens between them. The file name is relative, so the results
 * depend on the process's current directory, which the tests share with the store. Later tests put
 * links, special files, foreign owners or a competing file in the way of the save, and rows that
 * need root are collected and reported when they cannot run.
 */
#include "platform/classes/INIClass.h"

#include "platform/runtime/IniDisk.h"
#include "platform/runtime/IniDiskSeams.h"

#include "tests/support/RowsNotRunHere.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WarningRecorder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The store gets the name in Windows form, with a backslash, and must still reach the plain name
// below in the current directory.
constexpr std::string_view FileName = ".\\Zentavo.INI";
const std::filesystem::path OnDisk = "Zentavo.INI";

// Reported when an entry exists but a field is not followed by the comma it needs. "a,b" lacks
// only the third field and gives one report; "a" has no comma at all, so all three lookups fail
// and give three. The failed field takes the text up to the first comma, which turns "a,b" into
// "a,b,a".
constexpr std::string_view Check = "consistency check failed\n";

// Warnings name the file by its absolute path; the tests run in their scratch directory.
std::string Shown(const std::string& name = "Zentavo.INI") {
    // The directory is read at each call, so the result follows a change of the current directory.
    return (std::filesystem::current_path() / name).string();
}

// Warning for an entry key that is absent. The three fields of an entry are looked up separately,
// so one missing key is expected three times in a row.
std::string NotFound(std::string_view key) {
    return "consistency check failed: INI Assert: Could not find " + std::string(key) +
           " in sector __Dont_Touch_Me__ of " + Shown() + "\n";
}

// Summary that closes a run with more than ten failed checks. With Sectors=5 and only Sectors_1
// present, four missing entries give 12 failures: ten are shown and "2 more" is expected here.
std::string NotShown(int more) {
    return std::to_string(more) + " more failed consistency checks in " + Shown() + " not shown\n";
}

// Warning for a count that was reduced. The count is the one after parsing, present is the number
// of entries found, and reading is the reduced count the store goes on with.
std::string Cut(std::int64_t count, int present, int reading) {
    return "INI Assert: Sectors count " + std::to_string(count) + " in " + Shown() +
           " is far beyond its " + std::to_string(present) + " entries; reading " +
           std::to_string(reading) + "\n";
}

// What a missing entry becomes when the list is written back. It has three proper fields, so the
// next run reads it without a report.
const std::string UnknownEntry = "---Unknown---,---Unknown---,---Unknown---";

std::string Repeat(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// One run of the store as the frame makes it: Init, Update, Kill. Returns the warnings.
std::string RunStore(INIClass& store) {
    // The recorder has to exist before Init, because reading the list already produces warnings;
    // taking them after Kill includes those of the save as well.
    WarningRecorder warnings;
    store.Init(FileName, 0, 0);
    store.Update();
    store.Kill();
    return warnings.Take();
}

// One file text, the exact text expected after a full run, and the exact warnings of that run. An
// empty reports string demands silence.
struct FileRow {
    std::string_view name;
    std::optional<std::string> before; // no file when empty
    std::string after;
    std::string reports;
};

// Fields are kept up to 99 characters, so 120 are enough to show the cut, and no warning is
// expected for it.
const std::string X120 = std::string(120, 'x');
// The 99-character result also matters where the whole entry is cut first: "a," and 1000 b's and
// ",c" keep 999 characters, that is "a," and 997 b's. The second comma is lost, so the third field
// falls back to "a" with one report, and the b's are then cut to 99.
const std::string X99 = std::string(99, 'x');
const std::string Head = "[__Dont_Touch_Me__]\n";

// The count is read from its leading digits: "2.9", "2abc" and "+2" give 2, while "two", an empty
// value and -3 give 0. The clean number is written back, but keys beyond it stay as they are, so a
// count of 0 does not delete Sectors_1. Line endings follow the file: a CRLF file gets its new
// section in CRLF, a lone carriage return at the end is completed before a key is added, and a
// changed last line without an ending stays without one.
std::vector<FileRow> FileRows() {
    // clang-format off
    return {
        {"NoFile", std::nullopt, Head + "Sectors=0\n", ""},
        {"CountZero", Head + "Sectors=0\n", Head + "Sectors=0\n", ""},
        {"CountNegative", Head + "Sectors=-3\nSectors_1=a,b,c\n",
         Head + "Sectors=0\nSectors_1=a,b,c\n", ""},
        {"CountEmpty", Head + "Sectors=\nSectors_1=a,b,c\n", Head + "Sectors=0\nSectors_1=a,b,c\n", ""},
        {"TwoEntriesRoundTrip", Head + "Sectors=2\nSectors_1=a,b,c\nSectors_2=d,e,f\n",
         Head + "Sectors=2\nSectors_1=a,b,c\nSectors_2=d,e,f\n", ""},
        {"FourFieldsKeepThree", Head + "Sectors=1\nSectors_1=a,b,c,d\n",
         Head + "Sectors=1\nSectors_1=a,b,c\n", ""},
        {"TwoFieldsThirdIsFirst", Head + "Sectors=1\nSectors_1=a,b\n",
         Head + "Sectors=1\nSectors_1=a,b,a\n", std::string(Check)},
        {"OneFieldEverywhere", Head + "Sectors=1\nSectors_1=a\n",
         Head + "Sectors=1\nSectors_1=a,a,a\n", Repeat(Check, 3)},
        {"EmptyEntryTwoCommas", Head + "Sectors=1\nSectors_1=\n",
         Head + "Sectors=1\nSectors_1=,,\n", Repeat(Check, 3)},
        {"LongFieldCutTo99", Head + "Sectors=1\nSectors_1=" + X120 + ",b," + X120 + "\n",
         Head + "Sectors=1\nSectors_1=" + X99 + ",b," + X99 + "\n", ""},
        {"EntryTextCutTo999", Head + "Sectors=1\nSectors_1=a," + std::string(1000, 'b') + ",c\n",
         Head + "Sectors=1\nSectors_1=a," + std::string(99, 'b') + ",a\n", std::string(Check)},
        {"CountTextCutTo1023", Head + "Sectors=" + std::string(1030, '0') + "1\nSectors_1=a,b,c\n",
         Head + "Sectors=0\nSectors_1=a,b,c\n", ""},
        {"KeysBeyondCountUntouched", Head + "Sectors=1\nSectors_1=a,b,c\nSectors_2=d\nSectors_3=e\n",
         Head + "Sectors=1\nSectors_1=a,b,c\nSectors_2=d\nSectors_3=e\n", ""},
        {"OtherSectionsUntouched",
         "; kept\n[Window]\nX=10\nSectors=7\n\n" + Head + "Sectors=1\nSectors_1=a,b\nOwn=yes\n\n[Later]\nY = 2\n",
         "; kept\n[Window]\nX=10\nSectors=7\n\n" + Head + "Sectors=1\nSectors_1=a,b,a\nOwn=yes\n\n[Later]\nY = 2\n",
         std::string(Check)},
        {"MissingEntryKey", Head + "Sectors=1\n",
         Head + "Sectors=1\nSectors_1=---Unknown---,---Unknown---,---Unknown---\n",
         Repeat(NotFound("Sectors_1"), 3)},
        {"CountWithFraction", Head + "Sectors=2.9\nSectors_1=a,b,c\nSectors_2=d,e,f\n",
         Head + "Sectors=2\nSectors_1=a,b,c\nSectors_2=d,e,f\n", ""},
        {"CountWithLetters", Head + "Sectors=2abc\nSectors_1=a,b,c\nSectors_2=d,e,f\n",
         Head + "Sectors=2\nSectors_1=a,b,c\nSectors_2=d,e,f\n", ""},
        {"CountWithPlus", Head + "Sectors=+2\nSectors_1=a,b,c\nSectors_2=d,e,f\n",
         Head + "Sectors=2\nSectors_1=a,b,c\nSectors_2=d,e,f\n", ""},
        {"CountNotANumber", Head + "Sectors=two\nSectors_1=a,b,c\n",
         Head + "Sectors=0\nSectors_1=a,b,c\n", ""},
        {"CountBeyondTheEntriesFollowsTheMissingEntryRule", Head + "Sectors=5\nSectors_1=a,b,c\n",
         Head + "Sectors=5\nSectors_1=a,b,c\nSectors_2=" + UnknownEntry + "\nSectors_3=" + UnknownEntry +
             "\nSectors_4=" + UnknownEntry + "\nSectors_5=" + UnknownEntry + "\n",
         Repeat(NotFound("Sectors_2"), 3) + Repeat(NotFound("Sectors_3"), 3) +
             Repeat(NotFound("Sectors_4"), 3) + NotFound("Sectors_5") + NotShown(2)},
        {"CarriageReturnInsideAValueKept", Head + "Sectors=1\nSectors_1=a\rb,c,d,e\n",
         Head + "Sectors=1\nSectors_1=a\rb,c,d\n", ""},
        {"LoneCarriageReturnAtTheEndIsEndedFirst", Head + "Own=x\r",
         Head + "Own=x\r\nSectors=0\n", ""},
        {"ChangedLastLineGetsNoLineEnding", Head + "Sectors=1\nSectors_1=a,b",
         Head + "Sectors=1\nSectors_1=a,b,a", std::string(Check)},
        {"NewSectionAfterACrlfLastLineWithoutEnding", "[X]\r\nk=v",
         "[X]\r\nk=v\r\n\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n", ""},
    };
    // clang-format on
}

// Each test gets a new fixture, so the store starts without a list. The directory is declared
// first, so it is there before the store is built and is destroyed after it.
class INIClassFile : public testing::Test {
protected:
    ScratchDirectory scratch_;
    INIClass store_;
};

// One store serves all rows. That works because Kill releases the list, so the next Init starts
// from the new file alone.
TEST_F(INIClassFile, WritesBackTheListItRead) {
    for (const FileRow& row : FileRows()) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row wrote; without this the row that expects no file would read
        // the old one.
        std::filesystem::remove(OnDisk);
        if (row.before) {
            WriteFile(OnDisk, *row.before);
        }
        const std::string reports = RunStore(store_);
        EXPECT_EQ(ReadFile(OnDisk), row.after);
        EXPECT_EQ(reports, row.reports);
    }
}

TEST_F(INIClassFile, ASecondRunChangesNothing) {
    // The normalised list is a fixed point: writing it back and reading it again gives it.
    for (const FileRow& row : FileRows()) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(OnDisk);
        if (row.before) {
            WriteFile(OnDisk, *row.before);
        }
        // The warnings of this run are dropped here; the table test already compares them.
        RunStore(store_);
        const std::string afterFirst = ReadFile(OnDisk);
        const std::string reports = RunStore(store_);
        EXPECT_EQ(ReadFile(OnDisk), afterFirst);
        // Whatever the first run found, what it wrote back reads cleanly.
        EXPECT_EQ(reports, "");
    }
}

// Covers a complete, a one-field and a four-field entry at once: "x" becomes "x,x,x", "a,b,c,d"
// loses its fourth field, and both the untouched and the rewritten lines keep their CRLF endings.
TEST_F(INIClassFile, CrlfFileAsWrittenOnWindows) {
    WriteFile(OnDisk, "[Settings]\r\nTheme=Dark\r\n\r\n[__Dont_Touch_Me__]\r\nSectors=3\r\n"
                      "Sectors_1=Window,Main,Position\r\nSectors_2=x\r\nSectors_3=a,b,c,d\r\n");
    RunStore(store_);
    EXPECT_EQ(ReadFile(OnDisk),
              "[Settings]\r\nTheme=Dark\r\n\r\n[__Dont_Touch_Me__]\r\nSectors=3\r\n"
              "Sectors_1=Window,Main,Position\r\nSectors_2=x,x,x\r\n"
              "Sectors_3=a,b,c\r\n");
}

TEST_F(INIClassFile, ListIsLoadedByInitAndReleasedByKill) {
    WriteFile(OnDisk, Head + "Sectors=2\nSectors_1=a,b,c\nSectors_2=d\n");
    // The list is optional: no list before Init and after Kill is a different state from a list
    // with no entries.
    EXPECT_FALSE(store_.Sectors());
    const WarningRecorder warnings;
    store_.Init(FileName, 0, 0);
    EXPECT_EQ(store_.FileName(), FileName);
    EXPECT_EQ(store_.NVType(), 0);
    EXPECT_EQ(store_.ExtraData(), 0);
    const std::vector<INIClass::Sector> expected{{"a", "b", "c"}, {"d", "d", "d"}};
    // An empty optional never equals a vector, so this also proves that the list was loaded. The
    // fallback to the first field is applied on reading, not on writing: "d" is already three
    // fields here.
    EXPECT_EQ(store_.Sectors(), expected);
    store_.Kill();
    EXPECT_FALSE(store_.Sectors());
}

TEST_F(INIClassFile, OnlyKillWritesTheFile) {
    // The entry is one that changes when saved, so an early write by Init, Fetch or Update would
    // show in the text.
    const std::string before = Head + "Sectors=1\nSectors_1=a,b\n";
    WriteFile(OnDisk, before);
    const WarningRecorder warnings;
    store_.Init(FileName, 0, 0);
    store_.Fetch();
    store_.Update();
    EXPECT_EQ(ReadFile(OnDisk), before);
    store_.Kill();
    EXPECT_EQ(ReadFile(OnDisk), Head + "Sectors=1\nSectors_1=a,b,a\n");
}

// Without a loaded list Kill must not touch the disk; otherwise it would create a file with
// Sectors=0.
TEST_F(INIClassFile, KillOfAStoreNeverOpenedWritesNothing) {
    store_.Kill();
    EXPECT_FALSE(std::filesystem::exists(OnDisk));
    // Nor does a second Kill after the list was released.
    store_.Init(FileName, 0, 0);
    store_.Kill();
    // The first Kill created the file. Removing it makes any write by the second one visible.
    std::filesystem::remove(OnDisk);
    store_.Kill();
    EXPECT_FALSE(std::filesystem::exists(OnDisk));
}

TEST_F(INIClassFile, NameIsResolvedAgainstTheCurrentDirectoryAtEachAccess) {
    WriteFile(OnDisk, Head + "Sectors=1\nSectors_1=a,b,c\n");
    store_.Init(FileName, 0, 0);
    // The list is read in one directory and saved in another. The save finds no file there and
    // builds a new one, holding just the store's own section.
    std::filesystem::create_directory("elsewhere");
    std::filesystem::current_path("elsewhere");
    store_.Kill();
    // Back to the scratch directory, because the checks below use relative paths.
    std::filesystem::current_path(scratch_.Path());
    EXPECT_EQ(ReadFile("elsewhere" / OnDisk), Head + "Sectors=1\nSectors_1=a,b,c\n");
    EXPECT_EQ(ReadFile(OnDisk), Head + "Sectors=1\nSectors_1=a,b,c\n");
}

// A hundred missing entries fail three checks each, 300 in all. The limit of ten falls inside the
// fourth entry, so Sectors_4 is shown once and 290 are summed up.
TEST_F(INIClassFile, ManyReportsEndInOneSummaryLine) {
    WriteFile(OnDisk, Head + "Sectors=100\n");
    const std::string reports = RunStore(store_);
    const std::string shown = Repeat(NotFound("Sectors_1"), 3) + Repeat(NotFound("Sectors_2"), 3) +
                              Repeat(NotFound("Sectors_3"), 3) + NotFound("Sectors_4");
    EXPECT_EQ(reports, shown + NotShown(290));
}

// The count may exceed the entries present by 10000. With two entries 10002 is accepted and 10003
// is cut to 10002. A number too large for an int counts as 2147483647, so the overflowing row with
// one entry ends at 10001.
TEST_F(INIClassFile, OnlyACountFarBeyondTheEntriesIsCut) {
    struct Row {
        std::string_view name;
        std::string count;
        int present;
        std::string padding; // unrelated text before the store's section
        std::size_t read;
        std::string cut;
    };
    // About two million characters of unrelated text, to show that the limit depends on the
    // entries present and not on the size of the file.
    const std::string padding = "[Padding]\n" + Repeat("P=" + std::string(98, 'p') + "\n", 20000);
    // clang-format off
    const Row rows[] = {
        {"MarginAboveTwoEntries", "10002", 2, "", 10002, ""},
        {"OneBeyondTheMargin", "10003", 2, "", 10002, Cut(10003, 2, 10002)},
        {"LargestCount", "2147483647", 2, "", 10002, Cut(2147483647, 2, 10002)},
        {"OverflowingCount", "99999999999999999999", 1, "", 10001, Cut(2147483647, 1, 10001)},
        {"UnrelatedTextChangesNothing", "10003", 2, padding, 10002, Cut(10003, 2, 10002)},
        {"NoEntriesInABigFile", "5000000", 0, padding, 10000, Cut(5000000, 0, 10000)},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text = row.padding + Head + "Sectors=" + row.count + "\n";
        for (int n = 1; n <= row.present; ++n) {
            text += "Sectors_" + std::to_string(n) + "=a,b,c\n";
        }
        // Keys that are not the count's entries do not count as present.
        text += "Sectors_0=x\nSectors_01=x\nSectorsX=x\n";
        WriteFile(OnDisk, text);
        WarningRecorder warnings;
        // Init and Kill are called separately because the size of the list can only be checked
        // between them.
        store_.Init(FileName, 0, 0);
        const std::string reports = warnings.Take();
        ASSERT_TRUE(store_.Sectors());
        EXPECT_EQ(store_.Sectors()->size(), row.read);
        if (row.present > 0) {
            EXPECT_EQ(store_.Sectors()->front(), (INIClass::Sector{"a", "b", "c"}));
        }
        // The cut must be announced before the missing entries are reported. Rows without a cut
        // have an empty prefix, which matches anything; the next check covers them.
        EXPECT_EQ(reports.starts_with(row.cut), true) << reports.substr(0, 200);
        // The search starts after the expected warning, so it finds a second one, or any at all in
        // rows that should not be cut.
        EXPECT_EQ(reports.find("far beyond", row.cut.size()), std::string::npos);
        store_.Kill();
        // The reduced count replaces the original one in the file, so the next run starts from a
        // count that fits.
        EXPECT_NE(ReadFile(OnDisk).find("Sectors=" + std::to_string(row.read) + "\n"),
                  std::string::npos);
    }
}

TEST_F(INIClassFile, UnwritableFileStaysAsItWas) {
    // A save would turn "a" into "a,a,a", so an unwanted write cannot go unnoticed.
    const std::string before = Head + "Sectors=1\nSectors_1=a\n";
    WriteFile(OnDisk, before);
    std::filesystem::permissions(OnDisk, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    RunStore(store_);
    EXPECT_EQ(ReadFile(OnDisk), before);
}

TEST_F(INIClassFile, UnwritableDirectoryGetsNoFile) {
    // Read and execute rights still allow looking up names in the directory, but without the write
    // right an ordinary user cannot create a file there.
    std::filesystem::permissions(scratch_.Path(), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
    RunStore(store_);
    // The rights come back before the check, since an ordinary user could not remove anything from
    // the directory without them.
    std::filesystem::permissions(scratch_.Path(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(OnDisk));
}

// Each obstacle must give exactly one warning over the whole run, although both Init and Kill deal
// with the file.
TEST_F(INIClassFile, FilesItMustNotReplaceAreLeftAloneWithOneWarning) {
    struct Row {
        std::string_view name;
        // Puts the obstacle in place. It returns void because the ASSERT macros used inside need a
        // function without a result.
        std::function<void()> prepare;
        std::string warning; // after the file name
        // Set where a file or link is given to another owner, which an ordinary user may not do.
        bool needsRoot = false;
    };
    const std::string listed = Head + "Sectors=1\nSectors_1=a,b,c\n";
    // clang-format off
    const Row rows[] = {
        {"Directory", [] { std::filesystem::create_directory(OnDisk); },
         "is not a regular file: not read, not replaced"},
        {"Fifo", [] { ASSERT_EQ(::mkfifo("Zentavo.INI", 0644), 0); },
         "is not a regular file: not read, not replaced"},
        {"SparseFileOf100GB", [] { ASSERT_TRUE(WriteSparseFile(OnDisk, 100LL << 30)); },
         "is larger than 64 MB: not read, not replaced"},
        {"JustOverTheBound", [] { ASSERT_TRUE(WriteSparseFile(OnDisk, (64LL << 20) + 1)); },
         "is larger than 64 MB: not read, not replaced"},
        {"DanglingLink", [] { std::filesystem::create_symlink("nowhere.ini", OnDisk); },
         "is a symbolic link that leads to no file: left as it is"},
        {"LoopingLinks", [] {
             // The two links point at each other, so following either one never reaches a file.
             std::filesystem::create_symlink("other.ini", OnDisk);
             std::filesystem::create_symlink("Zentavo.INI", "other.ini");
         }, "is a symbolic link that leads to no file: left as it is"},
        {"FileOfAnotherUser", [&listed] {
             WriteFile(OnDisk, listed);
             ASSERT_EQ(::chown("Zentavo.INI", 65534, 65534), 0);
         }, "belongs to another user: not replaced (Operation not permitted)", true},
        {"LinkToAFileOfAnotherUser", [&listed] {
             WriteFile("theirs.ini", listed);
             ASSERT_EQ(::chown("theirs.ini", 65534, 65534), 0);
             std::filesystem::create_symlink("theirs.ini", OnDisk);
         }, "is a symbolic link that, or whose target, belongs to another user: not followed", true},
        {"LinkOfAnotherUser", [&listed] {
             WriteFile("mine.ini", listed);
             std::filesystem::create_symlink("mine.ini", OnDisk);
             ASSERT_EQ(::lchown("Zentavo.INI", 65534, 65534), 0);
         }, "is a symbolic link that, or whose target, belongs to another user: not followed", true},
    };
    // clang-format on
    RowsNotRunHere notRun("they need root");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows that cannot run are noted by name and reported after the loop, so that a run
        // without root does not pass for a complete one.
        if (row.needsRoot && ::geteuid() != 0) {
            notRun.Add(row.name);
            continue;
        }
        // Earlier rows leave directories, links and link targets behind, so everything goes, not
        // just the store's file.
        for (const std::string& name : scratch_.Listing()) {
            std::filesystem::remove_all(name);
        }
        row.prepare();
        // The name may now stand for a directory, a FIFO or a huge sparse file, so its state is
        // compared by fingerprint and not by reading its text.
        const std::string before = Fingerprint(OnDisk, 1000);
        const std::vector<std::string> names = scratch_.Listing();
        const std::string warnings = RunStore(store_);
        EXPECT_EQ(warnings, Shown() + " " + row.warning + "\n");
        EXPECT_EQ(Fingerprint(OnDisk, 1000), before);
        // An unchanged listing shows that the run left no temporary file behind and removed
        // nothing.
        EXPECT_EQ(scratch_.Listing(), names);
    }
    notRun.Report();
}

// Another file comes in at the last moment of the save: the warning says where each file is,
// whether the other one could be put back or not.
TEST_F(INIClassFile, AFileThatCameInDuringTheSaveIsNamedWhereItIsKept) {
    using runtime::inidisk::ExchangeStep;
    struct Row {
        std::string_view name;
        // Called by the save at its steps, which lets a row interfere at an exact moment without a
        // second process.
        runtime::inidisk::ExchangeHook fault;
        // Builds the expected text after the run, because the name under which the other file is
        // kept is known only from the directory listing.
        std::string (*warning)(const std::vector<std::string>& names);
        bool needsRoot;
    };
    // clang-format off
    const Row rows[] = {
        {"PutBack",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange) {
                 // Written under another name and then renamed over the target, so the store meets
                 // a different file and not its own with new contents.
                 WriteFile("theirs", "[Theirs]\n");
                 std::filesystem::rename("theirs", OnDisk);
             }
         },
         [](const std::vector<std::string>&) {
             return Shown() + " was replaced by another file during the save: that file is kept in"
                              " its place and these settings are not saved (File exists)\n";
         }, false},
        {"KeptUnderAVisibleName",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange) {
                 WriteFile("theirs", "[Theirs]\n");
                 std::filesystem::rename("theirs", OnDisk);
             } else {
                 // At any other step the file that now bears the name is made immutable. Linux
                 // refuses to rename such a file, so putting the other one back fails with
                 // "Operation not permitted". Setting the flag needs root.
                 const int fd = ::open("Zentavo.INI", O_RDONLY);
                 int flags = 0;
                 ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
                 flags |= FS_IMMUTABLE_FL;
                 ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
                 ::close(fd);
             }
         },
         [](const std::vector<std::string>& names) {
             return Shown() + " holds the saved settings, but what another program put there during"
                              " the save could not be put back: it is kept as " + Shown(names.back()) +
                    " (Operation not permitted)\n";
         }, true},
    };
    // clang-format on
    RowsNotRunHere notRun("they need root");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && ::geteuid() != 0) {
            notRun.Add(row.name);
            continue;
        }
        // Written back as a,b,c: a save that changes the file.
        WriteFile(OnDisk, Head + "Sectors=1\nSectors_1=a,b,c,d\n");
        // The hook is set for the runtime and not for this store, so it is cleared right after the
        // run; otherwise it would act on later saves too.
        runtime::inidisk::SetExchangeHook(row.fault);
        const std::string warnings = RunStore(store_);
        runtime::inidisk::SetExchangeHook(nullptr);
        const int fd = ::open("Zentavo.INI", O_RDONLY);
        int flags = 0;
        // Only the second row sets the flag. It has to go before the clean-up, because an
        // immutable file cannot be deleted. Where the flags cannot be read, nothing is changed.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
        const std::vector<std::string> names = scratch_.Listing();
        EXPECT_EQ(warnings, row.warning(names));
        // After a successful put-back the other file bears the original name; when that failed, it
        // is the last name in the listing.
        const std::string kept = row.needsRoot ? names.back() : "Zentavo.INI";
        EXPECT_EQ(ReadFile(kept), "[Theirs]\n");
        for (const std::string& name : names) {
            std::filesystem::remove_all(name);
        }
    }
    notRun.Report();
}

// The refusal to replace such a file concerns saving only: Init must still load its list.
TEST_F(INIClassFile, FileOfAnotherUserIsStillRead) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file to another user";
    }
    WriteFile(OnDisk, Head + "Sectors=1\nSectors_1=a,b,c\n");
    ASSERT_EQ(::chown("Zentavo.INI", 65534, 65534), 0);
    const WarningRecorder warnings;
    store_.Init(FileName, 0, 0);
    EXPECT_EQ(store_.Sectors(), (std::vector<INIClass::Sector>{{"a", "b", "c"}}));
}

// The cut is made when Init stores the name, so the file access and the warning both use the 259
// characters and not the 300 passed in.
TEST(INIClass, FileNameIsCutTo259Characters) {
    ScratchDirectory scratch;
    INIClass store;
    const std::string longName = std::string(300, 'n');
    WarningRecorder warnings;
    store.Init(longName, 0, 0);
    EXPECT_EQ(store.FileName(), std::string(259, 'n'));
    // No file system takes a name that long.
    EXPECT_EQ(warnings.Take(), Shown(std::string(259, 'n')) + " cannot be read: not replaced\n");
}

} // namespace
