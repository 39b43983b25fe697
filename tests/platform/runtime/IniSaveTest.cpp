#include "platform/runtime/IniDisk.h"
#include "platform/runtime/IniDiskSeams.h"

#include "tests/platform/runtime/IniTestDirectory.h"
#include "tests/support/RowsNotRunHere.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// A save meets whatever another program does to the file between its read and its
// replacement: the rewriter, which runs in exactly that span, does it here.
extern char** environ;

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

class IniSaveTest : public IniTestDirectory {
protected:
    void TearDown() override {
        runtime::inidisk::SetExchangeHook(nullptr);
        runtime::inidisk::UseExchange(true);
    }
};

std::string Saved(std::string& current, std::size_t) {
    return current + "# saved\n";
}

struct stat StatusOf(const char* name) {
    struct stat info {};
    EXPECT_EQ(::lstat(name, &info), 0) << name;
    return info;
}

// Sets or clears a flag of FS_IOC_GETFLAGS on the file or directory `name`.
bool SetFlag(const char* name, int flag, bool on) {
    const int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return done;
}

int FlagsOf(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int flags = 0;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        flags = -1;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return flags;
}

int RecordLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

std::vector<std::string> Temporaries(const std::vector<std::string>& listing) {
    std::vector<std::string> names;
    for (const std::string& name : listing) {
        if (name.ends_with(".tmp")) {
            names.push_back(name);
        }
    }
    return names;
}

