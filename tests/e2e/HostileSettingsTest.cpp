/*
 * Runs the built program against one prepared directory per table row and judges it by what it
 * leaves behind: the files, their inodes and rights, and the warning lines on standard error.
 * Rows() joins the row groups; for a row the test body calls prepare, takes a snapshot, starts the
 * program, waits for its window, starts the row's meanwhile thread, sends the close key, waits for
 * the end and calls check. One Desktop serves all rows, and Held() carries what prepare started to
 * meanwhile and undo. A separate test takes the X server away from the running program.
 */
#include "tests/e2e/Openbox.h"
#include "tests/e2e/Spawn.h"
#include "tests/e2e/XServer.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The real program started in a directory holding a hostile settings file, under a private X
// server with a window manager, and closed with the window manager's close key as a user
// would: the window opens, the program ends normally, nothing is replaced that must not be,
// and no stray file remains.
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Hang guards only: far beyond what any row takes.
constexpr auto WindowBound = std::chrono::seconds(30);
// Counted from the first close key in the table's test, and added to WindowBound in the test of
// the lost display.
constexpr auto ExitBound = std::chrono::seconds(30);

// The section the program keeps its entries in. Rows append "Sectors=<count>" and
// "Sectors_<n>=<three fields>" to it, and compare the saved file byte for byte, so the line end
// here is part of what they expect.
const std::string Head = "[__Dont_Touch_Me__]\n";
// What the program writes back for an entry that the count promises but the file does not have.
const std::string UnknownEntry = "---Unknown---,---Unknown---,---Unknown---";

// `times` must not be negative: the cast would turn it into a huge size for reserve().
std::string Repeat(const std::string& text, int times) {
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// An unknown user gives uid_t(-1). The test body compares with that value to skip a row, and
// chown(2) and its relatives take it as "leave the owner as it is".
uid_t UserId(const char* name) {
    const passwd* user = ::getpwnam(name);
    return user ? user->pw_uid : static_cast<uid_t>(-1);
}

// Changes a link itself and not what it leads to. The assertions leave this helper alone, not the
// row's prepare that called it; the test body asks HasFatalFailure() after prepare for that
// reason.
void GiveTo(const fs::path& path, const char* user) {
    const passwd* entry = ::getpwnam(user);
    ASSERT_NE(entry, nullptr) << user;
    ASSERT_EQ(::lchown(path.c_str(), entry->pw_uid, entry->pw_gid), 0) << path;
}

// Runs a tool to its end and returns what it printed.
std::string Output(const std::vector<std::string>& args, const std::string& display,
                   const fs::path& scratch) {
    // Each call uses the same name, so two calls with one scratch directory must not overlap, and
    // the text is read before the next call.
    const fs::path out = scratch / "tool.out";
    const pid_t pid =
        Spawn(args, {"DISPLAY=" + display, "PATH=/usr/bin:/bin"}, scratch, out, "/dev/null");
    // A tool that could not be started looks like one that printed nothing. The loops that search
    // for a window take both as "not there yet" and try again.
    if (pid < 0) {
        return {};
    }
    ::waitpid(pid, nullptr, 0);
    // The exit status is dropped: callers go by the printed text alone.
    return ReadFile(out);
}

// Whether nobody may run `program`.
bool NobodyCanRun(const fs::path& program) {
    // Asks as nobody, in a child process, because the answer depends on the rights of each
    // directory on the way as well as on the file, and because root, who runs these rows, would be
    // let through where nobody is not.
    const pid_t pid = Spawn({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                             "test", "-x", program.string()},
                            {"PATH=/usr/bin:/bin"}, "/", "/dev/null", "/dev/null");
    int status = -1;
    // Only a normal exit with 0 counts. A failed start, a failed wait and a death by signal all
    // mean no.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The program where nobody can start it: the build tree may lie under a home that other users
// cannot enter (0700, as Debian gives new users), so it is linked into `directory`, or copied
// there with 0755 where the build's umask left it to its owner. Empty when nobody cannot reach
// even that.
std::string ProgramForNobody(const fs::path& directory) {
    const fs::path program = directory / "zentavo";
    std::error_code error;
    // A hard link is the same inode, so it gives the program a reachable path but keeps the owner
    // and mode of the build's file. It fails when `directory` is on another file system; both that
    // and a mode that shuts nobody out lead to the copy below.
    fs::create_hard_link(ZENTAVO_BINARY, program, error);
    if (!error && NobodyCanRun(program)) {
        return program.string();
    }
    // The link has to go before the copy. Without an option to overwrite, copy_file() refuses a
    // target that exists, and overwriting would write into the build's own binary, which shares
    // the inode.
    fs::remove(program, error);
    if (!fs::copy_file(ZENTAVO_BINARY, program, error)) {
        return {};
    }
    // The copy has an inode of its own, so this leaves the mode of the built program alone.
    fs::permissions(program, fs::perms(0755), error);
    return NobodyCanRun(program) ? program.string() : std::string();
}

// The sanitizers' suppressions where nobody can read them, in `env`: a sanitizer that cannot
// read its suppressions file stops the program, and the source tree may be its owner's alone.
void SanitizerOptionsForNobody(const fs::path& directory, std::vector<std::string>& env) {
    // Each variable is a list of key=value options. From
    // "halt_on_error=1:suppressions=/src/a.supp:color=never" the key is found at 16, the path runs
    // from 29 to 40, and only those 11 characters are replaced by the path of the copy. A variable
    // that does not name a suppressions file is not added to `env`.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        std::string options = value == nullptr ? "" : value;
        const std::string key = "suppressions=";
        const std::string separators = ": ,";
        const std::size_t at = options.find(key);
        // The key must start the text or follow a separator, otherwise the tail of
        // "print_suppressions=1" would be taken for a path.
        if (at == std::string::npos ||
            (at > 0 && separators.find(options[at - 1]) == std::string::npos)) {
            continue;
        }
        const std::size_t from = at + key.size();
        // find_first_of() gives npos when the path is the last option; the minimum turns that into
        // the end of the text.
        const std::size_t to = std::min(options.find_first_of(separators, from), options.size());
        const fs::path copy = directory / (std::string(name) + ".supp");
        std::error_code error;
        // Copied before the replacement below, since `from` and `to` are positions in the text as
        // it was.
        fs::copy_file(options.substr(from, to - from), copy, fs::copy_options::overwrite_existing,
                      error);
        fs::permissions(copy, fs::perms(0644), error);
        options.replace(from, to - from, copy.string());
        env.push_back(std::string(name) + "=" + options);
    }
}

// The private X server and its window manager, once per test program.
class Desktop : public ::testing::Environment {
public:
    // Null until googletest has called SetUp(), so callers test the pointer first and then Up().
    static Desktop* Get() { return Instance; }
    const std::string& Display() const { return server_.Display(); }
    bool Up() const { return up_; }

    void SetUp() override {
        // Set before anything can fail: after a failed start Get() still returns the object, and
        // Up() says that it is of no use.
        Instance = this;
        if (!server_.Start()) {
            return;
        }
        up_ = windowManager_.Start(server_.Display());
    }

private:
    static inline Desktop* Instance = nullptr;
    // The server is declared before the window manager, so it is started first and destroyed last,
    // and the window manager does not lose its display while it is being ended.
    XServer server_;
    Openbox windowManager_;
    // True only when both the server and the window manager have started.
    bool up_ = false;
};

// What is in a directory: each name with what identifies it, its bytes when small.
std::vector<std::string> Contents(const fs::path& directory) {
    // The inode and the modification time to the nanosecond are in each line, so a file replaced
    // by one with the same bytes still shows as changed. The access time is left out, because
    // reading the file here may change it.
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(directory)) {
        // lstat(2) describes a link itself, so dangling and looping links get a line like other
        // names.
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        std::string line =
            entry.path().filename().string() + " ino " + std::to_string(info.st_ino) + " mode " +
            std::to_string(info.st_mode) + " uid " + std::to_string(info.st_uid) + " size " +
            std::to_string(info.st_size) + " mtime " + std::to_string(info.st_mtim.tv_sec) + "." +
            std::to_string(info.st_mtim.tv_nsec);
        // Only regular files are opened, as opening a FIFO for reading would wait for a writer.
        // The size limit keeps the huge files of some rows from being read; for those the inode,
        // size and time have to do.
        if (S_ISREG(info.st_mode) && info.st_size <= 4096) {
            line += " " + ReadFile(entry.path());
        }
        lines.push_back(line);
    }
    // A directory is listed in no fixed order; two snapshots can be compared only when sorted.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> Names(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // Rows rely on this order: '.' sorts before 'Z', so a temporary that is left comes first and
    // Zentavo.INI last.
    std::sort(names.begin(), names.end());
    return names;
}

