/*
 * Drives SaveFile directly with rewriters that change the file, wait or return chosen bytes, and
 * checks the reported problem against what is on disk. SaveFile reads the file, passes the content
 * to the rewriter and replaces the file with the result; if the file changed in between, it reads
 * again and calls the rewriter once more. The tests cover such retries, the mode and attributes
 * carried to the new file, hard links, locking between savers and the size limit.
 */
#include "platform/runtime/IniDisk.h"

#include "tests/platform/runtime/IniTestDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// A save meets whatever another program does to the file between its read and its
// replacement: the rewriter, which runs in exactly that span, does it here.
namespace {

namespace fs = std::filesystem;
using runtime::IniProblem;
using runtime::inidisk::SaveFile;

const std::string Old = "[S]\nk=old\n";
const std::string New = "[S]\nk=new\n";

// Writes to the existing file through its own descriptor and takes no lock, like a program that
// knows nothing of the save.
void Append(const char* line) {
    const int fd = ::open("Zentavo.INI", O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, line, std::strlen(line)), static_cast<ssize_t>(std::strlen(line)));
    ::close(fd);
}

class IniSaveTest : public IniTestDirectory {};

// In the row that appends on each pass, the save reads three times and gives up, so the file ends
// with three "more=1" lines and no "# saved". A single append costs one extra pass, and the second
// result contains both lines.
TEST_F(IniSaveTest, WhatOthersDoDuringTheSaveIsNeverLost) {
    struct Row {
        const char* name;
        bool exists; // a file is there when the save starts
        // Runs inside the rewriter, after the file was read; pass counts from 0.
        std::function<void(int pass)> meanwhile;
        IniProblem problem;
        std::function<void()> check;
        int passes; // how often the save read the file
    };
    // clang-format off
    const Row rows[] = {
        {"a line appended once: saved again from the new content", true,
         [](int pass) { if (pass == 0) { Append("added=1\n"); 
}}, IniProblem::None,
         [] { EXPECT_EQ(ReadFile("Zentavo.INI"), Old + "added=1\n" + "# saved\n"); }, 2},
        {"appended to all the time: left to the other writer", true,
         [](int) { Append("more=1\n"); }, IniProblem::KeepsChanging,
         [] { EXPECT_EQ(ReadFile("Zentavo.INI"), Old + "more=1\nmore=1\nmore=1\n"); }, 3},
        {"replaced by another file: that file is saved", true,
         [](int pass) {
             if (pass == 0) {
                 WriteFile("other", New);
                 fs::rename("other", "Zentavo.INI");
             }
         }, IniProblem::None,
         [] { EXPECT_EQ(ReadFile("Zentavo.INI"), New + "# saved\n"); }, 2},
        {"a link to nowhere appears where no file was: left as it is", false,
         [](int pass) { if (pass == 0) { fs::create_symlink("elsewhere", "Zentavo.INI"); 
}},
         IniProblem::DanglingLink,
         [] {
             EXPECT_TRUE(fs::is_symlink("Zentavo.INI"));
             // exists() follows the link, so false means that nothing was created at its target.
             EXPECT_FALSE(fs::exists("elsewhere"));
         }, 1},
        {"a file appears where no file was: saved from it", false,
         [](int pass) { if (pass == 0) { WriteFile("Zentavo.INI", New); 
}}, IniProblem::None,
         [] { EXPECT_EQ(ReadFile("Zentavo.INI"), New + "# saved\n"); }, 2},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::string& name : Listing()) {
            fs::remove_all(name);
        }
        if (row.exists) {
            WriteBytes("Zentavo.INI", Old);
        }
        int passes = 0;
        const runtime::IniResult result =
            SaveFile("Zentavo.INI", [&](std::string&& current, std::size_t) {
                row.meanwhile(passes++);
                // current was read before the interference above, so the result of a disturbed
                // pass lacks the other program's change and must not reach the disk.
                return std::optional<std::string>(current + "# saved\n");
            });
        EXPECT_EQ(result.problem, row.problem);
        EXPECT_EQ(passes, row.passes);
        row.check();
        for (const std::string& name : Listing()) {
            EXPECT_FALSE(name.ends_with(".tmp")) << name;
        }
    }
}