TEST_F(IniSaveTest, WhatOthersDoDuringTheSaveIsNeverLost) {
    struct Row {
        const char* name;
        bool exists; // a file is there when the save starts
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
            SaveFile("Zentavo.INI", [&](std::string& current, std::size_t) {
                row.meanwhile(passes++);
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
    const bool attributes = ::setxattr("Zentavo.INI", "user.note", "kept", 4, 0) == 0;
    ASSERT_EQ(SaveFile("Zentavo.INI", [](std::string&, std::size_t) { return New; }).problem,
              IniProblem::None);
    struct stat info {};
    ASSERT_EQ(::stat("Zentavo.INI", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (attributes) {
        char value[16] = {};
        EXPECT_EQ(::getxattr("Zentavo.INI", "user.note", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }

    // A second name would be parted from the file: neither is touched.
    fs::create_hard_link("Zentavo.INI", "second");
    const runtime::IniResult linked =
        SaveFile("Zentavo.INI", [](std::string&, std::size_t) { return Old; });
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
        int (*lock)(int fd);
        int mode = O_RDONLY; // only the lock, not a writer, is then in the save's way
    };
    // clang-format off
    const Row rows[] = {
        {"a record write lock, let go", true, IniProblem::None, New,
         [](int fd) { return RecordLock(fd, F_WRLCK); }, O_RDWR},
        {"a record write lock, held", false, IniProblem::Locked, Old,
         [](int fd) { return RecordLock(fd, F_WRLCK); }, O_RDWR},
        {"a reader's record lock, held", false, IniProblem::Locked, Old,
         [](int fd) { return RecordLock(fd, F_RDLCK); }},
        {"flock, as flock(1) takes it, let go", true, IniProblem::None, New,
         [](int fd) { return ::flock(fd, LOCK_EX); }},
        {"a shared flock, held", false, IniProblem::Locked, Old,
         [](int fd) { return ::flock(fd, LOCK_SH); }},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes("Zentavo.INI", Old);
        const int holder = ::open("Zentavo.INI", row.mode);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(row.lock(holder), 0);
        std::thread letGo([&] {
            if (!row.released) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::close(holder);
        });
        const runtime::IniResult result =
            SaveFile("Zentavo.INI", [](std::string&, std::size_t) { return New; });
        letGo.join();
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
    std::vector<runtime::IniResult> results(Savers);
    for (int n = 0; n < Savers; ++n) {
        savers.emplace_back([n, &results] {
            results[n] = SaveFile("Zentavo.INI", [n](std::string& current, std::size_t) {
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
    EXPECT_EQ(after.size(), Old.size() + Savers * std::string("saver0=1\n").size());
}

TEST_F(IniSaveTest, ContentPastTheReadLimitIsNeverWritten) {
    WriteBytes("Zentavo.INI", Old);
    const runtime::IniResult result = SaveFile("Zentavo.INI", [](std::string&, std::size_t limit) {
        return std::optional<std::string>(std::string(limit + 1, 'x'));
    });
    EXPECT_EQ(result.problem, IniProblem::WouldGrowTooLarge);
    EXPECT_EQ(ReadFile("Zentavo.INI"), Old);
}

// What another program does in the instant between the save's last check and the exchange
// (the hook runs there, once): the exchange takes out a file that is no longer as it was read,
// and the save puts it back and starts again from it.
TEST_F(IniSaveTest, ALastMomentChangeIsPutBackAndSavedFrom) {
    struct Row {
        const char* name;
        void (*change)(runtime::inidisk::ExchangeStep);
        IniProblem problem;
        std::function<void()> check;
        bool needsRoot = false;
    };
    static std::atomic<int> Changes{0};
    using runtime::inidisk::ExchangeStep;
    // clang-format off
    const Row rows[] = {
        {"a hard link: both names stay on the old file",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange && Changes++ == 0) {
                 fs::create_hard_link("Zentavo.INI", "second");
             }
         }, IniProblem::HardLinked,
         [] {
             EXPECT_EQ(ReadFile("Zentavo.INI"), Old);
             EXPECT_EQ(StatusOf("second").st_ino, StatusOf("Zentavo.INI").st_ino);
         }},
        {"chmod 600: the new file is 0600 too",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange && Changes++ == 0) {
                 ::chmod("Zentavo.INI", 0600);
             }
         }, IniProblem::None,
         [] {
             EXPECT_EQ(ReadFile("Zentavo.INI"), Old + "# saved\n");
             EXPECT_EQ(StatusOf("Zentavo.INI").st_mode & 07777, 0600u);
         }},
        {"an attribute set: the new file has it",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange && Changes++ == 0) {
                 ::setxattr("Zentavo.INI", "user.late", "1", 1, 0);
             }
         }, IniProblem::None,
         [] {
             char value[4] = {};
             EXPECT_EQ(::getxattr("Zentavo.INI", "user.late", value, sizeof value), 1);
         }},
        {"the nodump flag set: the new file has it",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange && Changes++ == 0) {
                 SetFlag("Zentavo.INI", FS_NODUMP_FL, true);
             }
         }, IniProblem::None,
         [] { EXPECT_NE(FlagsOf("Zentavo.INI") & FS_NODUMP_FL, 0); }},
        {"another group given: the new file has it",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange && Changes++ == 0) {
                 ::chown("Zentavo.INI", static_cast<uid_t>(-1), ::getgrnam("daemon")->gr_gid);
             }
         }, IniProblem::None,
         [] {
             EXPECT_EQ(ReadFile("Zentavo.INI"), Old + "# saved\n");
             EXPECT_EQ(StatusOf("Zentavo.INI").st_gid, ::getgrnam("daemon")->gr_gid);
         }, true},
        {"a writer opens it: its line is saved",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange && Changes++ == 0) {
                 // The open waits for the lease to be let go; the save sees it broken.
                 std::thread([] { Append("late=1\n"); }).detach();
                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
             }
         }, IniProblem::None,
         [] {
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             EXPECT_EQ(ReadFile("Zentavo.INI"), Old + "late=1\n# saved\n");
         }},
    };
    // clang-format on
    RowsNotRunHere notRun("they need root");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && ::geteuid() != 0) {
            notRun.Add(row.name);
            continue;
        }
        for (const std::string& name : Listing()) {
            fs::remove_all(name);
        }
        WriteBytes("Zentavo.INI", Old);
        ASSERT_EQ(::chmod("Zentavo.INI", 0644), 0);
        Changes = 0;
        runtime::inidisk::SetExchangeHook(row.change);
        const runtime::IniResult result = SaveFile("Zentavo.INI", Saved);
        runtime::inidisk::SetExchangeHook(nullptr);
        EXPECT_EQ(result.problem, row.problem) << result.detail;
        row.check();
        EXPECT_EQ(Temporaries(Listing()), std::vector<std::string>{});
    }
    notRun.Report();
}