// Handed to a row's check once the program has ended and the row's thread has been joined.
struct Outcome {
    fs::path directory; // the program's current directory
    // Contents() of the directory, taken after prepare and before the program starts, so what
    // prepare made is part of it.
    std::vector<std::string> before;
    // Only lines that start with "INIClass: warning:", each ended by '\n' even if the program's
    // last line was not. Counting '\n' therefore counts the warnings.
    std::string warnings; // the store's warning lines, one each
};

// The rows fill this by position, so a new member belongs at the end with a default value; one put
// in between would shift the arguments of the longer rows.
struct HostileRow {
    const char* name;
    std::function<void(const fs::path& directory)> prepare;
    std::function<void(const Outcome& run)> check;
    bool asNobody = false;  // run the program as nobody
    bool needsRoot = false; // the fixture gives files to other users, or mounts
    // Runs on a thread of its own from the window's opening until the program has ended.
    std::function<void(const fs::path& directory, const std::atomic<bool>& ended)> meanwhile = {};
    // Must replace itself with the program, as prlimit and setpriv do, and not start it as a
    // child: the test waits for this process ID and searches for its windows. Not used for a row
    // with asNobody, which gets the setpriv command instead.
    std::vector<std::string> wrapper = {}; // the command that starts the program
    bool closedStandardError = false;      // a pipe whose reader has gone
    // Undoes what would keep the scratch directory from being removed, whatever happened.
    std::function<void(const fs::path& directory)> undo = {};
};

// Row names, not bytes, in test listings.
void PrintTo(const HostileRow& row, std::ostream* out) {
    *out << row.name;
}

// Stricter than equal bytes: a save that wrote the same text into a new file would fail here
// through the inode.
void Untouched(const Outcome& run) {
    EXPECT_EQ(Contents(run.directory), run.before);
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    // The search goes on one character after each match, so overlapping matches count as well.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The settings file as the program left it, and nothing else in its directory.
std::string OnlyTheFile(const Outcome& run) {
    // A stray name is reported but does not end the check, so the row still compares the text and
    // shows both failures.
    EXPECT_EQ(Names(run.directory), std::vector<std::string>{"Zentavo.INI"});
    return ReadFile(run.directory / "Zentavo.INI");
}

// A small file system of its own on `directory`, or a skip when mounting is not allowed.
void Mount(const fs::path& directory, const char* options) {
    // The skip leaves only this helper. The calling prepare goes on and writes into the plain
    // directory, and the test body then stops at IsSkipped() before the program is started.
    if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, options) != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
}

std::string Attribute(const fs::path& path, const char* name) {
    // Room for 4096 bytes; a longer value makes the call fail and comes back as the "(none: ...)"
    // text, as a missing attribute does. Cut to the returned size and not at the first NUL,
    // because access control lists are binary.
    std::string value(4096, '\0');
    const ssize_t size = ::lgetxattr(path.c_str(), name, value.data(), value.size());
    return size < 0 ? std::string("(none: ") + std::strerror(errno) + ")"
                    : value.substr(0, static_cast<std::size_t>(size));
}

// An access control list as the kernel keeps it: version 2, then (tag, permissions, id).
std::string AccessList(const std::vector<std::array<std::uint32_t, 3>>& entries) {
    // Written byte by byte, lowest first, so the result does not depend on the byte order of the
    // machine. The entry {0x02, 6, 65534} becomes 02 00 06 00 FE FF 00 00; five entries after the
    // 4 bytes of the version make 44 bytes.
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    put(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}

// Sets or clears the file's immutable flag (root only).
bool Immutable(const fs::path& path, bool on) {
    // Opening for reading is enough to get and set the flags, and clearing must work on an
    // immutable file, which cannot be opened for writing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Starts from the flags that were read, so the file's other flags survive.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    // close(2) may change errno, and the caller prints it as the reason for skipping.
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}

// The byte order mark FF FE and then two bytes a character, low byte first: '[' becomes 5B 00.
// Right for ASCII only, where the high byte is zero.
std::string Utf16(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// A file of tiny entries just under the read limit, which the count names in full: every
// entry is written back longer.
std::string TinyEntries() {
    // The text comes to 67'108'861 bytes, three short of this limit: 36 for the section and the
    // count, and 67'108'825 for the entries, each being ten characters plus the digits of its
    // number. One more entry would take 17 bytes and pass the limit, so the count and the wording
    // must change together.
    constexpr std::size_t Limit = 64 * 1024 * 1024;
    std::string text = Head + "Sectors=4012937\n";
    text.reserve(Limit);
    for (int n = 1; n <= 4012937; ++n) {
        text += "Sectors_" + std::to_string(n) + "=\n";
    }
    return text;
}

// The file left as it was, with the one warning that says `what`.
std::function<void(const Outcome&)> OneWarning(const char* what) {
    // Only the pointer is captured, so `what` must outlive the table; the rows pass string
    // literals. The two counts together mean that there is exactly one warning and that it is this
    // one.
    return [what](const Outcome& run) {
        Untouched(run);
        EXPECT_EQ(Count(run.warnings, "\n"), 1) << run.warnings;
        EXPECT_EQ(Count(run.warnings, what), 1) << run.warnings;
    };
}

// Left as it was, with the one warning of the save beside the entry's own.
std::function<void(const Outcome&)> SavedNot(const char* reason) {
    // The number of lines is not checked, since the short entry "Sectors_1=a" brings warnings of
    // its own. The first count rules out a second report of a failed save, the second demands the
    // full text with path and reason.
    return [reason](const Outcome& run) {
        Untouched(run);
        EXPECT_EQ(Count(run.warnings, "could not be saved"), 1) << run.warnings;
        EXPECT_EQ(Count(run.warnings, (run.directory / "Zentavo.INI").string() +
                                          " could not be saved: left as it was (" + reason + ")"),
                  1)
            << run.warnings;
    };
}

// The same 64 KB of random bytes, many of them NUL, each time.
std::string Garbage() {
    // The fixed seed lets prepare and check each build the bytes for themselves and get the same
    // ones; the standard fixes the sequence of std::mt19937. One draw decides whether the byte is
    // NUL, which is one in seven, and otherwise a second draw gives its value.
    std::mt19937 random(8);
    std::string bytes(64 * 1024, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() % 7 == 0 ? 0 : random() % 256);
    }
    return bytes;
}

// What a row starts before the program and must end after it: a descriptor held open, a
// process holding a lock.
struct Holders {
    // -1 stands for "none" in both members, and EndHolders() puts it back after ending one.
    int fd = -1;
    pid_t process = -1;
};
// One object for the whole program, as the functions of a row share no other state. Rows run one
// after the other, and a row's thread is joined before its undo runs, so the object needs no lock.
Holders& Held() {
    static Holders held;
    return held;
}

// Serves as undo, which runs however the row ended, so it must cope with holders that were never
// started or are already gone.
void EndHolders(const fs::path&) {
    Holders& held = Held();
    if (held.fd >= 0) {
        ::close(held.fd);
        held.fd = -1;
    }
    // The test matters beyond tidiness: kill(2) with -1 would signal every process that the user
    // may signal.
    if (held.process > 0) {
        ::kill(held.process, SIGKILL);
        ::waitpid(held.process, nullptr, 0);
        held.process = -1;
    }
}

// Starts `args` in `directory` and waits until it holds the flock(2) lock on `file`.
void StartLockHolder(const std::vector<std::string>& args, const fs::path& directory,
                     const fs::path& file) {
    // Recorded before the assertion and the wait, so that undo ends the process even when it never
    // takes the lock.
    Held().process = Spawn(args, {"PATH=/usr/bin:/bin"}, directory, "/dev/null", "/dev/null");
    ASSERT_GT(Held().process, 0);
    // Up to 500 tries 10 ms apart, about five seconds. Without this wait the program might save
    // before the lock is there, and the row would test nothing.
    for (int wait = 0; wait < 500; ++wait) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        // Tries to take the lock itself: success means that the holder has not got it yet, and
        // closing the descriptor gives it back. An exclusive try also fails against a shared lock,
        // so this serves holders of either kind.
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        if (fd >= 0 && !free) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the holder took no lock on " << file;
}

// The name a save gives a temporary made as inode `made` to replace inode `replaces`, while
// it is being written (no prints of either yet).
std::string TemporaryName(std::uint64_t random, std::uint64_t made, std::uint64_t replaces) {
    // The name is 101 characters long: 13 for ".Zentavo.INI.", five numbers of 16 digits, four
    // dashes and ".tmp". The zero padding puts `random` at a fixed place, and rows recognise a
    // temporary by it: 2 gives ".Zentavo.INI.0000000000000002-".
    char name[128];
    std::snprintf(name, sizeof name,
                  ".Zentavo.INI.%016llx-%016llx-0000000000000000-%016llx-0000000000000000.tmp",
                  static_cast<unsigned long long>(random), static_cast<unsigned long long>(made),
                  static_cast<unsigned long long>(replaces));
    return name;
}

// Puts `bytes` in `directory` under the temporary name a save made them under.
std::string PlaceTemporary(const fs::path& directory, std::uint64_t random,
                           const std::string& bytes) {
    // The name must hold the inode of the file that bears it, and that is known only once the file
    // exists. So it is written under another name first; the rename keeps the inode.
    WriteFile(directory / "placing", bytes);
    struct stat info {};
    ::stat((directory / "placing").c_str(), &info);
    const std::string name = TemporaryName(random, info.st_ino, 0);
    fs::rename(directory / "placing", directory / name);
    return name;
}

// False also when the flags cannot be read. With several bits in `flag`, one of them is enough, so
// rows ask for each flag by itself.
bool HasFlag(const fs::path& path, int flag) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int flags = 0;
    const bool got = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return got && (flags & flag) != 0;
}