TEST_F(IniSaveTest, RightsAndNamesOfTheOldFileAreKept) {
    WriteBytes("Zentavo.INI", Old);
    ASSERT_EQ(::chmod("Zentavo.INI", 0640), 0);
    // Some file systems refuse user attributes; the checks on them are then skipped.
    const bool attributes = ::setxattr("Zentavo.INI", "user.note", "kept", 4, 0) == 0;
    ASSERT_EQ(SaveFile("Zentavo.INI", [](std::string&&, std::size_t) { return New; }).problem,
              IniProblem::None);
    struct stat info {};
    ASSERT_EQ(::stat("Zentavo.INI", &info), 0);
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (attributes) {
        // The attribute is stored without a terminator, 4 bytes; the zeroed buffer supplies one
        // for the string comparison.
        char value[16] = {};
        EXPECT_EQ(::getxattr("Zentavo.INI", "user.note", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }

    // A second name would be parted from the file: neither is touched.
    fs::create_hard_link("Zentavo.INI", "second");
    // The rewriter returns Old while the file holds New, so a write that went through would show.
    const runtime::IniResult linked =
        SaveFile("Zentavo.INI", [](std::string&&, std::size_t) { return Old; });
    EXPECT_EQ(linked.problem, IniProblem::HardLinked);
    EXPECT_EQ(ReadFile("second"), New);
    EXPECT_EQ(fs::hard_link_count("Zentavo.INI"), 2u);
}

// Another save (or any program that takes the same lock) holds the file: this one waits for
// it, and leaves the file to a holder that does not let go.
TEST_F(IniSaveTest, ASaveWaitsForTheLockOfAnother) {
    struct Row {
        const char* name;
        bool released; // the holder lets go soon
        IniProblem problem;
        const std::string& after;
    };
    const Row rows[] = {{"let go", true, IniProblem::None, New},
                        {"held", false, IniProblem::Locked, Old}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes("Zentavo.INI", Old);
        // A write lock needs a descriptor that is open for writing.
        const int holder = ::open("Zentavo.INI", O_RDWR);
        ASSERT_GE(holder, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        // Start and length stay zero, which covers the whole file however long it grows.
        lock.l_whence = SEEK_SET;
        // An open file description lock belongs to this open() and not to the process, so it also
        // blocks a save in the same process. A classic fcntl lock would not conflict there.
        ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &lock), 0);
        std::thread letGo([&] {
            if (!row.released) {
                return;
            }
            // Long enough for the save to meet the lock first; closing the descriptor then
            // releases it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::close(holder);
        });
        const runtime::IniResult result =
            SaveFile("Zentavo.INI", [](std::string&&, std::size_t) { return New; });
        letGo.join();
        // The holder that keeps its lock is closed after SaveFile has returned, so the save had to
        // give up by itself.
        if (!row.released) {
            ::close(holder);
        }
        EXPECT_EQ(result.problem, row.problem);
        EXPECT_EQ(ReadFile("Zentavo.INI"), row.after);
    }
}

// Saves side by side, each adding its own line to what it read: the lock puts them in turn,
// so no save starts from content that another is about to replace, and every line stays.
TEST_F(IniSaveTest, SavesSideBySideLoseNoLine) {
    WriteBytes("Zentavo.INI", Old);
    constexpr int Savers = 8;
    std::vector<std::thread> savers;
    // Sized before the threads start, so each writes its own element and the vector doesn't
    // reallocate under them.
    std::vector<runtime::IniResult> results(Savers);
    for (int n = 0; n < Savers; ++n) {
        savers.emplace_back([n, &results] {
            results[n] = SaveFile("Zentavo.INI", [n](std::string&& current, std::size_t) {
                // The line is added to the content just read, so a repeated pass does not add it
                // twice.
                return std::optional<std::string>(current + "saver" + std::to_string(n) + "=1\n");
            });
        });
    }
    for (std::thread& saver : savers) {
        saver.join();
    }
    const std::string after = ReadFile("Zentavo.INI");
    for (int n = 0; n < Savers; ++n) {
        EXPECT_EQ(results[n].problem, IniProblem::None) << n;
        EXPECT_NE(after.find("saver" + std::to_string(n) + "=1\n"), std::string::npos) << n;
    }
    // The finds above would accept a line written twice; the size does not. Each line has 9 bytes
    // as the numbers have one digit, so 10 + 8 * 9 = 82 bytes are expected.
    EXPECT_EQ(after.size(), Old.size() + Savers * std::string("saver0=1\n").size());
}

// The rewriter gets the size limit as its second argument and returns one byte more, the smallest
// result that must be refused.
TEST_F(IniSaveTest, ContentPastTheReadLimitIsNeverWritten) {
    WriteBytes("Zentavo.INI", Old);
    const runtime::IniResult result = SaveFile("Zentavo.INI", [](std::string&&, std::size_t limit) {
        return std::optional<std::string>(std::string(limit + 1, 'x'));
    });
    EXPECT_EQ(result.problem, IniProblem::WouldGrowTooLarge);
    EXPECT_EQ(ReadFile("Zentavo.INI"), Old);
}

} // namespace