// Another file comes in at the last moment, and the directory then refuses to give it back
// its name: it is never lost to a clean-up, and the warning says where each file is.
TEST_F(IniSaveTest, AFileThatCannotBePutBackIsKeptWhereTheResultSays) {
    using runtime::inidisk::ExchangeStep;
    static const auto ComeIn = [](ExchangeStep step) {
        if (step == ExchangeStep::Exchange) {
            WriteFile("theirs", "[Theirs]\nk=1\n");
            fs::rename("theirs", "Zentavo.INI");
        }
    };
    static const auto Freeze = [] {
        if (::geteuid() == 0) {
            SetFlag(".", FS_IMMUTABLE_FL, true);
        } else {
            ::chmod(".", 0555);
        }
    };
    struct Row {
        const char* name;
        void (*fault)(ExchangeStep);
        bool visible; // kept under "Zentavo.INI.kept-<time>", else under the temporary's name
        bool needsRoot;
        std::string kept = "[Theirs]\nk=1\n";
    };
    const Row rows[] = {
        {"the directory turns unchangeable: kept under the temporary's name",
         [](ExchangeStep step) {
             ComeIn(step);
             if (step == ExchangeStep::PutBack) {
                 if (::geteuid() == 0) {
                     SetFlag(".", FS_IMMUTABLE_FL, true);
                 } else {
                     ::chmod(".", 0555);
                 }
             }
         },
         false, false},
        {"the new file turns immutable: kept under a visible name",
         [](ExchangeStep step) {
             ComeIn(step);
             if (step == ExchangeStep::PutBack) {
                 SetFlag("Zentavo.INI", FS_IMMUTABLE_FL, true);
             }
         },
         true, true},
        // The file read itself comes out changed: the name it is kept under gives its inode,
        // but its print is no longer the one the name gives.
        {"the file read turns private, then the directory unchangeable: kept under the "
         "temporary's name",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange) {
                 ::chmod("Zentavo.INI", 0600);
             } else {
                 Freeze();
             }
         },
         false, false, Old},
        {"a writer opens the file read, then the directory turns unchangeable: its line is kept "
         "with it",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange) {
                 // Its open waits until the save lets go of the lease.
                 std::thread([] { Append("late=1\n"); }).detach();
                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
             } else {
                 Freeze();
             }
         },
         false, false, Old + "late=1\n"},
    };
    RowsNotRunHere notRun("they need root");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && ::geteuid() != 0) {
            notRun.Add(row.name);
            continue;
        }
        for (const std::string& name : Listing()) {
            fs::remove_all(name);
        }
        WriteBytes("Zentavo.INI", Old);
        ASSERT_EQ(::chmod("Zentavo.INI", 0644), 0);
        runtime::inidisk::SetExchangeHook(row.fault);
        const runtime::IniResult result = SaveFile("Zentavo.INI", Saved);
        runtime::inidisk::SetExchangeHook(nullptr);
        SetFlag(".", FS_IMMUTABLE_FL, false);
        SetFlag("Zentavo.INI", FS_IMMUTABLE_FL, false);
        ::chmod(".", 0700);
        EXPECT_EQ(result.problem, IniProblem::KeptAside);
        EXPECT_EQ(ReadFile("Zentavo.INI"), Old + "# saved\n");
        const std::string kept = fs::path(result.detail).filename().string();
        EXPECT_EQ(fs::path(result.detail).parent_path(), ".");
        EXPECT_EQ(kept.starts_with("Zentavo.INI.kept-"), row.visible) << kept;
        EXPECT_EQ(kept.ends_with(".tmp"), !row.visible) << kept;
        EXPECT_EQ(ReadFile(kept), row.kept);
        // The next save, and its clean-up, leave it where the warning said.
        EXPECT_EQ(SaveFile("Zentavo.INI", Saved).problem, IniProblem::None);
        EXPECT_EQ(ReadFile(kept), row.kept);
        std::vector<std::string> expected{kept, "Zentavo.INI"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(), expected);
    }
    notRun.Report();
}