bool SetFlag(const fs::path& path, int flag) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int flags = 0;
    // Read, add and write back in one condition: the comma operator adds the bits only after a
    // successful read, and the write's result decides.
    const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags |= flag, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) {
        ::close(fd);
    }
    return done;
}

// The rights of a file as the rows compare them.
std::string RightsOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    // The mode is printed in decimal, so a file with 0644 reads "mode 420".
    return "mode " + std::to_string(info.st_mode & 07777) + " uid " + std::to_string(info.st_uid) +
           " gid " + std::to_string(info.st_gid);
}

// The rows in groups of a function each, laid out by hand.
// clang-format off

// Files too large, too long or too odd to read as they stand.
std::vector<HostileRow> SizeRows() {
    return {
        {"GarbageAndNulBytes",
         [](const fs::path& d) { WriteFile(d / "Zentavo.INI", Garbage()); },
         [](const Outcome& run) {
             const std::string after = OnlyTheFile(run);
             const std::string old = Garbage();
             // The garbage must come back unchanged as the start of the file, with the program's
             // section after it.
             EXPECT_TRUE(after.starts_with(old));
             EXPECT_TRUE(after.ends_with("[__Dont_Touch_Me__]\nSectors=0\n") ||
                         after.ends_with("[__Dont_Touch_Me__]\r\nSectors=0\r\n"));
             // The section takes 30 bytes with LF or 32 with CRLF, so this leaves room for little
             // more than a line end before it.
             EXPECT_LT(after.size(), old.size() + 40);
             EXPECT_EQ(run.warnings, "");
         }},
        {"FiftyMegabytesOfEmptyLines",
         [](const fs::path& d) { WriteFile(d / "Zentavo.INI", std::string(50 << 20, '\n')); },
         [](const Outcome& run) {
             // 52'428'800 bytes, still below the 64 MB limit, so the file is read and saved. No
             // further blank line is put before the section, as the file already ends with some.
             EXPECT_EQ(OnlyTheFile(run), std::string(50 << 20, '\n') + Head + "Sectors=0\n");
             EXPECT_EQ(run.warnings, "");
         }},
        {"SparseFileOf100Gigabytes",
         [](const fs::path& d) { ASSERT_TRUE(WriteSparseFile(d / "Zentavo.INI", 100LL << 30)); },
         OneWarning("is larger than 64 MB: not read, not replaced")},
        {"AMillionTinySections",
         [](const fs::path& d) {
             std::string text;
             for (int n = 0; n < 1000000; ++n) {
                 text += "[s" + std::to_string(n) + "]\n";
}
             WriteFile(d / "Zentavo.INI", text);
         },
         [](const Outcome& run) {
             const std::string after = OnlyTheFile(run);
             EXPECT_TRUE(after.starts_with("[s0]\n[s1]\n"));
             // Here a blank line is added before the new section, since the text before it ends
             // without one.
             EXPECT_TRUE(after.ends_with("[s999999]\n\n" + Head + "Sectors=0\n"));
             EXPECT_EQ(run.warnings, "");
         }},
        {"ATenMegabyteLine",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=" + std::string(10 << 20, 'x') + "\n");
         },
         [](const Outcome& run) {
             // The only field of the entry is cut to 99 characters, and the two missing fields are
             // filled with it, just as a short "a" becomes "a,a,a" in other rows.
             const std::string x = std::string(99, 'x');
             EXPECT_EQ(OnlyTheFile(run), Head + "Sectors=1\nSectors_1=" + x + "," + x + "," + x + "\n");
             EXPECT_EQ(run.warnings, Repeat("INIClass: warning: consistency check failed\n", 3));
         }},
    };
}

// Entry counts far beyond the entries there are, and at the margin.
std::vector<HostileRow> CountRows() {
    // The rows fix the edge of one rule: a count is accepted up to 10000 more than the entries
    // that are there. With no entry 5000000 becomes 10000; with two entries 10003 becomes 10002,
    // and 10002 itself passes without a warning. Texts are captured by value, as the functions run
    // long after this one has returned.
    const std::string bigCount = Head + "Sectors=5000000\n";
    return {
        {"HugeCount",
         [bigCount](const fs::path& d) { WriteFile(d / "Zentavo.INI", bigCount); },
         [](const Outcome& run) {
             std::string expected = Head + "Sectors=10000\n";
             for (int n = 1; n <= 10000; ++n) {
                 expected += "Sectors_" + std::to_string(n) + "=" + UnknownEntry + "\n";
}
             EXPECT_EQ(OnlyTheFile(run), expected);
             EXPECT_EQ(Count(run.warnings, "Sectors count 5000000 in " +
                                           (run.directory / "Zentavo.INI").string() +
                                           " is far beyond its 0 entries; reading 10000"), 1)
                 << run.warnings;
         }},
        {"SlightlyTooLargeCount",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=10003\nSectors_1=a,b,c\nSectors_2=d,e,f\n");
         },
         [](const Outcome& run) {
             // Lowering the count loses nothing: both real entries keep their places, and the
             // 10000 places after them are filled with the unknown entry.
             const std::string after = OnlyTheFile(run);
             EXPECT_TRUE(after.starts_with(Head + "Sectors=10002\nSectors_1=a,b,c\nSectors_2=d,e,f\n"));
             EXPECT_TRUE(after.ends_with("\nSectors_10002=" + UnknownEntry + "\n"));
             EXPECT_EQ(Count(run.warnings, "far beyond"), 1) << run.warnings;
         }},
        {"CountAtTheMargin",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=10002\nSectors_1=a,b,c\nSectors_2=d,e,f\n");
         },
         [](const Outcome& run) {
             const std::string after = OnlyTheFile(run);
             EXPECT_TRUE(after.starts_with(Head + "Sectors=10002\nSectors_1=a,b,c\n"));
             EXPECT_TRUE(after.ends_with("\nSectors_10002=" + UnknownEntry + "\n"));
             EXPECT_EQ(Count(run.warnings, "far beyond"), 0) << run.warnings;
         }},
    };
}

// Names that are no regular file, links, and files or directories only to read.
std::vector<HostileRow> KindAndAccessRows() {
    return {
        {"Directory",
         [](const fs::path& d) { fs::create_directory(d / "Zentavo.INI"); },
         OneWarning("is not a regular file: not read, not replaced")},
        {"Fifo",
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "Zentavo.INI").c_str(), 0644), 0); },
         OneWarning("is not a regular file: not read, not replaced")},
        {"DanglingLink",
         [](const fs::path& d) { fs::create_symlink("nowhere.ini", d / "Zentavo.INI"); },
         OneWarning("is a symbolic link that leads to no file: left as it is")},
        {"LoopingLinks",
         [](const fs::path& d) {
             // The two links lead to each other, so following them ends in an error and not in a
             // file. The warning is the one for a dangling link.
             fs::create_symlink("other.ini", d / "Zentavo.INI");
             fs::create_symlink("Zentavo.INI", d / "other.ini");
         },
         OneWarning("is a symbolic link that leads to no file: left as it is")},
        {"LinkToAFileOfAnotherUser",
         [](const fs::path& d) {
             WriteFile(d / "theirs.ini", Head + "Sectors=0\n");
             GiveTo(d / "theirs.ini", "nobody");
             fs::create_symlink("theirs.ini", d / "Zentavo.INI");
         },
         OneWarning("belongs to another user: not followed"), false, true},
        {"ReadOnlyFile",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a\n");
             // Not marked as needing root or another user: the same refusal is expected when root
             // runs the test, whom the kernel would not stop from replacing the file.
             fs::permissions(d / "Zentavo.INI", fs::perms::owner_read | fs::perms::group_read);
         },
         SavedNot("Permission denied")},
        {"ReadOnlyDirectory",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a\n");
             // Reading and entering stay allowed, so the program can start here and the snapshots
             // can list the directory; what is gone is the right to create a temporary or rename
             // it.
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
         },
         SavedNot("Permission denied")},
    };
}

