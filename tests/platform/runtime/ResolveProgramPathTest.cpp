/*
 * Checks how file names written in the Windows manner are resolved against the current directory,
 * and that this directory is looked up anew on each call.
 */
#include "platform/runtime/IniEntries.h"

#include "tests/platform/runtime/IniTestDirectory.h"

namespace {

namespace fs = std::filesystem;

class ResolveProgramPathTest : public IniTestDirectory {};

TEST_F(ResolveProgramPathTest, MapsProgramNamesIntoTheCurrentDirectory) {
    struct Row {
        const char* name;
        const char* fileName;
        fs::path expected;
    };
    const Row rows[] = {
        {"program's settings file", ".\\Zentavo.INI", Directory() / "Zentavo.INI"},
        {"bare name", "Zentavo.INI", Directory() / "Zentavo.INI"},
        {"backslashes are separators", "sub\\dir\\x.ini", Directory() / "sub/dir/x.ini"},
        {"forward slashes too", "./sub/x.ini", Directory() / "sub/x.ini"},
        {"parent directory", "..\\x.ini", Directory().parent_path() / "x.ini"},
        {"absolute name kept", "/etc/x.ini", "/etc/x.ini"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Paths compare element by element, so a dot or double dot left in the result would fail
        // its row.
        EXPECT_EQ(runtime::ResolveProgramPath(row.fileName), row.expected);
    }
}

TEST_F(ResolveProgramPathTest, ReadsTheCurrentDirectoryEachTime) {
    fs::create_directory("elsewhere");
    // A directory remembered from before this move would give a path without elsewhere in it.
    fs::current_path("elsewhere");
    EXPECT_EQ(runtime::ResolveProgramPath(".\\Zentavo.INI"), Directory() / "elsewhere/Zentavo.INI");
}

} // namespace