// A program writes into the new file while it is in place, and the save then puts the old one
// back: the new file is never dropped with that program's line in it, but kept beside the
// file and named in the result, whatever else came in.
TEST_F(IniSaveTest, ANewFileAnotherProgramWroteIntoIsKept) {
    using runtime::inidisk::ExchangeStep;
    struct Row {
        const char* name;
        void (*fault)(ExchangeStep);
        std::string file;  // Zentavo.INI afterwards
        std::string extra; // what the other program added to the new file
    };
    const Row rows[] = {
        {"one writer opens the file read, another appends to the new file",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange) {
                 std::thread([] { Append("one=1\n"); }).detach();
                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
             } else {
                 Append("two=1\n");
             }
         },
         Old + "one=1\n", "two=1\n"},
        {"an editor renames its file over it, a logger appends to the new file",
         [](ExchangeStep step) {
             if (step == ExchangeStep::Exchange) {
                 WriteFile("theirs", "[Theirs]\nk=1\n");
                 fs::rename("theirs", "Zentavo.INI");
             } else {
                 Append("logger=1\n");
             }
         },
         "[Theirs]\nk=1\n", "logger=1\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::string& name : Listing()) {
            fs::remove_all(name);
        }
        WriteBytes("Zentavo.INI", Old);
        runtime::inidisk::SetExchangeHook(row.fault);
        const runtime::IniResult result = SaveFile("Zentavo.INI", Saved);
        runtime::inidisk::SetExchangeHook(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the first writer's line
        EXPECT_EQ(result.problem, IniProblem::WrittenDuringSave) << result.detail;
        EXPECT_EQ(ReadFile("Zentavo.INI"), row.file);
        const std::string kept = fs::path(result.detail).filename().string();
        EXPECT_TRUE(kept.starts_with("Zentavo.INI.kept-")) << kept;
        EXPECT_EQ(ReadFile(kept), Old + "# saved\n" + row.extra);
        EXPECT_EQ(Temporaries(Listing()), std::vector<std::string>{});
        // Nothing the next save does loses it.
        EXPECT_EQ(SaveFile("Zentavo.INI", Saved).problem, IniProblem::None);
        EXPECT_EQ(ReadFile(kept), Old + "# saved\n" + row.extra);
    }
}

