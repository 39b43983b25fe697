/*
 * Holds reads of a settings entry to what is on disk now, however the file came to change. The
 * tests read once through Value(), so that there is an earlier answer to go stale, then change,
 * replace or remove the file without the runtime's help, or move to another directory, and read
 * again. The writes are held to the same rule: they must build on the current file.
 */
#include "platform/runtime/IniEntries.h"

#include "tests/platform/runtime/IniTestDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* FileName = ".\\Zentavo.INI";

class IniCacheTest : public IniTestDirectory {
protected:
    // A missing file or key gives "none", which no test stores as a value.
    static std::string Value() { return runtime::ReadIniEntry("S", "k", "none", FileName); }

    // Overwrites the file where it is, keeping its inode and, here, its size.
    static void ChangeInPlace(const std::string& bytes) {
        // Opening for both in and out neither creates nor truncates the file, so the new bytes
        // must be as long as the old ones or a tail of the old text stays.
        std::fstream file("Zentavo.INI", std::ios::in | std::ios::out | std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good());
    }

    static void SetModifiedTime(std::time_t seconds) {
        // The first time is the last access, the second the last modification. Nanoseconds are
        // zero, so two calls with the same seconds leave equal stamps.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, "Zentavo.INI", times, 0), 0);
    }
};

TEST_F(IniCacheTest, NoticesAChangeInPlaceRightAfterARead) {
    // Same size, same inode, and most likely the same clock tick as the first version.
    WriteBytes("Zentavo.INI", "[S]\nk=1\n");
    EXPECT_EQ(Value(), "1");
    ChangeInPlace("[S]\nk=2\n");
    EXPECT_EQ(Value(), "2");
    ChangeInPlace("[S]\nk=3\n");
    EXPECT_EQ(Value(), "3");
}

TEST_F(IniCacheTest, NoticesAChangeThatLeavesTheStampAsItWas) {
    // Two versions written within one tick of the file clock have the same time; a time that
    // has not passed yet stands for that tick here, on any kernel.
    WriteBytes("Zentavo.INI", "[S]\nk=1\n");
    const std::time_t tick = std::time(nullptr) + 3600;
    SetModifiedTime(tick);
    EXPECT_EQ(Value(), "1");
    // Size, inode and modification time all end up equal to those of the first version, so
    // comparing these three alone would still give "1".
    ChangeInPlace("[S]\nk=2\n");
    SetModifiedTime(tick);
    EXPECT_EQ(Value(), "2");
}

TEST_F(IniCacheTest, NoticesAChangeOfAnOldFile) {
    WriteBytes("Zentavo.INI", "[S]\nk=1\n");
    SetModifiedTime(std::time(nullptr) - 3600);
    EXPECT_EQ(Value(), "1");
    // The second read may be answered from what the first one learned; the change after it must
    // still be seen.
    EXPECT_EQ(Value(), "1");
    ChangeInPlace("[S]\nk=2\n");
    EXPECT_EQ(Value(), "2");
}

TEST_F(IniCacheTest, NoticesAChangeRightAfterItsOwnWrite) {
    runtime::WriteIniEntry("S", "k", "1", FileName);
    ChangeInPlace("[S]\nk=9\n");
    EXPECT_EQ(Value(), "9");
    // Had this write started from the k=1 remembered earlier, the 9 put there by someone else
    // would be lost.
    runtime::WriteIniEntry("S", "j", "2", FileName);
    EXPECT_EQ(ReadBytes("Zentavo.INI"), "[S]\nk=9\nj=2\n")
        << "a write starts from the file on disk";
}

TEST_F(IniCacheTest, NoticesAReplacedOrRemovedFile) {
    WriteBytes("Zentavo.INI", "[S]\nk=1\n");
    EXPECT_EQ(Value(), "1");
    WriteBytes("other.ini", "[S]\nk=2\n");
    // The rename puts another inode of the same size under the name.
    fs::rename("other.ini", "Zentavo.INI");
    EXPECT_EQ(Value(), "2");
    fs::remove("Zentavo.INI");
    EXPECT_EQ(Value(), "none");
    // The removed file's k must not come back with the new key.
    runtime::WriteIniEntry("S", "j", "v", FileName);
    EXPECT_EQ(ReadBytes("Zentavo.INI"), "[S]\nj=v\n");
}

TEST_F(IniCacheTest, FollowsTheCurrentDirectory) {
    WriteBytes("Zentavo.INI", "[S]\nk=outer\n");
    fs::create_directory("inner");
    WriteBytes("inner/Zentavo.INI", "[S]\nk=inner\n");
    EXPECT_EQ(Value(), "outer");
    // The name passed in stays the same but now means another file, so an answer kept under the
    // bare name would be wrong.
    fs::current_path("inner");
    EXPECT_EQ(Value(), "inner");
    runtime::WriteIniEntry("S", "k", "changed", FileName);
    fs::current_path(Directory());
    EXPECT_EQ(Value(), "outer");
    EXPECT_EQ(ReadBytes("inner/Zentavo.INI"), "[S]\nk=changed\n");
}

} // namespace