// Files and temporaries of other users, and the set-user-id bit.
std::vector<HostileRow> OwnerRows() {
    return {
        {"SetuidFileOfAnotherUser",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a,b,c\n");
             GiveTo(d / "Zentavo.INI", "nobody");
             // After the change of owner, because changing the owner can clear the set-user-id
             // bit.
             ASSERT_EQ(::chmod((d / "Zentavo.INI").c_str(), 04755), 0);
         },
         OneWarning("belongs to another user: not replaced"), false, true},
        {"OwnSetuidFileLosesTheBit",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a\n");
             ASSERT_EQ(::chmod((d / "Zentavo.INI").c_str(), 06755), 0);
         },
         [](const Outcome& run) {
             EXPECT_EQ(OnlyTheFile(run), Head + "Sectors=1\nSectors_1=a,a,a\n");
             struct stat info {};
             ASSERT_EQ(::stat((run.directory / "Zentavo.INI").c_str(), &info), 0);
             // Both the set-user-id and the set-group-id bit of 06755 are gone, and the other bits
             // are kept.
             EXPECT_EQ(info.st_mode & 07777, 0755u);
         }},
        {"FileOfAnotherUserRunAsNobody",
         [](const fs::path& d) {
             // With the directory given to nobody, the program may create and rename files in it.
             // What stops the save is then the owner of the file, which is set last.
             GiveTo(d, "nobody");
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a,b,c\n");
             // Readable by others, whatever the umask of the test run: only the owner differs.
             ASSERT_EQ(::chmod((d / "Zentavo.INI").c_str(), 0644), 0);
             GiveTo(d / "Zentavo.INI", "daemon");
         },
         OneWarning("belongs to another user: not replaced"), true, true},
        {"TemporariesOfKilledRuns",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=0\n");
             // The first argument is what tells the two apart afterwards: 1 is the program user's
             // own temporary, which a save must remove, and 2 is to become another user's.
             PlaceTemporary(d, 1, "left by a killed run");
             const std::string theirs = PlaceTemporary(d, 2, "another user's");
             // Only root can give a file away. Otherwise both temporaries belong to the user who
             // runs the test, and the check expects both to be gone.
             if (::geteuid() == 0) {
                 GiveTo(d / theirs, "nobody");
}
         },
         [](const Outcome& run) {
             std::vector<std::string> names = Names(run.directory);
             // Asserted and not just expected, because the lines below index into the list.
             ASSERT_EQ(names.size(), ::geteuid() == 0 ? 2u : 1u) << ::testing::PrintToString(names);
             if (::geteuid() == 0) {
                 EXPECT_TRUE(names[0].starts_with(".Zentavo.INI.0000000000000002-")) << names[0];
             }
             EXPECT_EQ(names.back(), "Zentavo.INI");
         }},
    };
}

// Access control lists and extended attributes, kept as they were.
std::vector<HostileRow> AttributeRows() {
    return {
        {"AccessControlListKeptAndNobodyGainsARight",
         [](const fs::path& d) {
             const fs::path file = d / "Zentavo.INI";
             WriteFile(file, Head + "Sectors=1\nSectors_1=a\n");
             const passwd* nobody = ::getpwnam("nobody");
             const passwd* daemon = ::getpwnam("daemon");
             ASSERT_TRUE(nobody && daemon);
             // A group other than root's own, so that a new file made with default ownership would
             // be noticed.
             ASSERT_EQ(::chown(file.c_str(), 0, daemon->pw_gid), 0);
             // The mode comes before the list. Setting the list then changes the group bits to its
             // mask, which is why the check finds 0660 and not 0600.
             ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
             // user::rw-, user:nobody:rw-, group::---, mask::rw-, other::---
             const std::string acl = AccessList({{0x01, 6, ~0u}, {0x02, 6, nobody->pw_uid},
                                                 {0x04, 0, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}});
             if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
                 GTEST_SKIP() << "no access control lists here: " << std::strerror(errno);
}
             // Kept as the kernel returns it, and outside the program's directory, where it would
             // count as a stray file. The check compares the saved file's list with it.
             WriteFile(d / "../acl", Attribute(file, "system.posix_acl_access"));
         },
         [](const Outcome& run) {
             const fs::path file = run.directory / "Zentavo.INI";
             EXPECT_EQ(OnlyTheFile(run), Head + "Sectors=1\nSectors_1=a,a,a\n");
             EXPECT_EQ(Attribute(file, "system.posix_acl_access"), ReadFile(run.directory / "../acl"));
             struct stat info {};
             ASSERT_EQ(::stat(file.c_str(), &info), 0);
             EXPECT_EQ(info.st_mode & 07777, 0660u) << "the group bits show the mask";
             EXPECT_EQ(info.st_gid, ::getpwnam("daemon")->pw_gid);
             EXPECT_EQ(Count(run.warnings, "\n"), 3) << run.warnings; // the entry's own
         }, false, true},
        {"ExtendedAttributesKept",
         [](const fs::path& d) {
             const fs::path file = d / "Zentavo.INI";
             WriteFile(file, Head + "Sectors=1\nSectors_1=x,y,z,w\n");
             if (::setxattr(file.c_str(), "user.zentavo.note", "kept", 4, 0) != 0) {
                 GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
}
             if (::geteuid() == 0) {
                 // Attributes in the trusted namespace are open to a privileged process only, so
                 // an ordinary run tests just the user attribute.
                 ASSERT_EQ(::setxattr(file.c_str(), "trusted.zentavo", "t", 1, 0), 0);
             }
         },
         [](const Outcome& run) {
             const fs::path file = run.directory / "Zentavo.INI";
             EXPECT_EQ(OnlyTheFile(run), Head + "Sectors=1\nSectors_1=x,y,z\n");
             EXPECT_EQ(Attribute(file, "user.zentavo.note"), "kept");
             if (::geteuid() == 0) {
                 EXPECT_EQ(Attribute(file, "trusted.zentavo"), "t");
             }
             EXPECT_EQ(run.warnings, "");
         }},
    };
}

// Other names that lead to the file or lie in wait for its temporaries.
std::vector<HostileRow> OtherNameRows() {
    return {
        {"HardLinkLeftAlone",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a\n");
             // A save by rename would give only the name Zentavo.INI the new text and leave the
             // other name with the old inode, so the two would part. The file has to stay as it
             // is.
             fs::create_hard_link(d / "Zentavo.INI", d / "other-name.ini");
         },
         [](const Outcome& run) {
             Untouched(run);
             EXPECT_EQ(Count(run.warnings, "has more than one name (hard links): not replaced"), 1)
                 << run.warnings;
         }},
        {"LinkOfAnotherUserAppearsWhileTheWindowIsOpen",
         [](const fs::path& d) {
             // There is no Zentavo.INI when the program starts. The link to this file is put there
             // by the row's thread while the window is open, so a check made only at the start
             // would miss it.
             WriteFile(d / "victim.ini", "theirs\n");
             GiveTo(d / "victim.ini", "nobody");
         },
         [](const Outcome& run) {
             EXPECT_EQ(ReadFile(run.directory / "victim.ini"), "theirs\n");
             EXPECT_TRUE(fs::is_symlink(run.directory / "Zentavo.INI"));
             EXPECT_EQ(Count(run.warnings, "belongs to another user: not followed"), 1)
                 << run.warnings;
         }, false, true,
         [](const fs::path& d, const std::atomic<bool>&) {
             fs::create_symlink("victim.ini", d / "Zentavo.INI");
             ::lchown((d / "Zentavo.INI").c_str(), UserId("nobody"), static_cast<gid_t>(-1));
         }},
        {"SquattedTemporaryNames",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a,b,c,d\n");
             // One level up, so that it is outside the program's directory and its snapshot. Each
             // planted link leads here, and a save that wrote through one would change this text.
             WriteFile(d / "../victim", "never written\n");
             // Every name the old pattern could give the next few processes.
             std::ifstream last("/proc/sys/kernel/ns_last_pid");
             // The last process ID given out. The next 30 get 200 links each, 6000 in all, so that
             // the program's own ID is likely to be among them.
             long pid = 0;
             last >> pid;
             for (long p = pid + 1; p <= pid + 30; ++p) {
                 for (int n = 0; n < 200; ++n) {
                     fs::create_symlink("../victim", d / (".Zentavo.INI." + std::to_string(p) +
                                                          "-" + std::to_string(n) + ".tmp"));
}
}
         },
         [](const Outcome& run) {
             std::vector<std::string> after = Contents(run.directory);
             std::vector<std::string> before = run.before;
             for (auto* lines : {&after, &before}) {
                 // The settings file may change here and is taken out of both lists. Contents()
                 // puts a space after each name, so the prefix matches this one name and no longer
                 // one.
                 std::erase_if(*lines, [](const std::string& line) { return line.starts_with("Zentavo.INI "); });
}
             EXPECT_EQ(after, before);
             EXPECT_EQ(ReadFile(run.directory / "Zentavo.INI"), Head + "Sectors=1\nSectors_1=a,b,c\n");
             EXPECT_EQ(ReadFile(run.directory / "../victim"), "never written\n");
             EXPECT_EQ(run.warnings, "");
         }},
    };
}