// Content that a save would write as it is leaves the file alone, whoever holds it open or
// writes it meanwhile: no wait for a writer, no new inode, no time set.
TEST_F(IniSaveTest, UnchangedContentIsNotWritten) {
    WriteBytes("Zentavo.INI", Old);
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, "Zentavo.INI", old, 0), 0);
    const struct stat before = StatusOf("Zentavo.INI");
    const int writer = ::open("Zentavo.INI", O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(
        SaveFile("Zentavo.INI", [](std::string& current, std::size_t) { return current; }).problem,
        IniProblem::None);
    const auto took = std::chrono::steady_clock::now() - started;
    std::printf("unchanged save with a writer holding the file: %lld us\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    const struct stat after = StatusOf("Zentavo.INI");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    // The writer's descriptor still reaches the file.
    ASSERT_EQ(::write(writer, "late=1\n", 7), 7);
    ::close(writer);
    EXPECT_EQ(ReadFile("Zentavo.INI"), Old + "late=1\n");
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
}

// Writers that follow flock(1)'s idiom open the file first and then wait for the lock: a save
// that waited for them to close while it held the lock would wait for ever. In a loop, every
// save completes and every line is kept; back to back, where the file is open nearly all the
// time, a save may have to wait for the loop to pause (its times are printed, not checked).
TEST_F(IniSaveTest, WritersOfTheFlockIdiomNeverWaitForTheSave) {
    struct Row {
        const char* name;
        int lines;
        const char* pause; // between two appends
    };
    const Row rows[] = {
        {"a short pause between appends", 300, "sleep 0.005;"},
        {"back to back", 1500, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes("Zentavo.INI", Old);
        const std::string script = "i=0; while [ $i -lt " + std::to_string(row.lines) +
                                   " ]; do i=$((i+1)); ( flock 9; echo \"idiom$i=1\" >&9 ) "
                                   "9>>Zentavo.INI; " +
                                   row.pause + " done";
        std::vector<std::string> args = {"/bin/sh", "-c", script};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_t loop = -1;
        ASSERT_EQ(::posix_spawn(&loop, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
        int saves = 0;
        long long longest = 0;
        for (int status = 0; ::waitpid(loop, &status, WNOHANG) == 0; ++saves) {
            const auto started = std::chrono::steady_clock::now();
            const runtime::IniResult result =
                SaveFile("Zentavo.INI", [](std::string& current, std::size_t) {
                    // Each save changes the file: it adds a line, or takes it away again.
                    return current.ends_with("# saved\n") ? current.substr(0, current.size() - 8)
                                                          : current + "# saved\n";
                });
            longest =
                std::max<long long>(longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - started)
                                                 .count());
            EXPECT_EQ(result.problem, IniProblem::None) << "save " << saves;
        }
        std::printf("%s: %d saves beside %d locked appends; the longest took %lld ms\n", row.name,
                    saves, row.lines, longest);
        EXPECT_GT(saves, 0);
        const std::string after = ReadFile("Zentavo.INI");
        int lost = 0;
        for (int n = 1; n <= row.lines; ++n) {
            lost += after.find("idiom" + std::to_string(n) + "=1\n") == std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lost, 0) << after;
    }
}

// A program that holds the file open for writing across the save (a log it appends to, a
// shell's "exec 3>>") would write into the old file after the exchange: the save waits for it
// to close and saves what it wrote, or leaves the file to it past the deadline.
TEST_F(IniSaveTest, AWriterThatHoldsTheFileOpenIsWaitedFor) {
    struct Row {
        const char* name;
        bool exchange;
        int lines; // written 100 ms apart, then the file is closed; -1 for never
        IniProblem problem;
    };
    const Row rows[] = {
        {"ten lines, exchanged", true, 10, IniProblem::None},
        {"ten lines, renamed over", false, 10, IniProblem::None},
        {"held past the deadline", true, -1, IniProblem::HeldOpen},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes("Zentavo.INI", Old);
        runtime::inidisk::UseExchange(row.exchange);
        const int writer = ::open("Zentavo.INI", O_WRONLY | O_APPEND);
        ASSERT_GE(writer, 0);
        std::atomic<bool> saved{false};
        std::thread lines([&] {
            for (int n = 0; row.lines < 0 ? !saved : n < row.lines; ++n) {
                const std::string line = "line" + std::to_string(n) + "=1\n";
                EXPECT_EQ(::write(writer, line.data(), line.size()), ssize_t(line.size()));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (row.lines >= 0) {
                ::close(writer);
            }
        });
        const runtime::IniResult result = SaveFile("Zentavo.INI", Saved);
        saved = true;
        lines.join();
        if (row.lines < 0) {
            ::close(writer);
        }
        runtime::inidisk::UseExchange(true);
        EXPECT_EQ(result.problem, row.problem);
        const std::string after = ReadFile("Zentavo.INI");
        EXPECT_TRUE(after.starts_with(Old + "line0=1\n")) << after;
        EXPECT_EQ(after.ends_with("# saved\n"), row.problem == IniProblem::None) << after;
        if (row.lines > 0) {
            EXPECT_NE(after.find("line" + std::to_string(row.lines - 1) + "=1\n"),
                      std::string::npos)
                << after;
        }
        EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    }
}

// The whole save waits 5 s in all: a holder that keeps putting a freshly locked file in place
// is left the file long before it stops, and the flock(2) of a shell script is honoured.
TEST_F(IniSaveTest, AllWaitingEndsAtOneDeadline) {
    WriteBytes("Zentavo.INI", Old);
    std::atomic<bool> ended{false};
    std::atomic<int> replaced{0};
    constexpr int Replacements = 60; // one a second: far past any deadline
    std::thread holder([&] {
        int held = -1;
        for (int n = 0; n < Replacements && !ended; ++n) {
            WriteFile("fresh", Old);
            const int fd = ::open("fresh", O_RDWR);
            ::flock(fd, LOCK_EX);
            fs::rename("fresh", "Zentavo.INI");
            if (held >= 0) {
                ::close(held);
            }
            held = fd;
            ++replaced;
            for (int wait = 0; wait < 100 && !ended; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ::close(held);
    });
    while (replaced == 0) {
        std::this_thread::yield();
    }
    const runtime::IniResult result = SaveFile("Zentavo.INI", Saved);
    const int when = replaced;
    ended = true;
    holder.join();
    EXPECT_EQ(result.problem, IniProblem::Locked);
    EXPECT_LT(when, Replacements) << "the save outlasted the holder";
    EXPECT_EQ(ReadFile("Zentavo.INI"), Old);
}

} // namespace
