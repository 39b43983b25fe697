/*
 * Pins down how settings files are parsed: each row of a table writes a file, asks for one entry
 * and compares the answer. Further tests cover a missing file, a sample with Windows content, and
 * file names in subfolders or with absolute paths. A read that finds nothing returns the caller's
 * default and leaves the disk alone.
 */
#include "platform/runtime/IniEntries.h"

#include "tests/platform/runtime/IniTestDirectory.h"

#include <string>

namespace {

constexpr const char* FileName = ".\\Zentavo.INI";

struct ReadCase {
    const char* name;
    // A std::string, since the row with NUL bytes needs its length given: 12 bytes there, where a
    // plain C string would end after the 7 of "[S]\nk=a".
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
};

class IniReadTest : public IniTestDirectory {};

// Lookup stops at the first section of a matching name. With "[S]\na=1\n[T]\n[s]\nk=late\n" the
// first S has no k, and the answer is the default although a later [s] has one. A line ends at LF,
// and one CR before it is dropped; any other CR is text, so "[S]\rk=v\n" is a single header line
// without entries.
TEST_F(IniReadTest, ReadsEntriesTheWayAWindowsSettingsFileIsRead) {
    // clang-format off
    const ReadCase cases[] = {
        {"plain entry", "[S]\nk=v\n", "S", "k", "v"},
        {"section name in any case", "[Main]\nk=v\n", "mAIN", "k", "v"},
        {"key name in any case", "[S]\nSectors=3\n", "S", "SECTORS", "3"},
        {"blanks around names and value", "  [  S  ]  \n \t key \t=  a value \t\n", "S", "key", "a value"},
        {"blanks around the asked names", "[S]\nk=v\n", " S ", " k ", "v"},
        {"CRLF line endings", "[S]\r\nk=v\r\nm=w\r\n", "S", "k", "v"},
        {"CRLF last line", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"last line without a line ending", "[S]\nk=v", "S", "k", "v"},
        {"empty value is not the default", "[S]\nk=\n", "S", "k", ""},
        {"equals sign inside the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"comment line is not an entry", "[S]\n;k=hidden\n", "S", "k", "default"},
        {"indented comment line", "[S]\n   ; k=hidden\nk=v\n", "S", "k", "v"},
        {"line without equals sign", "[S]\nk\n", "S", "k", "default"},
        {"first of duplicate keys wins", "[S]\nk=first\nK=second\n", "S", "k", "first"},
        {"first of duplicate sections wins", "[S]\na=1\n[T]\n[s]\nk=late\n", "S", "k", "default"},
        {"key of a duplicate section", "[S]\nk=first\n[s]\nk=second\n", "S", "k", "first"},
        {"keys before any section belong to none", "k=loose\n[S]\n", "S", "k", "default"},
        {"section ends at the next one", "[S]\na=1\n[T]\nk=v\n", "S", "k", "default"},
        {"text after the closing bracket", "[S] ; note\nk=v\n", "S", "k", "v"},
        {"header without closing bracket", "[S\nk=v\n", "S", "k", "v"},
        {"byte order mark before the first section", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"missing section", "[S]\nk=v\n", "T", "k", "default"},
        {"missing key", "[S]\nk=v\n", "S", "other", "default"},
        {"empty file", "", "S", "k", "default"},
        {"lone CR is part of the line", "[S]\rk=v\n", "S", "k", "default"},
        {"CR inside a value is part of it", "[S]\nk=a\rb,c\r\n", "S", "k", "a\rb,c"},
        {"CR before the key's line feed only", "[S]\r\nk\r=v\r\n", "S", "k", "v"},
        {"NUL bytes are text", std::string("[S]\nk=a\0b\n\0\n", 12), "S", "k", std::string("a\0b", 3)},
    };
    // clang-format on
    for (const ReadCase& row : cases) {
        SCOPED_TRACE(row.name);
        WriteBytes("Zentavo.INI", row.file);
        // The default differs from each value in the files, so an empty value that was found can
        // be told from a missing key.
        EXPECT_EQ(runtime::ReadIniEntry(row.section, row.key, "default", FileName), row.expected);
    }
}

// The default comes back unchanged, whether it is empty or not.
TEST_F(IniReadTest, MissingFileGivesTheDefault) {
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "", FileName), "");
    EXPECT_EQ(runtime::ReadIniEntry("S", "k", "---Unknown---", FileName), "---Unknown---");
    EXPECT_TRUE(Listing().empty()) << "reading must not create the file";
}

TEST_F(IniReadTest, ReadsAFileAsWrittenOnWindows) {
    WriteBytes("Zentavo.INI", WrittenOnWindows);
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "", FileName), "2");
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors_1", "", FileName),
              "Window,Main,Position");
    // Section and key are asked for in lower case here, and both have to match the mixed case in
    // the file.
    EXPECT_EQ(runtime::ReadIniEntry("__dont_touch_me__", "sectors_2", "", FileName),
              "Window,Main,Size");
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors_3", "---Unknown---", FileName),
              "---Unknown---");
    EXPECT_EQ(runtime::ReadIniEntry("Printer", "Name", "", FileName), "Office Laser");
}

TEST_F(IniReadTest, ReadsAnyFileNameItIsGiven) {
    std::filesystem::create_directory("sub");
    WriteBytes("sub/other.ini", "[S]\nk=sub\n");
    EXPECT_EQ(runtime::ReadIniEntry("S", "k", "", ".\\sub\\other.ini"), "sub");
    // An absolute path with forward slashes has to work as well as the relative one with
    // backslashes.
    EXPECT_EQ(runtime::ReadIniEntry("S", "k", "", (Directory() / "sub/other.ini").string()), "sub");
}

} // namespace
