/*
 * Pins down, byte by byte, what writing settings entries does to a file. The tests start from a
 * known file or from none, write through the runtime functions and compare the raw contents
 * afterwards. Single writes are checked against literal results, batched writes mostly against the
 * same entries written one at a time, so the batch tests rest on the single-write table. File
 * mode, symbolic links and leftover files are checked beside the contents.
 */
#include "platform/runtime/IniEntries.h"

#include "tests/platform/runtime/IniTestDirectory.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tests themselves open plain Zentavo.INI, so they also depend on this backslash name leading
// to that file in the current directory.
constexpr const char* FileName = ".\\Zentavo.INI";

// One write and the whole file it must leave. A missing before means that the file does not exist
// yet, while an empty string is a file of zero bytes.
struct WriteCase {
    const char* name;
    std::optional<std::string> before; // no file when empty
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

class IniWriteTest : public IniTestDirectory {};

// For the row with [A] and an unended x=1, writing k=v to S ends the open line, adds one blank
// line and then the section; where the file already ends in a blank line, no second one is added.
// Names match without regard to case, and a changed line keeps its own spelling and blanks, so
// writing KEY leaves Key as it stood.
TEST_F(IniWriteTest, WritesExactlyTheBytesItMust) {
    // clang-format off
    const WriteCase cases[] = {
        {"new file", std::nullopt, "__Dont_Touch_Me__", "Sectors", "0",
         "[__Dont_Touch_Me__]\nSectors=0\n"},
        {"empty file", "", "S", "k", "v", "[S]\nk=v\n"},
        {"new section after a blank line", "[A]\nx=1\n", "S", "k", "v",
         "[A]\nx=1\n\n[S]\nk=v\n"},
        {"new section, last line without line ending", "[A]\nx=1", "S", "k", "v",
         "[A]\nx=1\n\n[S]\nk=v\n"},
        {"new section, file already ends in a blank line", "[A]\nx=1\n\n", "S", "k", "v",
         "[A]\nx=1\n\n[S]\nk=v\n"},
        {"new key at the end of its section, before the blank lines", "[S]\na=1\n\n\n[B]\nb=2\n",
         "S", "k", "v", "[S]\na=1\nk=v\n\n\n[B]\nb=2\n"},
        {"new key after a closing comment", "[S]\na=1\n; about B\n\n[B]\n", "S", "k", "v",
         "[S]\na=1\n; about B\nk=v\n\n[B]\n"},
        {"new key in an empty section", "[S]\n[B]\n", "S", "k", "v", "[S]\nk=v\n[B]\n"},
        {"new key, section is the last line", "[A]\nx=1\n[S]", "S", "k", "v",
         "[A]\nx=1\n[S]\nk=v\n"},
        {"new key, last line without line ending", "[S]\na=1", "S", "k", "v",
         "[S]\na=1\nk=v\n"},
        {"new key spelled as written", "[S]\n", "s", "MixedCase", "v", "[S]\nMixedCase=v\n"},
        {"changed key keeps its line up to the value", "[S]\n  Key = old  \nz=1\n", "s", "KEY",
         "new", "[S]\n  Key = new  \nz=1\n"},
        {"changed empty value", "[S]\nk=\n", "S", "k", "v", "[S]\nk=v\n"},
        {"value emptied", "[S]\nk=v\n", "S", "k", "", "[S]\nk=\n"},
        {"only the first duplicate key changes", "[S]\nk=1\nk=2\n", "S", "k", "v",
         "[S]\nk=v\nk=2\n"},
        {"first duplicate section gets the key", "[S]\na=1\n\n[s]\nb=2\n", "S", "k", "v",
         "[S]\na=1\nk=v\n\n[s]\nb=2\n"},
        {"a key before any section is not the section's", "k=0\n[S]\n", "S", "k", "v",
         "k=0\n[S]\nk=v\n"},
        {"unchanged value keeps the bytes", "[S]\n k = v \n", "S", "k", "v",
         "[S]\n k = v \n"},
        {"blanks around written names and value dropped", "", " S ", " k ", " v ", "[S]\nk=v\n"},
        {"a value is one line", "[S]\n", "S", "k", "x\r\n[Evil]\ny=1", "[S]\nk=x\n"},
        {"CRLF file stays CRLF: new section", "[A]\r\nx=1\r\n", "S", "k", "v",
         "[A]\r\nx=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"CRLF file stays CRLF: new key", "[S]\r\na=1\r\n\r\n[B]\r\n", "S", "k", "v",
         "[S]\r\na=1\r\nk=v\r\n\r\n[B]\r\n"},
        {"CRLF file stays CRLF: changed key", "[S]\r\nk=old\r\n", "S", "k", "new",
         "[S]\r\nk=new\r\n"},
        {"CRLF file, last line without line ending", "[S]\r\na=1", "S", "k", "v",
         "[S]\r\na=1\r\nk=v\r\n"},
        {"other sections, comments and odd lines untouched",
         "; top\nodd line\n[A]\n\tx = 1 ; not a comment\n[S]\n;k=no\nk=old\n[B]\ny=2",
         "S", "k", "new",
         "; top\nodd line\n[A]\n\tx = 1 ; not a comment\n[S]\n;k=no\nk=new\n[B]\ny=2"},
        {"byte order mark kept", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2", "\xEF\xBB\xBF[S]\nk=2\n"},
        {"a CR inside a value is written as it is", "[S]\nk=1\n", "S", "k", "a\rb,c", "[S]\nk=a\rb,c\n"},
        {"a lone CR at the end is ended before a new key", "[S]\nk=v\r", "S", "j", "w",
         "[S]\nk=v\r\nj=w\n"},
        {"a lone CR at the end of a CRLF file", "[S]\r\nk=v\r", "S", "j", "w",
         "[S]\r\nk=v\r\r\nj=w\r\n"},
        {"a changed last line gets no line ending", "[S]\nk=v", "S", "k", "w", "[S]\nk=w"},
        {"a changed CRLF last line gets none either", "[S]\r\nk=v", "S", "k", "w", "[S]\r\nk=w"},
        {"a changed empty value on the last line", "[S]\nk=", "S", "k", "w", "[S]\nk=w"},
    };
    // clang-format on
    for (const WriteCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Without this, a row that expects a new file would find the previous row's result.
        // Removing a file that is not there is no error.
        std::filesystem::remove("Zentavo.INI");
        if (row.before) {
            WriteBytes("Zentavo.INI", *row.before);
        }
        runtime::WriteIniEntry(row.section, row.key, row.value, FileName);
        EXPECT_EQ(ReadBytes("Zentavo.INI"), row.after);
        // The directory may hold nothing else, so a temporary file left behind fails the row even
        // when the contents are right.
        EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    }
}

TEST_F(IniWriteTest, ChangesAFileAsWrittenOnWindowsOnlyWhereItMust) {
    // clang-format off
    const std::string before =
        "; Zentavo settings\r\n"
        "\r\n"
        "[__Dont_Touch_Me__]\r\n"
        "Sectors=1\r\n"
        "Sectors_1=Window,Main,Position\r\n"
        "\r\n"
        "[Printer]\r\n"
        "Name=Office Laser\r\n";
    // clang-format on
    WriteBytes("Zentavo.INI", before);
    runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors", "2", FileName);
    runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors_1", "Window,Main,Position", FileName);
    // The new key goes right after Sectors_1, before the blank line that closes the section; at
    // the end of the file it would land in Printer.
    runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors_2", "Window,Main,Size", FileName);
    EXPECT_EQ(ReadBytes("Zentavo.INI"), WrittenOnWindows);
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors_2", "", FileName),
              "Window,Main,Size");
}

TEST_F(IniWriteTest, WritesThenReadsBackEveryValue) {
    WriteBytes("Zentavo.INI", "[S]\r\nk=1\r\n");
    runtime::WriteIniEntry("S", "k", "2", FileName);
    EXPECT_EQ(runtime::ReadIniEntry("S", "k", "", FileName), "2");
    runtime::WriteIniEntry("T", "k", "3", FileName);
    EXPECT_EQ(runtime::ReadIniEntry("S", "k", "", FileName), "2");
    EXPECT_EQ(runtime::ReadIniEntry("T", "k", "", FileName), "3");
}

TEST_F(IniWriteTest, KeepsThePermissionBitsOfTheOldFileButNoSpecialOnes) {
    struct Row {
        const char* name;
        mode_t before;
        mode_t after;
    };
    const Row rows[] = {
        {"private", 0600, 0600},         {"group readable", 0640, 0640},
        {"setuid dropped", 04755, 0755}, {"setgid dropped", 02770, 0770},
        {"sticky dropped", 01644, 0644}, {"all three dropped", 07777, 0777},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove("Zentavo.INI");
        WriteBytes("Zentavo.INI", "[S]\nk=1\n");
        // Writing to a file can clear its setuid and setgid bits, so the mode is set last, just
        // before the call under test.
        ASSERT_EQ(::chmod("Zentavo.INI", row.before), 0);
        EXPECT_EQ(runtime::WriteIniEntry("S", "k", "2", FileName), runtime::IniProblem::None);
        EXPECT_EQ(ReadBytes("Zentavo.INI"), "[S]\nk=2\n");
        struct stat info {};
        ASSERT_EQ(::stat("Zentavo.INI", &info), 0);
        // The mask drops the file type from st_mode and keeps the special bits, so a surviving
        // setuid bit would show: 04755 must come back as 0755.
        EXPECT_EQ(info.st_mode & 07777, row.after);
    }
}

// Many writes in one pass must give byte for byte what one write per entry gives.
TEST_F(IniWriteTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
    namespace fs = std::filesystem;
    fs::create_directory("shared");
    WriteBytes("shared/Zentavo.INI", "[S]\nk=1\n");
    // The link sits where the program looks. A write that simply replaced that name would leave a
    // plain file here and the old value in shared.
    fs::create_symlink("shared/Zentavo.INI", "Zentavo.INI");
    runtime::WriteIniEntry("S", "k", "2", FileName);
    EXPECT_TRUE(fs::is_symlink("Zentavo.INI"));
    EXPECT_EQ(ReadBytes("shared/Zentavo.INI"), "[S]\nk=2\n");
    EXPECT_EQ(runtime::ReadIniEntry("S", "k", "", FileName), "2");
}

// Holds no expected result, since the same entries written singly supply it. The list is ordered
// and may name a key more than once.
struct BatchCase {
    const char* name;
    std::optional<std::string> before;
    const char* section;
    std::vector<std::pair<std::string, std::string>> entries;
};

TEST_F(IniWriteTest, ManyWritesInOnePassEqualOneWriteEach) {
    // clang-format off
    const BatchCase cases[] = {
        {"new file", std::nullopt, "__Dont_Touch_Me__",
         {{"Sectors", "2"}, {"Sectors_1", "a,b,c"}, {"Sectors_2", "d,e,f"}}},
        {"no entries", "[S]\nk=1", "S", {}},
        {"no entries, no file", std::nullopt, "S", {}},
        {"existing, new and unchanged keys", "[S]\r\nSectors=5\r\nSectors_1=a,a,a\r\n\r\n[T]\r\nx=1",
         "s", {{"SECTORS", "2"}, {"sectors_1", "a,a,a"}, {"Sectors_2", ",,"}, {"Sectors_3", "x"}}},
        {"a key written twice", "[S]\nk=1\n", "S",
         {{"k", "2"}, {"new", "a"}, {"K", "3"}, {"NEW", "b"}, {"k", "1"}}},
        {"new section in a file without line ending", "[A]\nx=1", "S", {{"a", "1"}, {"b", "2"}}},
        {"into the first of duplicate sections", "[S]\n[T]\n[S]\nk=1\n", "S", {{"k", "2"}, {"j", "3"}}},
        {"names and values with blanks and line breaks", "[S]\n k = 1\n", " S ",
         {{" k ", " 2 "}, {"n\new", "v\nx=y"}}},
    };
    // clang-format on
    for (const BatchCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove("batch.ini");
        std::filesystem::remove("single.ini");
        if (row.before) {
            WriteBytes("batch.ini", *row.before);
            WriteBytes("single.ini", *row.before);
        }
        runtime::WriteIniEntries(row.section, row.entries, "batch.ini");
        // For the row with a key written twice, the single writes take k through 2 and 3 back to
        // 1, and new from a to b. The batch must therefore let the last value win while each key
        // keeps its first spelling.
        for (const auto& [key, value] : row.entries) {
            runtime::WriteIniEntry(row.section, key, value, "single.ini");
        }
        // A missing file can read the same as an empty one, so existence is compared by itself.
        // With no entries and no start file the loop above makes nothing, so the batch must not
        // create a file either.
        EXPECT_EQ(std::filesystem::exists("batch.ini"), std::filesystem::exists("single.ini"));
        EXPECT_EQ(ReadBytes("batch.ini"), ReadBytes("single.ini"));
    }
}

TEST_F(IniWriteTest, ManyWritesOfANewFileGiveTheStoreLayout) {
    const std::vector<std::pair<std::string, std::string>> entries{
        {"Sectors", "2"}, {"Sectors_1", "a,b,c"}, {"Sectors_2", "d,e,f"}};
    // Comparing the two ways of writing would miss a mistake common to both, so this layout is
    // spelled out: entries in list order and no blank line before the first section.
    runtime::WriteIniEntries("__Dont_Touch_Me__", entries, FileName);
    EXPECT_EQ(ReadBytes("Zentavo.INI"),
              "[__Dont_Touch_Me__]\nSectors=2\nSectors_1=a,b,c\nSectors_2=d,e,f\n");
}

} // namespace
