#include "platform/runtime/IniEntries.h"

#include "platform/runtime/IniDisk.h"
#include "platform/runtime/IniDiskSeams.h"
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
    static std::string Value() { return runtime::ReadIniEntry("S", "k", "none", FileName); }

    // Overwrites the file where it is, keeping its inode and, here, its size.
    static void ChangeInPlace(const std::string& bytes) {
        std::fstream file("Zentavo.INI", std::ios::in | std::ios::out | std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good());
    }

    static void SetModifiedTime(std::time_t seconds) {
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
    ChangeInPlace("[S]\nk=2\n");
    SetModifiedTime(tick);
    EXPECT_EQ(Value(), "2");
}

TEST_F(IniCacheTest, NoticesAChangeOfAnOldFile) {
    WriteBytes("Zentavo.INI", "[S]\nk=1\n");
    SetModifiedTime(std::time(nullptr) - 3600);
    EXPECT_EQ(Value(), "1");
    EXPECT_EQ(Value(), "1");
    ChangeInPlace("[S]\nk=2\n");
    EXPECT_EQ(Value(), "2");
}

TEST_F(IniCacheTest, NoticesAChangeRightAfterItsOwnWrite) {
    runtime::WriteIniEntry("S", "k", "1", FileName);
    ChangeInPlace("[S]\nk=9\n");
    EXPECT_EQ(Value(), "9");
    runtime::WriteIniEntry("S", "j", "2", FileName);
    EXPECT_EQ(ReadBytes("Zentavo.INI"), "[S]\nk=9\nj=2\n")
        << "a write starts from the file on disk";
}

TEST_F(IniCacheTest, NoticesAReplacedOrRemovedFile) {
    WriteBytes("Zentavo.INI", "[S]\nk=1\n");
    EXPECT_EQ(Value(), "1");
    WriteBytes("other.ini", "[S]\nk=2\n");
    fs::rename("other.ini", "Zentavo.INI");
    EXPECT_EQ(Value(), "2");
    fs::remove("Zentavo.INI");
    EXPECT_EQ(Value(), "none");
    runtime::WriteIniEntry("S", "j", "v", FileName);
    EXPECT_EQ(ReadBytes("Zentavo.INI"), "[S]\nj=v\n");
}

TEST_F(IniCacheTest, AFileDatedAheadOrBackIsNotReadWholeForEveryEntry) {
    // Copies keep their modification time, which may lie anywhere; the change time is the
    // kernel's own. Once the current tick is over, entries come from the cached copy.
    struct Row {
        const char* name;
        std::time_t offset;
    };
    const Row rows[] = {
        {"a day ahead", 24 * 3600},
        {"ten years ahead", 10LL * 365 * 24 * 3600},
        {"an hour back", -3600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text = "[S]\n";
        for (int n = 0; n < 200; ++n) {
            text += "k" + std::to_string(n) + "=" + std::to_string(n) + "\n";
        }
        WriteBytes("Zentavo.INI", text);
        SetModifiedTime(std::time(nullptr) + row.offset);
        // Within the file clock's tick of the last change a read must read the file; wait for
        // the first read that does not (a tick, or 2 s where the file system keeps seconds).
        for (int wait = 0; wait < 100; ++wait) {
            const std::uint64_t reads = runtime::inidisk::WholeFileReads();
            EXPECT_EQ(Value(), "none");
            if (runtime::inidisk::WholeFileReads() == reads) {
                break;
            }
            ::usleep(50 * 1000);
        }
        const std::uint64_t before = runtime::inidisk::WholeFileReads();
        for (int n = 0; n < 200; ++n) {
            EXPECT_EQ(runtime::ReadIniEntry("S", "k" + std::to_string(n), "", FileName),
                      std::to_string(n));
        }
        EXPECT_EQ(runtime::inidisk::WholeFileReads(), before);
        // And each read is still a fresh one.
        ChangeInPlace("[S]\nk0=x");
        EXPECT_EQ(runtime::ReadIniEntry("S", "k0", "", FileName), "x");
    }
}

TEST_F(IniCacheTest, FollowsTheCurrentDirectory) {
    WriteBytes("Zentavo.INI", "[S]\nk=outer\n");
    fs::create_directory("inner");
    WriteBytes("inner/Zentavo.INI", "[S]\nk=inner\n");
    EXPECT_EQ(Value(), "outer");
    fs::current_path("inner");
    EXPECT_EQ(Value(), "inner");
    runtime::WriteIniEntry("S", "k", "changed", FileName);
    fs::current_path(Directory());
    EXPECT_EQ(Value(), "outer");
    EXPECT_EQ(ReadBytes("inner/Zentavo.INI"), "[S]\nk=changed\n");
}

} // namespace
