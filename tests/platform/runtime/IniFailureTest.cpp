#include "platform/runtime/IniEntries.h"

#include "tests/platform/runtime/IniTestDirectory.h"

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* FileName = ".\\Zentavo.INI";
const std::string Old = "[__Dont_Touch_Me__]\r\nSectors=1\r\nSectors_1=a,b,c\r\n";

// Write permission is taken away from every class of user: the tests then behave alike for
// root, whom the kernel lets write anyway, and for everyone else.
constexpr fs::perms NoWriteBits =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

class IniFailureTest : public IniTestDirectory {
protected:
    // Every kind of write, with values that would change the file.
    static void TryEveryWrite() {
        runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors", "0", FileName);
        runtime::WriteIniEntry("New", "k", "v", FileName);
        const std::vector<std::pair<std::string, std::string>> entries{{"Sectors", "2"},
                                                                       {"Sectors_2", "d,e,f"}};
        runtime::WriteIniEntries("__Dont_Touch_Me__", entries, FileName);
    }
};

TEST_F(IniFailureTest, ReadOnlyFileStaysAsItWas) {
    WriteBytes("Zentavo.INI", Old);
    fs::permissions("Zentavo.INI", NoWriteBits, fs::perm_options::remove);
    TryEveryWrite();
    EXPECT_EQ(ReadBytes("Zentavo.INI"), Old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "", FileName), "1");
}

TEST_F(IniFailureTest, ReadOnlyDirectoryKeepsItsFile) {
    WriteBytes("Zentavo.INI", Old);
    fs::permissions(Directory(), NoWriteBits, fs::perm_options::remove);
    TryEveryWrite();
    fs::permissions(Directory(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadBytes("Zentavo.INI"), Old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
}

TEST_F(IniFailureTest, ReadOnlyDirectoryGetsNoNewFile) {
    fs::permissions(Directory(), NoWriteBits, fs::perm_options::remove);
    TryEveryWrite();
    fs::permissions(Directory(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(Listing().empty());
}

TEST_F(IniFailureTest, DirectoryInTheFilesPlaceIsLeftAlone) {
    fs::create_directory("Zentavo.INI");
    WriteBytes("Zentavo.INI/inside.txt", Old);
    TryEveryWrite();
    EXPECT_TRUE(fs::is_directory("Zentavo.INI"));
    EXPECT_EQ(ReadBytes("Zentavo.INI/inside.txt"), Old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "none", FileName), "none");
}

TEST_F(IniFailureTest, MissingDirectoryIsNotCreated) {
    runtime::WriteIniEntry("S", "k", "v", ".\\missing\\Zentavo.INI");
    EXPECT_TRUE(Listing().empty());
    EXPECT_EQ(runtime::ReadIniEntry("S", "k", "none", ".\\missing\\Zentavo.INI"), "none");
}

TEST_F(IniFailureTest, AFailedWriteLeavesTheCacheTrue) {
    WriteBytes("Zentavo.INI", Old);
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "", FileName), "1");
    fs::permissions("Zentavo.INI", NoWriteBits, fs::perm_options::remove);
    runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors", "7", FileName);
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "", FileName), "1");
}

} // namespace