// Another writer appending while the program saves.
std::vector<HostileRow> OutsideWriterRows() {
    return {
        {"OutsideAppenderDuringALargeSave",
         [](const fs::path& d) {
             std::string text = "[Other]\n";
             // About 20 MB of other lines, so that a save takes long enough for appended lines to
             // fall into it.
             for (int n = 0; text.size() < (20u << 20); ++n) {
                 text += "line" + std::to_string(n) + "=kept by every save\n";
}
             WriteFile(d / "Zentavo.INI", text + Head + "Sectors=1\nSectors_1=a,b,c,d\n");
         },
         [](const Outcome& run) {
             const std::string after = ReadFile(run.directory / "Zentavo.INI");
             // Written by the row's thread as its last act, and that thread has been joined by
             // now, so the number is final.
             const int appended = std::stoi(ReadFile(run.directory / "../appended"));
             EXPECT_GT(appended, 0);
             int lost = 0;
             for (int n = 0; n < appended; ++n) {
                 // Each line is searched for with the line ends on both sides; without them
                 // "appended1" would be found within "appended10" or "appended11".
                 lost += after.find("\nappended" + std::to_string(n) + "=x\n") == std::string::npos;
}
             EXPECT_EQ(lost, 0) << "of " << appended;
             // Saved with every line, or left to the other writer with one warning.
             EXPECT_EQ(Count(run.warnings, "\n"), Count(run.warnings, "kept changing")) << run.warnings;
         }, false, false,
         [](const fs::path& d, const std::atomic<bool>& ended) {
             int n = 0;
             // A few lines more once the program has ended, which must all land as well.
             for (int after = 0; after < 10; after += ended ? 1 : 0) {
                 // Opened anew for each line, so that after a save the next line goes into the
                 // file that now bears the name. The number moves on only when the file could be
                 // opened.
                 const int fd = ::open((d / "Zentavo.INI").c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW);
                 if (fd >= 0) {
                     const std::string line = "appended" + std::to_string(n++) + "=x\n";
                     [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
                     ::close(fd);
                 }
                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
             }
             WriteFile(d / "../appended", std::to_string(n));
         }},
    };
}

// Programs that hold the file open for writing across the save.
std::vector<HostileRow> OpenWriterRows() {
    // Written back as a,b,c: every run replaces the file.
    const std::string file = Head + "Sectors=1\nSectors_1=a,b,c,d\n";
    // The first writer closes the file after some seconds and its lines must all be in the saved
    // file; the second keeps it open to the end, and the program must give up the save and leave
    // the file to it.
    return {
        {"WriterThatHoldsTheFileOpenAcrossTheSave",
         [file](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", file);
             // 0644 whatever the umask of the test run: the rights are checked after the save.
             ASSERT_EQ(::chmod((d / "Zentavo.INI").c_str(), 0644), 0);
             // Close-on-exec keeps the descriptor out of the program, which would otherwise hold
             // its own settings file open for writing.
             Held().fd = ::open((d / "Zentavo.INI").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
             ASSERT_GE(Held().fd, 0);
         },
         [](const Outcome& run) {
             std::string lines;
             for (int n = 0; n < 10; ++n) {
                 lines += "held" + std::to_string(n) + "=x\n";
}
             // The lines are written through a descriptor of the file that was there before the
             // save. A rename that did not wait for the writer would leave the later ones in a
             // file without a name.
             EXPECT_EQ(OnlyTheFile(run), Head + "Sectors=1\nSectors_1=a,b,c\n" + lines);
             EXPECT_EQ(RightsOf(run.directory / "Zentavo.INI"), "mode 420 uid 0 gid 0");
             EXPECT_EQ(run.warnings, "");
         }, false, true,
         [](const fs::path&, const std::atomic<bool>&) {
             // Ten lines 0.3 s apart from the moment the window opens, then the file is closed.
             for (int n = 0; n < 10; ++n) {
                 const std::string line = "held" + std::to_string(n) + "=x\n";
                 [[maybe_unused]] const ssize_t written = ::write(Held().fd, line.data(), line.size());
                 std::this_thread::sleep_for(std::chrono::milliseconds(300));
}
             ::close(Held().fd);
             // Marks the descriptor as closed, so that EndHolders() does not close the number
             // again after it may have been given to another file.
             Held().fd = -1;
         }, {}, false, EndHolders},
        {"WriterThatNeverClosesTheFile",
         [file](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", file);
             // 0644 whatever the umask of the test run: the rights are checked after the save.
             ASSERT_EQ(::chmod((d / "Zentavo.INI").c_str(), 0644), 0);
             Held().fd = ::open((d / "Zentavo.INI").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
             ASSERT_GE(Held().fd, 0);
         },
         [file](const Outcome& run) {
             const std::string after = OnlyTheFile(run);
             // The entry still has its fourth field, which shows that the file was not rewritten;
             // only the writer's lines follow it.
             EXPECT_TRUE(after.starts_with(file + "held=x\n")) << after.substr(0, 200);
             EXPECT_EQ(RightsOf(run.directory / "Zentavo.INI"), "mode 420 uid 0 gid 0");
             EXPECT_EQ(run.warnings, "INIClass: warning: " + (run.directory / "Zentavo.INI").string() +
                                         " is held open for writing by another program: left as it is"
                                         " (Resource temporarily unavailable)\n");
         }, false, true,
         [](const fs::path&, const std::atomic<bool>& ended) {
             while (!ended) {
                 [[maybe_unused]] const ssize_t written = ::write(Held().fd, "held=x\n", 7);
                 std::this_thread::sleep_for(std::chrono::milliseconds(300));
             }
         }, {}, false, EndHolders},
    };
}

// Lock holders: a script that appends under flock(1), one that keeps a lock, one that keeps
// putting a freshly locked file in place.
std::vector<HostileRow> LockHolderRows() {
    // Written back as a,b,c: every run replaces the file.
    const std::string file = Head + "Sectors=1\nSectors_1=a,b,c,d\n";
    return {
        {"ScriptHoldingAFlockLockAppendsBeforeLettingGo",
         [file](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", file);
             // 0644 whatever the umask of the test run: the rights are checked after the save.
             ASSERT_EQ(::chmod((d / "Zentavo.INI").c_str(), 0644), 0);
             // The script opens the file by name for its line only after three seconds, while
             // flock(1) holds the lock for the whole command. The check wants that line after the
             // rewritten entry, so the lock has to be respected and the line kept.
             StartLockHolder({"flock", "Zentavo.INI", "sh", "-c", "sleep 3; echo script=1 >> Zentavo.INI"}, d,
                             d / "Zentavo.INI");
         },
         [](const Outcome& run) {
             EXPECT_EQ(OnlyTheFile(run), Head + "Sectors=1\nSectors_1=a,b,c\nscript=1\n");
             EXPECT_EQ(RightsOf(run.directory / "Zentavo.INI"), "mode 420 uid 0 gid 0");
             EXPECT_EQ(run.warnings, "");
         }, false, true, {}, {}, false, EndHolders},
        {"FlockLockHeldForAMinute",
         [file](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", file);
             // The lock lasts 60 seconds and ExitBound is 30, so the program must stop waiting by
             // itself. The lock is a shared one, which must hold up the save as well.
             StartLockHolder({"flock", "--shared", "Zentavo.INI", "sleep", "60"}, d, d / "Zentavo.INI");
         },
         [](const Outcome& run) {
             Untouched(run);
             EXPECT_EQ(run.warnings, "INIClass: warning: " + (run.directory / "Zentavo.INI").string() +
                                         " is locked by another program: left as it is"
                                         " (Resource temporarily unavailable)\n");
         }, false, true, {}, {}, false, EndHolders},
        {"HolderThatKeepsPuttingALockedFileInPlace",
         [file](const fs::path& d) { WriteFile(d / "Zentavo.INI", file); },
         [file](const Outcome& run) {
             // Compares the text and not the snapshot, because the row's thread keeps replacing
             // the file and its inode changes all the time.
             EXPECT_EQ(OnlyTheFile(run), file);
             EXPECT_EQ(Count(run.warnings, "\n"), 1) << run.warnings;
             EXPECT_EQ(Count(run.warnings, " is locked by another program: left as it is"), 1) << run.warnings;
         }, false, false,
         [file](const fs::path& d, const std::atomic<bool>& ended) {
             // A fresh locked copy each half second, for as long as the program runs.
             int held = -1;
             while (!ended) {
                 WriteFile(d / "fresh", file);
                 // Locked under the name "fresh" and only then renamed, so the settings file's
                 // name leads to a locked file from the first moment.
                 const int fd = ::open((d / "fresh").c_str(), O_RDONLY | O_CLOEXEC);
                 ::flock(fd, LOCK_EX);
                 fs::rename(d / "fresh", d / "Zentavo.INI");
                 // The previous file's lock is given up only after the new file has taken its
                 // place, so there is no moment in which the name leads to an unlocked file.
                 if (held >= 0) {
                     ::close(held);
                 }
                 held = fd;
                 // 50 waits of 10 ms make the half second, cut short when the program has ended.
                 for (int wait = 0; wait < 50 && !ended; ++wait) {
                     std::this_thread::sleep_for(std::chrono::milliseconds(10));
                 }
             }
             ::close(held);
         }},
    };
}

// Writers of flock(1)'s idiom, which open the file and then wait for its lock, in a loop.
std::vector<HostileRow> FlockIdiomRows() {
    // Written back as a,b,c: every run replaces the file.
    const std::string file = Head + "Sectors=1\nSectors_1=a,b,c,d\n";
    // The shell opens the file before it asks for the lock. If the file is replaced between the
    // two steps, the lock and the line go to the old inode. The check that no line is lost covers
    // this gap.
    return {
        {"FlockIdiomLoopWhileTheProgramSaves",
         [file](const fs::path& d) { WriteFile(d / "Zentavo.INI", file); },
         [](const Outcome& run) {
             const std::string after = OnlyTheFile(run);
             EXPECT_TRUE(after.starts_with(Head + "Sectors=1\nSectors_1=a,b,c\n")) << after.substr(0, 200);
             const int appended = std::stoi(ReadFile(run.directory / "../appended"));
             EXPECT_GT(appended, 0);
             int lost = 0;
             // Starts at 1, because the script raises its counter before it writes the first line.
             for (int n = 1; n <= appended; ++n) {
                 lost += after.find("\nidiom" + std::to_string(n) + "=1\n") == std::string::npos;
             }
             EXPECT_EQ(lost, 0) << "of " << appended;
             EXPECT_EQ(run.warnings, "");
         }, false, false,
         [](const fs::path& d, const std::atomic<bool>& ended) {
             // flock(1)'s idiom: open, then lock, then write; a line each few milliseconds.
             const pid_t loop = Spawn({"sh", "-c", "i=0; while [ ! -e ../stop ]; do i=$((i+1)); ( flock 9; echo \"idiom$i=1\" >&9 ) "
                                                   "9>>Zentavo.INI; echo $i > ../appended; sleep 0.005; done"},
                                      {"PATH=/usr/bin:/bin"}, d, "/dev/null", "/dev/null");
             while (!ended) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             }
             // A few more lines after the program has ended, which must land as well.
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             // The wait that follows lets the script finish its round, so ../appended names the
             // last line really written when the check reads it.
             WriteFile(d / "../stop", "");
             ::waitpid(loop, nullptr, 0);
         }},
    };
}

// Temporaries of instances in other PID namespaces: one that runs keeps its temporary, and
// one that was killed leaves nothing that outlives the next save.
std::vector<HostileRow> NamespaceRows() {
    return {
        {"TemporariesOfInstancesInOtherPidNamespaces",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=0\n");
             // No process holds the lock of this one, so the next save has to remove it. The one
             // numbered 2 is locked below and has to stay, although its maker's process ID means
             // nothing outside its namespace.
             PlaceTemporary(d, 1, "left by an instance killed in another PID namespace");
             const std::string running = PlaceTemporary(d, 2, "being written by an instance in a container");
             // Process 1 of a PID namespace of its own holds the temporary's lock, as a save does.
             StartLockHolder({"unshare", "--pid", "--fork", "--kill-child", "flock", running, "sleep", "60"}, d,
                             d / running);
         },
         [](const Outcome& run) {
             std::vector<std::string> names = Names(run.directory);
             ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
             EXPECT_TRUE(names[0].starts_with(".Zentavo.INI.0000000000000002-")) << names[0];
             EXPECT_EQ(ReadFile(run.directory / names[0]), "being written by an instance in a container");
             EXPECT_EQ(ReadFile(run.directory / "Zentavo.INI"), Head + "Sectors=0\n");
             EXPECT_EQ(run.warnings, "");
         }, false, true, {}, {}, false, EndHolders},
    };
}

// Rights and attributes that this user cannot give a new file, and flags that it can.
std::vector<HostileRow> UngivenRightsRows() {
    // Written back as a,b,c: every run replaces the file.
    const std::string file = Head + "Sectors=1\nSectors_1=a,b,c,d\n";
    // In the first two rows the file has something that only root could put there and that nobody
    // cannot put on a new file: a foreign group, and a security attribute. The save must then be
    // given up, since a replacement would lose it. The flags in the third row can be set by the
    // owner, so there the file is saved and keeps them.
    return {
        {"GroupTheUserIsNotInRunAsNobody",
         [file](const fs::path& d) {
             GiveTo(d, "nobody");
             WriteFile(d / "Zentavo.INI", file);
             // Owned by nobody but in group 0. The program runs with group nogroup and no others,
             // so it may not give a new file this group.
             ASSERT_EQ(::chown((d / "Zentavo.INI").c_str(), UserId("nobody"), 0), 0);
             ASSERT_EQ(::chmod((d / "Zentavo.INI").c_str(), 0640), 0);
         },
         [](const Outcome& run) {
             Untouched(run);
             EXPECT_EQ(run.warnings, "INIClass: warning: " + (run.directory / "Zentavo.INI").string() +
                                         " has the group root, which a new file could not be given: not"
                                         " replaced (Operation not permitted)\n");
         }, true, true},
        {"SecurityAttributeTheUserCannotSetRunAsNobody",
         [file](const fs::path& d) {
             GiveTo(d, "nobody");
             WriteFile(d / "Zentavo.INI", file);
             GiveTo(d / "Zentavo.INI", "nobody");
             // Set by root, as this namespace needs a privilege that the program does not have
             // when it runs as nobody.
             if (::setxattr((d / "Zentavo.INI").c_str(), "security.zentavo", "label", 5, 0) != 0) {
                 GTEST_SKIP() << "no security attributes here: " << std::strerror(errno);
}
         },
         [](const Outcome& run) {
             Untouched(run);
             EXPECT_EQ(Attribute(run.directory / "Zentavo.INI", "security.zentavo"), "label");
             EXPECT_EQ(run.warnings, "INIClass: warning: " + (run.directory / "Zentavo.INI").string() +
                                         " has the attribute security.zentavo, which a new file could not"
                                         " be given: not replaced (Operation not permitted)\n");
         }, true, true},
        {"NoDumpAndNoAccessTimeFlagsKeptRunAsNobody",
         [file](const fs::path& d) {
             GiveTo(d, "nobody");
             WriteFile(d / "Zentavo.INI", file);
             ASSERT_EQ(::chmod((d / "Zentavo.INI").c_str(), 0644), 0);
             GiveTo(d / "Zentavo.INI", "nobody");
             if (!SetFlag(d / "Zentavo.INI", FS_NODUMP_FL | FS_NOATIME_FL)) {
                 GTEST_SKIP() << "no file flags here: " << std::strerror(errno);
}
         },
         [](const Outcome& run) {
             const fs::path path = run.directory / "Zentavo.INI";
             EXPECT_EQ(OnlyTheFile(run), Head + "Sectors=1\nSectors_1=a,b,c\n");
             EXPECT_TRUE(HasFlag(path, FS_NODUMP_FL));
             EXPECT_TRUE(HasFlag(path, FS_NOATIME_FL));
             // Owner and group are nobody's, and 420 is 0644 in decimal.
             EXPECT_EQ(RightsOf(path), "mode 420 uid " + std::to_string(UserId("nobody")) + " gid " +
                                           std::to_string(::getpwnam("nobody")->pw_gid));
             EXPECT_EQ(run.warnings, "");
         }, true, true},
    };
}

// An address space in which the window opens but the tiny entries' index does not fit. A
// 32-bit program needs less of it (smaller pointers, smaller reservations of the allocator).
constexpr const char* AddressSpaceTooSmallForTinyEntries =
    sizeof(void*) == 4 ? "--as=209715200" : "--as=377487360";

// Settings that would outgrow the memory or the size limit.
std::vector<HostileRow> LimitRows() {
    // The limits are in bytes: 838860800 is 800 MiB, 157286400 is 150 MiB, and the constant above
    // is 360 MiB, or 200 MiB for a 32-bit program. The same file thus fails in different ways:
    // with room to work it is refused for the size it would grow to, and with less room for want
    // of memory. In each case the window must still open and the file stay as it was.
    return {
        {"TinyEntriesUnderAnAddressSpaceLimit",
         [](const fs::path& d) {
#if defined(__SANITIZE_ADDRESS__)
             GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
             WriteFile(d / "Zentavo.INI", TinyEntries());
         },
         [](const Outcome& run) {
             EXPECT_EQ(Contents(run.directory), run.before);
             EXPECT_EQ(Count(run.warnings, "would grow larger than 64 MB: not replaced (File too large)"), 1)
                 << run.warnings;
             EXPECT_EQ(Count(run.warnings, "more failed consistency checks"), 1) << run.warnings;
         }, false, false, {}, {"prlimit", "--as=838860800"}},
        {"TinyEntriesBeyondTheMemoryThereIs",
         [](const fs::path& d) {
#if defined(__SANITIZE_ADDRESS__)
             GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
             WriteFile(d / "Zentavo.INI", TinyEntries());
         },
         [](const Outcome& run) {
             EXPECT_EQ(Contents(run.directory), run.before);
             EXPECT_EQ(Count(run.warnings, "needs more memory than there is: left as it is"), 1)
                 << run.warnings;
         }, false, false, {}, {"prlimit", AddressSpaceTooSmallForTinyEntries}},
        {"TinyEntriesUnderA150MegabyteLimit",
         [](const fs::path& d) {
#if defined(__SANITIZE_ADDRESS__)
             GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
             WriteFile(d / "Zentavo.INI", TinyEntries());
         },
         [](const Outcome& run) {
             EXPECT_EQ(Contents(run.directory), run.before);
             EXPECT_EQ(run.warnings, "INIClass: warning: " + (run.directory / "Zentavo.INI").string() +
                                         " needs more memory than there is: left as it is"
                                         " (Cannot allocate memory)\n");
         }, false, false, {}, {"prlimit", "--as=157286400"}},
        {"FileThatWouldGrowPastTheLimit",
         [](const fs::path& d) {
             // Each entry comes back with its first field for the missing third.
             const std::string value = std::string(30, 'f') + "," + std::string(30, 'i');
             std::string text = Head + "Sectors=700000\n";
             for (int n = 1; n <= 700000; ++n) {
                 text += "Sectors_" + std::to_string(n) + "=" + value + "\n";
}
             WriteFile(d / "Zentavo.INI", text);
         },
         [](const Outcome& run) {
             EXPECT_EQ(Contents(run.directory), run.before);
             EXPECT_EQ(Count(run.warnings, "would grow larger than 64 MB: not replaced"), 1) << run.warnings;
         }},
    };
}

// File systems and files that refuse the write.
std::vector<HostileRow> RefusedWriteRows() {
    return {
        {"FullFileSystem",
         [](const fs::path& d) {
             // The file takes more than 600 KB of the 1 MB, so it fits once, but a second copy
             // beside it does not. The save runs out of space while writing its temporary, and the
             // old file must survive that.
             Mount(d, "size=1m");
             WriteFile(d / "Zentavo.INI", "[Other]\nk=" + std::string(600 << 10, 'x') + "\n" + Head +
                                              "Sectors=1\nSectors_1=a,b,c,d\n");
         },
         [](const Outcome& run) {
             Untouched(run);
             EXPECT_EQ(Count(run.warnings, "\n"), 1) << run.warnings;
             EXPECT_EQ(Count(run.warnings, (run.directory / "Zentavo.INI").string() +
                                           " could not be saved: left as it was (No space left on device)"), 1)
                 << run.warnings;
         }, false, true},
        {"ReadOnlyFileSystem",
         [](const fs::path& d) {
             Mount(d, "size=1m");
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a,b,c,d\n");
             // Made read-only only after the file has been written.
             ASSERT_EQ(::mount(nullptr, d.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
                 << std::strerror(errno);
         },
         [](const Outcome& run) {
             Untouched(run);
             EXPECT_EQ(Count(run.warnings, "\n"), 1) << run.warnings;
             EXPECT_EQ(Count(run.warnings, "could not be saved: left as it was (Read-only file system)"), 1)
                 << run.warnings;
         }, false, true},
        {"ImmutableFile",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a,b,c,d\n");
             // Set last, since the file cannot be written afterwards. The row's undo clears the
             // flag again, or the scratch directory could not be removed.
             if (!Immutable(d / "Zentavo.INI", true)) {
                 GTEST_SKIP() << "no immutable files here: " << std::strerror(errno);
}
         },
         [](const Outcome& run) {
             Untouched(run);
             EXPECT_EQ(Count(run.warnings, "\n"), 1) << run.warnings;
             EXPECT_EQ(Count(run.warnings, "could not be saved: left as it was (Operation not permitted)"), 1)
                 << run.warnings;
         }, false, true, {}, {}, false,
         [](const fs::path& d) { Immutable(d / "Zentavo.INI", false); }},
        {"WriteOnlyDirectoryRunAsNobody",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a,b,c\n");
             GiveTo(d / "Zentavo.INI", "nobody");
             GiveTo(d, "nobody");
             // Write and enter without read: nobody can create and open names here but cannot list
             // the directory.
             fs::permissions(d, fs::perms::owner_write | fs::perms::owner_exec);
         },
         [](const Outcome& run) {
             // Gives the listing back before Untouched() needs it. The mode of the directory
             // itself is not in the snapshot, so this does not disturb the comparison.
             fs::permissions(run.directory, fs::perms::owner_all);
             Untouched(run);
             EXPECT_EQ(Count(run.warnings, "\n"), 1) << run.warnings;
             EXPECT_EQ(Count(run.warnings, "could not be saved: left as it was (Permission denied)"), 1)
                 << run.warnings;
         }, true, true},
    };
}

// A closed standard error, UTF-16 text, a date in the future.
std::vector<HostileRow> OddCircumstanceRows() {
    // In the first row each warning goes to a pipe that nobody reads. A write to such a pipe
    // raises SIGPIPE, which ends a process by default, so the row shows that the save takes place
    // all the same.
    return {
        {"ClosedStandardError",
         [](const fs::path& d) { WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a\n"); },
         [](const Outcome& run) { EXPECT_EQ(OnlyTheFile(run), Head + "Sectors=1\nSectors_1=a,a,a\n"); },
         false, false, {}, {}, true},
        {"Utf16File",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Utf16("[__Dont_Touch_Me__]\r\nSectors=0\r\n"));
         },
         [](const Outcome& run) {
             Untouched(run);
             EXPECT_EQ(Count(run.warnings, "\n"), 1) << run.warnings;
             EXPECT_EQ(Count(run.warnings, "is UTF-16 text: not read, not replaced"), 1) << run.warnings;
         }},
        {"DatedTenYearsAhead",
         [](const fs::path& d) {
             WriteFile(d / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a,b\n");
             // 315360000 seconds are 3650 days. The time lies ahead of the clock, and the save
             // must not be put off by a file that seems newer than anything it writes.
             const timespec times[2] = {{std::time(nullptr) + 315360000, 0},
                                        {std::time(nullptr) + 315360000, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, (d / "Zentavo.INI").c_str(), times, 0), 0);
         },
         [](const Outcome& run) {
             EXPECT_EQ(OnlyTheFile(run), Head + "Sectors=1\nSectors_1=a,b,a\n");
         }},
    };
}
// clang-format on

std::vector<HostileRow> Rows() {
    std::vector<HostileRow> rows;
    // Each function builds one group. The rows hold functions and not file contents, so the large
    // files come into being only when their row runs and not while the tests are being listed.
    for (const auto group :
         {SizeRows, CountRows, KindAndAccessRows, OwnerRows, AttributeRows, OtherNameRows,
          OutsideWriterRows, OpenWriterRows, LockHolderRows, FlockIdiomRows, NamespaceRows,
          UngivenRightsRows, LimitRows, RefusedWriteRows, OddCircumstanceRows}) {
        std::vector<HostileRow> some = group();
        rows.insert(rows.end(), some.begin(), some.end());
    }
    return rows;
}

class HostileSettings : public ::testing::TestWithParam<HostileRow> {};

TEST_P(HostileSettings, WindowOpensAndNothingIsReplacedThatMustNotBe) {
    const HostileRow& row = GetParam();
    if (row.needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "gives files to other users, which needs root";
    }
    if (row.asNobody && UserId("nobody") == static_cast<uid_t>(-1)) {
        GTEST_SKIP() << "no user nobody";
    }
    Desktop* desktop = Desktop::Get();
    // Covers both a Desktop that was never set up and one whose server or window manager did not
    // start.
    if (desktop == nullptr || !desktop->Up()) {
        GTEST_SKIP() << "no Xvfb or openbox on this machine";
    }

    ScratchDirectory scratch;
    // Another user must reach the program's directory.
    fs::permissions(scratch.Path(), fs::perms::others_exec | fs::perms::group_exec,
                    fs::perm_options::add);
    Outcome run;
    // A level below the scratch directory, which leaves room beside it for the logs, the tool
    // output and the rows' own notes. None of these then counts as a stray file of the program.
    run.directory = scratch.Path() / "run";
    fs::create_directory(run.directory);
    struct stat parent {};
    ::stat(scratch.Path().c_str(), &parent);
    // A file system the row mounted there goes again with the row.
    const auto unmount = [&run, &parent, &row](void*) {
        // Before the unmounting, since a row's undo works on the path inside the directory and may
        // have to release files that are in use there.
        if (row.undo) {
            row.undo(run.directory);
        }
        struct stat own {};
        // A device number that differs from the parent's means that something is mounted here.
        // MNT_DETACH takes it out of the tree even if a process still uses it.
        if (::stat(run.directory.c_str(), &own) == 0 && own.st_dev != parent.st_dev) {
            ::umount2(run.directory.c_str(), MNT_DETACH);
        }
    };
    // Used as a scope guard: the pointer serves only to be non-null, so that the deleter is called
    // on each way out, skips and failed assertions included. It is declared after `scratch` and
    // therefore runs before the scratch directory is removed.
    const std::unique_ptr<void, decltype(unmount)> mounted(&run, unmount);
    row.prepare(run.directory);
    // An assertion or a skip within prepare ends only that function, so it has to be asked for
    // here before the program is started on a half-made directory.
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    run.before = Contents(run.directory);

    std::vector<std::string> args = row.wrapper;
    std::string binary = ZENTAVO_BINARY;
    if (row.asNobody) {
        // Replaces the wrapper of the row. Supplementary groups are dropped too, as a group kept
        // from root could grant rights that the row means to deny.
        args = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
        binary = ProgramForNobody(scratch.Path());
        if (binary.empty()) {
            GTEST_SKIP() << "nobody cannot enter " << scratch.Path()
                         << ": the temporary directory (TMPDIR) lies where only its owner goes";
        }
    }
    args.emplace_back(binary);
    // HOME points into the scratch directory, so what the program keeps there does not touch the
    // user's own files or depend on them.
    std::vector<std::string> env = {"DISPLAY=" + desktop->Display(), "QT_QPA_PLATFORM=xcb",
                                    "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                    "HOME=" + scratch.Path().string()};
    if (row.asNobody) {
        SanitizerOptionsForNobody(scratch.Path(), env);
    }
    const Clock::time_point started = Clock::now();
    fs::path errPath = scratch.Path() / "err.txt";
    int pipeEnds[2] = {-1, -1};
    if (row.closedStandardError) {
        // The program gets the pipe's writing end through its /proc name; its reader is gone.
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]);
        errPath = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    }
    const pid_t program = Spawn(args, env, run.directory, scratch.Path() / "out.txt", errPath);
    // Closed whether or not the program could be started, as the assertion below may leave the
    // test.
    if (pipeEnds[1] >= 0) {
        ::close(pipeEnds[1]);
    }
    ASSERT_GT(program, 0);
    // Read by the row's thread as its sign to finish, hence atomic.
    std::atomic<bool> programEnded{false};
    std::thread meanwhile;
    // Has to run before each way out once the thread is started: destroying a std::thread that can
    // still be joined ends the whole test program. A second call does no harm, as joinable() is
    // false after the join.
    const auto stopMeanwhile = [&] {
        programEnded = true;
        if (meanwhile.joinable()) {
            meanwhile.join();
        }
    };

    // Wait for the window; a program that ends first has failed.
    std::string window;
    int status = 0;
    bool ended = false;
    while (window.empty() && Clock::now() - started < WindowBound) {
        // With WNOHANG the call returns 0 while the program runs. Once it has returned the process
        // ID the program is reaped and must not be waited for again, which is what `ended` keeps
        // track of.
        if (::waitpid(program, &status, WNOHANG) == program) {
            ended = true;
            break;
        }
        const std::string found =
            Output({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program)},
                   desktop->Display(), scratch.Path());
        // xdotool prints one window ID a line, and the first is taken. Without a line end the
        // whole text is used.
        window = found.substr(0, found.find('\n'));
        if (window.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    const auto shown =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    std::string unseen;
    if (!ended && window.empty()) {
        // Asks again without --onlyvisible before the program is killed, so that the failure
        // message can tell a window that was never shown from one that was never made.
        unseen = Output({"xdotool", "search", "--pid", std::to_string(program)}, desktop->Display(),
                        scratch.Path());
        ::kill(program, SIGKILL);
        ::waitpid(program, &status, 0);
    }
    // The thread is not started yet, so this only sets the flag.
    stopMeanwhile();
    ASSERT_FALSE(ended) << "the program ended before its window opened, status " << status << "\n"
                        << ReadFile(scratch.Path() / "err.txt");
    ASSERT_FALSE(window.empty()) << "no window within the bound; windows not viewable: [" << unseen
                                 << "]\n"
                                 << ReadFile(scratch.Path() / "err.txt");
    std::printf("%s: window after %lld ms\n", row.name, static_cast<long long>(shown.count()));
    if (row.meanwhile) {
        programEnded = false; // set above for the case of no window
        // The row's function runs beside the close key below, without any order between the two;
        // rows have to allow for that.
        meanwhile = std::thread(row.meanwhile, run.directory, std::cref(programEnded));
    }
    RecordProperty("window_ms", static_cast<int>(shown.count()));

    // The window manager's close key, again if the first one came before it was ready.
    Clock::time_point closing = Clock::now();
    // Each round sends the key and then looks 60 times, 50 ms apart, so about three seconds pass
    // before the key is sent again.
    while (!ended && Clock::now() - closing < ExitBound) {
        Output({"xdotool", "windowactivate", "--sync", window, "key", "alt+F4"}, desktop->Display(),
               scratch.Path());
        for (int wait = 0; wait < 60 && !ended; ++wait) {
            ended = ::waitpid(program, &status, WNOHANG) == program;
            if (!ended) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
    if (!ended) {
        ::kill(program, SIGKILL);
        ::waitpid(program, &status, 0);
        stopMeanwhile();
        FAIL() << "the program did not end when its window was closed";
    }
    stopMeanwhile();
    // WEXITSTATUS() has a meaning only after a normal exit, so a death by signal is ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string err = ReadFile(scratch.Path() / "err.txt");
    // Splits the text into lines; the minimum lets a last line without a line end through, and
    // `at` then passes the end and stops the loop. Other output, such as the toolkit's messages,
    // is left out.
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = std::min(err.find('\n', at), err.size());
        const std::string line = err.substr(at, end - at);
        if (line.starts_with("INIClass: warning:")) {
            run.warnings += line + "\n";
        }
        at = end + 1;
    }
    // The program is reaped and the row's thread joined, so neither changes the directory any
    // more. Holders that a row started may still live until its undo.
    row.check(run);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileSettings, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Registered while the globals are initialised, before the tests run, so googletest calls SetUp()
// ahead of the first one. Googletest owns the object from here on and deletes it.
const auto* const DesktopEnvironment = ::testing::AddGlobalTestEnvironment(new Desktop);

} // namespace

namespace {

// The X server goes away while the window is open: the toolkit ends the program, which still
// closes its services, so the settings file is written, and ends with status 1.
TEST(LostDisplay, TheSettingsFileIsWrittenAndTheStatusIsOne) {
    // A server of its own, because this one is ended in the middle of the test while the shared
    // one must live on for the other rows. The pointer lets the test choose that moment. No window
    // manager is needed, as no key is sent.
    auto server = std::make_unique<XServer>();
    if (!server->Start()) {
        GTEST_SKIP() << "no Xvfb on this machine";
    }
    ScratchDirectory scratch;
    WriteFile(scratch.Path() / "Zentavo.INI", Head + "Sectors=1\nSectors_1=a\n");
    const std::string display = server->Display();
    const pid_t program =
        Spawn({ZENTAVO_BINARY},
              {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
               "HOME=" + scratch.Path().string()},
              scratch.Path(), scratch.Path() / "out.txt", scratch.Path() / "err.txt");
    ASSERT_GT(program, 0);
    const Clock::time_point started = Clock::now();
    int status = 0;
    bool ended = false;
    // Waits for the visible window, since a display lost before that would test the program's
    // start and not its end. The tool's output file lies beside the settings file here, which is
    // harmless as only the settings file is checked.
    while (!ended && Clock::now() - started < WindowBound &&
           Output({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program)}, display,
                  scratch.Path())
               .empty()) {
        ended = ::waitpid(program, &status, WNOHANG) == program;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(ended) << ReadFile(scratch.Path() / "err.txt");
    // Destroys the server object while the program still has its window open.
    server.reset();
    // Both bounds count from the start of the program, so the whole test has 60 seconds and not 30
    // for each part.
    while (!ended && Clock::now() - started < WindowBound + ExitBound) {
        // Assigns and tests at once: the loop sleeps only while the program is still running.
        if (!(ended = ::waitpid(program, &status, WNOHANG) == program)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (!ended) {
        ::kill(program, SIGKILL);
        ::waitpid(program, &status, 0);
        FAIL() << "the program outlived its display";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The file began with the single field "a". The three fields show that it was really saved
    // after the display had gone, and not just left in place.
    EXPECT_EQ(ReadFile(scratch.Path() / "Zentavo.INI"), Head + "Sectors=1\nSectors_1=a,a,a\n");
}

} // namespace
