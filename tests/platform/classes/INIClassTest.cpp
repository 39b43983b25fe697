#include "platform/classes/INIClass.h"

#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view FileName = ".\\Zentavo.INI";
const std::filesystem::path OnDisk = "Zentavo.INI";

constexpr std::string_view Check = "INIClass: warning: consistency check failed\n";

std::string NotFound(std::string_view key) {
    return "INIClass: warning: consistency check failed: INI Assert: Could not find " +
           std::string(key) + " in sector __Dont_Touch_Me__ of .\\Zentavo.INI\n";
}

std::string Repeat(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// One run of the store as the frame makes it: Init, Update, Kill. Returns what the store
// wrote on standard error.
std::string RunStore(INIClass& store) {
    testing::internal::CaptureStderr();
    store.Init(FileName, 0, 0);
    store.Update();
    store.Kill();
    return testing::internal::GetCapturedStderr();
}

struct FileRow {
    std::string_view name;
    std::optional<std::string> before; // no file when empty
    std::string after;
    std::string reports;
};

const std::string X120 = std::string(120, 'x');
const std::string X99 = std::string(99, 'x');
const std::string Head = "[__Dont_Touch_Me__]\n";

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
        {"CountLargestInt", Head + "Sectors=2147483647\nSectors_1=a,b,c\nSectors_2=d,e,f\n",
         Head + "Sectors=2\nSectors_1=a,b,c\nSectors_2=d,e,f\n",
         "INIClass: warning: consistency check failed: INI Assert: Sectors count 2147483647 is "
         "more than .\\Zentavo.INI can hold; read 2 entries up to the first missing key Sectors_3\n"},
        {"CountOverflows", Head + "Sectors=99999999999999999999\nSectors_1=a,b,c\n",
         Head + "Sectors=1\nSectors_1=a,b,c\n",
         "INIClass: warning: consistency check failed: INI Assert: Sectors count 2147483647 is "
         "more than .\\Zentavo.INI can hold; read 1 entries up to the first missing key Sectors_2\n"},
        {"CountLargerThanFileNoEntries", Head + "Sectors=40\n", Head + "Sectors=0\n",
         "INIClass: warning: consistency check failed: INI Assert: Sectors count 40 is more than "
         ".\\Zentavo.INI can hold; read 0 entries up to the first missing key Sectors_1\n"},
    };
    // clang-format on
}

class INIClassFile : public testing::Test {
protected:
    ScratchDirectory scratch_;
    INIClass store_;
};

TEST_F(INIClassFile, WritesBackTheListItRead) {
    for (const FileRow& row : FileRows()) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(OnDisk);
        if (row.before)
            WriteFile(OnDisk, *row.before);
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
        if (row.before)
            WriteFile(OnDisk, *row.before);
        RunStore(store_);
        const std::string afterFirst = ReadFile(OnDisk);
        const std::string reports = RunStore(store_);
        EXPECT_EQ(ReadFile(OnDisk), afterFirst);
        // Whatever the first run found, what it wrote back reads cleanly.
        EXPECT_EQ(reports, "");
    }
}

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
    EXPECT_FALSE(store_.Sectors());
    testing::internal::CaptureStderr();
    store_.Init(FileName, 0, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store_.FileName(), FileName);
    EXPECT_EQ(store_.NVType(), 0);
    EXPECT_EQ(store_.ExtraData(), 0);
    const std::vector<INIClass::Sector> expected{{"a", "b", "c"}, {"d", "d", "d"}};
    EXPECT_EQ(store_.Sectors(), expected);
    store_.Kill();
    EXPECT_FALSE(store_.Sectors());
}

TEST_F(INIClassFile, OnlyKillWritesTheFile) {
    const std::string before = Head + "Sectors=1\nSectors_1=a,b\n";
    WriteFile(OnDisk, before);
    testing::internal::CaptureStderr();
    store_.Init(FileName, 0, 0);
    testing::internal::GetCapturedStderr();
    store_.Fetch();
    store_.Update();
    EXPECT_EQ(ReadFile(OnDisk), before);
    store_.Kill();
    EXPECT_EQ(ReadFile(OnDisk), Head + "Sectors=1\nSectors_1=a,b,a\n");
}

TEST_F(INIClassFile, KillOfAStoreNeverOpenedWritesNothing) {
    store_.Kill();
    EXPECT_FALSE(std::filesystem::exists(OnDisk));
    // Nor does a second Kill after the list was released.
    store_.Init(FileName, 0, 0);
    store_.Kill();
    std::filesystem::remove(OnDisk);
    store_.Kill();
    EXPECT_FALSE(std::filesystem::exists(OnDisk));
}

TEST_F(INIClassFile, NameIsResolvedAgainstTheCurrentDirectoryAtEachAccess) {
    WriteFile(OnDisk, Head + "Sectors=1\nSectors_1=a,b,c\n");
    store_.Init(FileName, 0, 0);
    std::filesystem::create_directory("elsewhere");
    std::filesystem::current_path("elsewhere");
    store_.Kill();
    std::filesystem::current_path(scratch_.Path());
    EXPECT_EQ(ReadFile("elsewhere" / OnDisk), Head + "Sectors=1\nSectors_1=a,b,c\n");
    EXPECT_EQ(ReadFile(OnDisk), Head + "Sectors=1\nSectors_1=a,b,c\n");
}

TEST_F(INIClassFile, ManyReportsEndInOneSummaryLine) {
    // A count that the file is large enough to hold but whose keys are missing.
    WriteFile(OnDisk, "[Padding]\nP=" + std::string(2000, 'p') + "\n" + Head + "Sectors=100\n");
    const std::string reports = RunStore(store_);
    const std::string shown = Repeat(NotFound("Sectors_1"), 3) + Repeat(NotFound("Sectors_2"), 3) +
                              Repeat(NotFound("Sectors_3"), 3) + NotFound("Sectors_4");
    EXPECT_EQ(reports, shown + "INIClass: warning: 290 more failed consistency checks in "
                               ".\\Zentavo.INI not shown\n");
}

TEST_F(INIClassFile, UnwritableFileStaysAsItWas) {
    const std::string before = Head + "Sectors=1\nSectors_1=a\n";
    WriteFile(OnDisk, before);
    std::filesystem::permissions(OnDisk, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    RunStore(store_);
    EXPECT_EQ(ReadFile(OnDisk), before);
}

TEST_F(INIClassFile, UnwritableDirectoryGetsNoFile) {
    std::filesystem::permissions(scratch_.Path(), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
    RunStore(store_);
    std::filesystem::permissions(scratch_.Path(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(OnDisk));
}

TEST_F(INIClassFile, DirectoryInTheFilesPlace) {
    std::filesystem::create_directory(OnDisk);
    const std::string reports = RunStore(store_);
    EXPECT_EQ(reports, "");
    EXPECT_TRUE(std::filesystem::is_directory(OnDisk));
    EXPECT_TRUE(std::filesystem::is_empty(OnDisk));
    // Nothing else was left behind in the directory either.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("."))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(INIClass, FileNameIsCutTo259Characters) {
    ScratchDirectory scratch;
    INIClass store;
    const std::string longName = std::string(300, 'n');
    store.Init(longName, 0, 0);
    EXPECT_EQ(store.FileName(), std::string(259, 'n'));
}

} // namespace
