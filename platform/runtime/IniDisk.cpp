#include "platform/runtime/IniDisk.h"

#include "platform/runtime/IniDiskSeams.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <new>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace runtime::inidisk {
namespace {

// Sizes and offsets of files past 2 GB, on 32-bit targets too (large-file support).
static_assert(sizeof(off_t) == 8, "build with -D_FILE_OFFSET_BITS=64");

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int MaxLinks = 40;

std::atomic<bool> UnnamedTemporaries{true};
std::atomic<bool> Exchanges{true};
// What identifies one version of a file on disk. The change time is set by the kernel on
// every change and cannot be set by a user, unlike the modification time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& info) {
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec),
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec),
                     static_cast<std::int64_t>(info.st_ctim.tv_sec),
                     static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

// Closes on every path out; retrying a close interrupted by a signal is wrong on Linux.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Hex(std::uint64_t value) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string digits(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) {
        digits[static_cast<std::size_t>(i)] = Digits[value & 15];
    }
    return digits;
}

// Where a name leads, by the link rules of the header.
struct Target {
    IniProblem problem = IniProblem::None;
    bool exists = false;
    std::string path;
    struct stat info {};
};

Target Resolve(const std::string& name) {
    Target target;
    target.path = name;
    const uid_t user = ::geteuid();
    for (int links = 0; links <= MaxLinks; ++links) {
        if (::lstat(target.path.c_str(), &target.info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) {
                if (links > 0) {
                    target.problem = IniProblem::DanglingLink;
                }
                return target;
            }
            target.problem = errno == ELOOP ? IniProblem::DanglingLink : IniProblem::Unreadable;
            return target;
        }
        const bool isLink = S_ISLNK(target.info.st_mode);
        if ((isLink || links > 0) && target.info.st_uid != user) {
            target.problem = IniProblem::ForeignLink;
            return target;
        }
        if (!isLink) {
            target.exists = true;
            return target;
        }
        std::string destination(4096, '\0');
        const ssize_t size =
            ::readlink(target.path.c_str(), destination.data(), destination.size());
        if (size <= 0 || static_cast<std::size_t>(size) >= destination.size()) {
            target.problem = IniProblem::DanglingLink;
            return target;
        }
        destination.resize(static_cast<std::size_t>(size));
        if (destination.front() != '/' && target.path.find('/') != std::string::npos) {
            destination = DirectoryOf(target.path) + "/" + destination;
        }
        target.path = std::move(destination);
    }
    target.problem = IniProblem::DanglingLink;
    return target;
}

// 64 random bits in hex, which nobody can guess ahead or use up.
std::string RandomDigits() {
    std::uint64_t random = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&random);
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(bytes + got, sizeof random - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    return Hex(random);
}

// Temporary names, hidden and never a name the program reads: ".Zentavo.INI.<random>.tmp"
// while the file is being made (it is empty then), and from then on ".Zentavo.INI.<random>-
// <made>-<made's print>-<replaces>-<replaced's print>.tmp": the inode and print (Print) of the
// new file and of the file it is to replace (0 for none, and a print of 0 while the new file is
// still being written), so that whoever finds it later knows whether it still holds exactly
// either of them.
std::string TemporaryName(const std::string& base, const std::string& digits) {
    return "." + base + "." + digits + ".tmp";
}

struct TemporaryMark {
    bool matches = false;
    std::uint64_t made = 0;
    std::uint64_t madePrint = 0;
    std::uint64_t replaces = 0;
    std::uint64_t replacedPrint = 0;
};

std::string TemporaryName(const std::string& base, const std::string& digits,
                          const TemporaryMark& mark) {
    return "." + base + "." + digits + "-" + Hex(mark.made) + "-" + Hex(mark.madePrint) + "-" +
           Hex(mark.replaces) + "-" + Hex(mark.replacedPrint) + ".tmp";
}

std::optional<std::uint64_t> ParseHex(std::string_view digits) {
    if (digits.size() != 16) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

// What a name made by TemporaryName for `base` says: whether it is one, and what it names
// (nothing while the temporary is being made).
TemporaryMark ReadTemporaryName(std::string_view name, std::string_view base) {
    const std::string prefix = "." + std::string(base) + ".";
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) {
        return {};
    }
    name = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    if (name.size() == 16) {
        return {ParseHex(name).has_value()};
    }
    if (name.size() != 5 * 17 - 1) {
        return {};
    }
    std::uint64_t fields[5] = {};
    for (std::size_t field = 0; field < 5; ++field) {
        const auto value = ParseHex(name.substr(field * 17, 16));
        if (!value || (field < 4 && name[field * 17 + 16] != '-')) {
            return {};
        }
        fields[field] = *value;
    }
    return {true, fields[1], fields[2], fields[3], fields[4]}; // fields[0]: the random digits
}

// Gives an unnamed file the name `name` in `directory`.
bool LinkUnnamed(int fd, int directory, const std::string& name) {
    if (::linkat(fd, "", directory, name.c_str(), AT_EMPTY_PATH) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // Without the capability that AT_EMPTY_PATH needs, the file's /proc entry does it.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// UTF-16 text starts with its byte order mark, in either byte order.
bool IsUtf16(std::string_view text) {
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

// Reads an open file whole, held to MaxIniFileSize also when it grows while it is read.
IniResult ReadAll(int fd, std::int64_t size, std::string& text) {
    text.clear();
    text.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            text.clear();
            return {IniProblem::Unreadable, error};
        }
        if (got == 0) {
            break;
        }
        if (text.size() + static_cast<std::size_t>(got) >
            static_cast<std::size_t>(MaxIniFileSize)) {
            text.clear();
            return {IniProblem::TooLarge, EFBIG};
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (IsUtf16(text)) {
        text.clear();
        return {IniProblem::Utf16, EILSEQ};
    }
    return {};
}

// A print of a file's bytes and of what a later change of them would alter (size, modification
// time, mode, owner, group): two files, or two versions of one, with one print hold the same.
class Print {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    std::uint64_t Of(const struct stat& info) const {
        std::uint64_t hash = hash_;
        for (const auto part :
             {static_cast<std::uint64_t>(info.st_size),
              static_cast<std::uint64_t>(info.st_mtim.tv_sec),
              static_cast<std::uint64_t>(info.st_mtim.tv_nsec), std::uint64_t{info.st_mode},
              std::uint64_t{info.st_uid}, std::uint64_t{info.st_gid}}) {
            hash = (hash ^ part) * 0x9E3779B97F4A7C15ull;
            hash ^= hash >> 29;
        }
        return hash | 1; // never 0, which stands for none
    }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

std::uint64_t PrintOf(std::string_view text, const struct stat& info) {
    Print print;
    print.Add(text);
    return print.Of(info);
}

// The print of the open file `fd` as it is now; 0 when it cannot be read whole.
std::uint64_t PrintOf(int fd) {
    Print print;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 || at > MaxIniFileSize) {
            return 0;
        }
        if (got == 0) {
            break;
        }
        print.Add(std::string_view(buffer, static_cast<std::size_t>(got)));
        at += got;
    }
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? print.Of(info) : 0;
}

// Removes what killed runs left: temporaries of `base` that no running save holds, by the lock
// each save keeps on its temporary (which holds across PID namespaces, containers and
// machines sharing the directory, where a process id does not), and that are provably a
// save's own: regular files of this user whose inode and print are still those their name
// gives for the new file or for the file it was to replace, or that are still being written
// (the new file's inode, no print yet), or, not yet so named, empty. Choice: anything else
// under such a name stays, for it holds bytes no save wrote or read: another program's file
// that a save took out and could not put back, or what another program wrote into one; every
// such file is one that a warning named.
void RemoveLeftovers(int directory, const std::string& base) {
    const int listing = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(entries)) {
        const TemporaryMark mark = ReadTemporaryName(entry->d_name, base);
        if (!mark.matches) {
            continue;
        }
        const FileDescriptor file(::openat(
            directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != user || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        bool own = mark.made == 0 && info.st_size == 0;
        if (mark.made != 0 && info.st_ino == mark.made) {
            own = mark.madePrint == 0 || PrintOf(file.Get()) == mark.madePrint;
        } else if (mark.replaces != 0 && info.st_ino == mark.replaces) {
            own = PrintOf(file.Get()) == mark.replacedPrint;
        }
        struct stat named {};
        if (own && ::fstatat(directory, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
            ::unlinkat(directory, entry->d_name, 0);
        }
    }
    ::closedir(entries);
}

} // namespace

void UseUnnamedTemporaries(bool use) {
    UnnamedTemporaries = use;
}

void UseExchange(bool use) {
    Exchanges = use;
}

Reading ReadFile(const std::string& name) {
    Reading reading;
    const Target target = Resolve(name);
    reading.problem = target.problem;
    if (target.problem != IniProblem::None || !target.exists) {
        return reading;
    }
    if (!S_ISREG(target.info.st_mode)) {
        reading.problem = IniProblem::NotAFile;
        return reading;
    }
    if (target.info.st_size > MaxIniFileSize) {
        reading.problem = IniProblem::TooLarge;
        return reading;
    }
    // Never blocks, never follows a link put in the file's place since it was looked at.
    FileDescriptor file(
        ::open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_dev != target.info.st_dev || info.st_ino != target.info.st_ino) {
        reading.problem = IniProblem::Unreadable;
        return reading;
    }
    if (info.st_size > MaxIniFileSize) {
        reading.problem = IniProblem::TooLarge;
        return reading;
    }
    if (const IniResult read = ReadAll(file.Get(), info.st_size, reading.text);
        read.problem != IniProblem::None) {
        reading.problem = read.problem;
        return reading;
    }
    reading.exists = true;
    return reading;
}

namespace {

constexpr std::string_view AccessAcl = "system.posix_acl_access";
// Choice: a file that changes under three saves in a row is being written by someone else
// all the time; leaving it to them loses nothing.
constexpr int MaxSaveAttempts = 3;
constexpr int MaxRelocks = 64;
// Choice: a save waits for other programs (their locks, their writes) 5 s in all, however
// often it starts again, which ends it within any session manager's stop timeout.
constexpr auto MaxWait = std::chrono::seconds(5);
constexpr auto WaitStep = std::chrono::milliseconds(10);

std::atomic<ExchangeHook> Hook{nullptr};

// The one bound on what a whole save waits for.
class Deadline {
public:
    Deadline() : end_(std::chrono::steady_clock::now() + MaxWait) {}
    // Waits a step; false once the time is up.
    bool Pause(std::chrono::steady_clock::duration step = WaitStep) const {
        const auto left = end_ - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return false;
        }
        std::this_thread::sleep_for(std::min(left, step));
        return true;
    }

private:
    std::chrono::steady_clock::time_point end_;
};

// One pass of a save either ends with a result or finds that it must start again: because
// the file changed after it was read, or because it was replaced while this save waited for
// its lock (the turn of each of several saves in a row, which is no change to give up on).
struct Pass {
    IniResult result;
    bool again = false;
    bool relock = false;
    bool waited = false; // it let go of its locks and waited for writers: no turn counted
};

Pass Again() {
    return Pass{{}, true};
}

Pass Relock() {
    return Pass{{}, true, true};
}

Pass Waited() {
    return Pass{{}, true, false, true};
}

Pass Ended(IniProblem problem, int error, std::string detail = {}) {
    return Pass{{problem, error, std::move(detail)}, false};
}

// The temporary of one pass: unnamed, or named and removed again unless it was put in place.
// It is locked from its making to its end, which tells every other save that it is in use.
class Temporary {
public:
    Temporary(int directory) : directory_(directory) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() { Drop(); }
    int Fd() const { return file_.Get(); }
    const std::string& Name() const { return name_; }
    bool Named() const { return !name_.empty(); }
    void Open(int fd) { file_.Reset(fd); }
    // Leaves the name as it is (and the file where it is) and lets go of the file.
    void Leave() {
        name_.clear();
        file_.Reset(-1);
    }
    void SetName(std::string name) { name_ = std::move(name); }
    // The name now holds what must stay (the new file in place, or nothing).
    void Keep() { name_.clear(); }
    void Drop() {
        if (!name_.empty()) {
            ::unlinkat(directory_, name_.c_str(), 0);
            name_.clear();
        }
        file_.Reset(-1);
    }

private:
    int directory_;
    FileDescriptor file_{-1};
    std::string name_;
};

// What of a file a save carries over to the new one, and finds unchanged after the exchange.
struct Rights {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool hasFlags = false; // the file system reports flags
    int flags = 0;
    std::vector<std::pair<std::string, std::string>> attributes; // names and values

    bool operator==(const Rights&) const = default;
};

// The file a save read, open (for reading only, so that the lease can tell other writers),
// locked and, from the rewrite on, leased until the save ends.
struct Current {
    bool exists = false;
    struct stat info {};
    FileDescriptor file{-1};
    std::string text;
    bool leased = false;     // no other writer had it open, and any since would break the lease
    std::uint64_t print = 0; // of the content as read, once the new content differs from it
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// No other open file description holds a record lock (fcntl(2)) on the file, a reader's
// included; then this one takes a read lock, under which nobody gets a write lock. True also
// where the file system has no record locks.
bool RecordLocked(int fd) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) {
        return true;
    }
    if (probe.l_type != F_UNLCK) {
        return false;
    }
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ||
           (errno != EAGAIN && errno != EACCES && errno != EINTR);
}

// Takes the save's locks, waiting within the deadline for other holders: the whole-file lock
// of flock(2), which saves take from one another and shell scripts with flock(1), and a
// record lock. Both or neither: a program that holds one of them and waits for the other is
// never kept waiting by the half this save would hold. Choice: a file system without these
// locks is saved unlocked; a holder that keeps a lock past the deadline is left its file.
bool Lock(int fd, const Deadline& deadline) {
    for (;;) {
        const bool whole =
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR);
        if (whole && RecordLocked(fd)) {
            return true;
        }
        if (whole) {
            ::flock(fd, LOCK_UN);
        }
        if (!deadline.Pause()) {
            return false;
        }
    }
}

enum class Lease { Held, Unknown, Refused };

// A read lease on the file, which the kernel refuses while any other descriptor has it open
// for writing and breaks when one opens it so: it tells a writer that would write into the
// old file after the exchange. Never waited for: such a writer may be waiting for this save's
// locks (flock(1)'s "( flock 9; echo ... >&9 ) 9>>file"), so the save lets go of them first.
// Choice: a break is learnt by asking (Leased), never by its signal: SIGURG, which is ignored
// unless a program asks for it, instead of the default SIGIO, which would end the program.
Lease TakeLease(int fd) {
    ::fcntl(fd, F_SETSIG, SIGURG);
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        return Lease::Held;
    }
    return errno == EAGAIN ? Lease::Refused : Lease::Unknown; // Unknown: no leases here
}

// Waits within the deadline, holding no lock, until no other descriptor has `fd`'s file open
// for writing; true when so or when the file system cannot tell.
bool WritersGone(int fd, const Deadline& deadline) {
    for (;;) {
        const Lease lease = TakeLease(fd);
        if (lease == Lease::Held) {
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
        }
        if (lease != Lease::Refused) {
            return true;
        }
        // Short steps: a writer of a shell loop closes the file for a moment only.
        if (!deadline.Pause(std::chrono::milliseconds(1))) {
            return false;
        }
    }
}

bool Leased(int fd) {
    return ::fcntl(fd, F_GETLEASE) == F_RDLCK;
}

// Opens, locks and reads the file at `target`; `again` when it was replaced meanwhile.
Pass ReadLocked(const Target& target, Current& current, const Deadline& deadline) {
    current.exists = target.exists;
    if (!target.exists) {
        return {};
    }
    current.file.Reset(
        ::open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (current.file.Get() < 0) {
        return errno == ENOENT || errno == ELOOP ? Relock() : Ended(IniProblem::Unreadable, errno);
    }
    if (!Lock(current.file.Get(), deadline)) {
        return Ended(IniProblem::Locked, EAGAIN);
    }
    struct stat named {};
    if (::fstat(current.file.Get(), &current.info) != 0 || !SameFile(current.info, target.info) ||
        ::lstat(target.path.c_str(), &named) != 0 || !SameFile(named, current.info)) {
        return Relock();
    }
    if (current.info.st_size > MaxIniFileSize) {
        return Ended(IniProblem::TooLarge, EFBIG);
    }
    if (const IniResult read = ReadAll(current.file.Get(), current.info.st_size, current.text);
        read.problem != IniProblem::None) {
        return Pass{read, false};
    }
    return {};
}

// What keeps a file from being replaced by this user at all.
IniResult Refusal(const Target& target) {
    if (target.problem != IniProblem::None) {
        return {target.problem, target.problem == IniProblem::ForeignLink ? EPERM : ELOOP};
    }
    if (!target.exists) {
        return {};
    }
    if (!S_ISREG(target.info.st_mode)) {
        return {IniProblem::NotAFile, EISDIR};
    }
    if (target.info.st_uid != ::geteuid()) {
        return {IniProblem::ForeignFile, EPERM};
    }
    if ((target.info.st_mode & AnyWriteBit) == 0) {
        return {IniProblem::NotWritable, EACCES};
    }
    if (target.info.st_nlink > 1) {
        return {IniProblem::HardLinked, EMLINK};
    }
    return {};
}

std::string Attribute(int fd, const char* name, bool& ok) {
    ok = false;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) {
            return {};
        }
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            ok = true;
            return value;
        }
        if (errno != ERANGE) {
            return {};
        }
    }
    return {};
}

// The names of the extended attributes of `fd`, each ended by a NUL; false when unknown.
bool AttributeNames(int fd, std::string& names) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            names.clear();
            return errno == ENOTSUP || errno == ENOSYS;
        }
        names.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    return false;
}

// The flags of FS_IOC_GETFLAGS that a file's owner may set and that belong to the file, not
// to where it lies, with chattr(1)'s letters. Immutable and append-only files are never
// replaced at all; the rest (extents, inline data, encryption ...) the file system keeps.
struct FlagName {
    int flag;
    const char* name;
};
constexpr FlagName CarriedFlags[] = {
    {FS_SECRM_FL, "s (secure deletion)"},
    {FS_UNRM_FL, "u (undeletable)"},
    {FS_COMPR_FL, "c (compressed)"},
    {FS_SYNC_FL, "S (synchronous updates)"},
    {FS_NODUMP_FL, "d (no dump)"},
    {FS_NOATIME_FL, "A (no access time updates)"},
    {FS_JOURNAL_DATA_FL, "j (data journalling)"},
    {FS_NOTAIL_FL, "t (no tail merging)"},
    {FS_NOCOW_FL, "C (no copy on write)"},
    {FS_NOCOMP_FL, "m (no compression)"},
};

int CarriedMask() {
    int mask = 0;
    for (const FlagName& flag : CarriedFlags) {
        mask |= flag.flag;
    }
    return mask;
}

// Reads what a save carries over from the open file `fd` whose status is `info`.
IniResult ReadRights(int fd, const struct stat& info, Rights& rights) {
    rights = Rights{};
    rights.owner = info.st_uid;
    rights.group = info.st_gid;
    rights.mode = info.st_mode & 07777;
    std::string names;
    if (!AttributeNames(fd, names)) {
        return {IniProblem::RightsNotKept, errno, "extended attributes that cannot be listed"};
    }
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        bool read = false;
        std::string value = Attribute(fd, name, read);
        if (!read) {
            return {IniProblem::RightsNotKept, errno, std::string("the attribute ") + name};
        }
        rights.attributes.emplace_back(name, std::move(value));
    }
    rights.hasFlags = ::ioctl(fd, FS_IOC_GETFLAGS, &rights.flags) == 0;
    return {};
}

std::string GroupName(gid_t group) {
    std::string buffer(4096, '\0');
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return found->gr_name;
    }
    return std::to_string(group);
}

// Gives the new file the old one's flags, and takes away those the directory handed down that
// the old one did not have; names the first flag of the old file that it cannot have.
IniResult CopyFlags(const Rights& old, int to) {
    if (!old.hasFlags) {
        return {};
    }
    const int carried = old.flags & CarriedMask();
    int flags = 0;
    const bool known = ::ioctl(to, FS_IOC_GETFLAGS, &flags) == 0;
    int error = known ? 0 : errno;
    const int wanted = (flags & ~CarriedMask()) | carried;
    if (known && wanted != flags) {
        error = ::ioctl(to, FS_IOC_SETFLAGS, &wanted) == 0 ? 0 : errno;
        if (::ioctl(to, FS_IOC_GETFLAGS, &flags) != 0) {
            flags = 0;
        }
    }
    for (const FlagName& flag : CarriedFlags) {
        if ((carried & flag.flag) != 0 && (flags & flag.flag) == 0) {
            return {IniProblem::RightsNotKept, error, std::string("the flag ") + flag.name};
        }
    }
    return {};
}

// Gives the new file the old one's group, bits, access control list, other extended
// attributes and flags. Choice: where one of them cannot be given (a group this user is not
// in, a "trusted." or "security." attribute this user may not set), the old file stays, since
// the new one would grant more or keep less than it did.
IniResult CopyRights(const Rights& old, int to) {
    struct stat created {};
    if (::fstat(to, &created) != 0) {
        return {IniProblem::NotWritable, errno};
    }
    if (created.st_gid != old.group && ::fchown(to, static_cast<uid_t>(-1), old.group) != 0) {
        return {IniProblem::RightsNotKept, errno, "the group " + GroupName(old.group)};
    }
    const mode_t mode = old.mode & 0777;
    if (::fchmod(to, mode) != 0) {
        return {IniProblem::NotWritable, errno};
    }
    bool hasAcl = false;
    for (const auto& [name, value] : old.attributes) {
        hasAcl = hasAcl || name == AccessAcl;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0) {
            continue;
        }
        // One the file system gave the new file already (a security label) need not be set.
        const int error = errno;
        bool read = false;
        if (Attribute(to, name.c_str(), read) != value || !read) {
            return {IniProblem::RightsNotKept, error, "the attribute " + name};
        }
    }
    // A default list of the directory gives a new file entries the old one never had.
    if (!hasAcl && ::fremovexattr(to, AccessAcl.data()) == 0 && ::fchmod(to, mode) != 0) {
        return {IniProblem::NotWritable, errno};
    }
    return CopyFlags(old, to);
}

// Renames `from` to `to` only while `to` is free; where the file system lacks the flag, a
// second hard link, which takes only a free name too, and the removal of the first.
bool RenameNoReplace(int directory, const std::string& from, const std::string& to) {
    if (::renameat2(directory, from.c_str(), directory, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (::linkat(directory, from.c_str(), directory, to.c_str(), 0) != 0) {
        return false;
    }
    ::unlinkat(directory, from.c_str(), 0);
    return true;
}

// Creates the temporary, locked, open for reading too (so that its bytes can be printed):
// unnamed where it can be, else under a fresh random name, which takes the inodes as soon as
// it is locked and the new file's print once it is written (NameTemporary).
IniResult CreateTemporary(int directory, const std::string& base, const Current& old, bool unnamed,
                          Temporary& temporary) {
    // A new file gets 0666 less the umask, as any file this process creates; a replacement
    // starts private and gets the old file's rights once it is complete.
    const mode_t mode = old.exists ? 0600 : 0666;
    if (unnamed) {
        temporary.Open(::openat(directory, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (temporary.Fd() >= 0) {
            ::flock(temporary.Fd(), LOCK_EX | LOCK_NB);
            return {};
        }
    }
    TemporaryMark mark{true, 0, 0, old.exists ? old.info.st_ino : 0, old.print};
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string digits = RandomDigits();
        std::string name = TemporaryName(base, digits);
        temporary.Open(::openat(directory, name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (temporary.Fd() < 0) {
            if (errno != EEXIST) {
                break;
            }
            continue;
        }
        temporary.SetName(name);
        struct stat info {};
        // A clean-up that took it in the moment before the lock removes it: another one.
        const bool locked = ::flock(temporary.Fd(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (locked && ::fstat(temporary.Fd(), &info) == 0 && info.st_nlink > 0) {
            mark.made = info.st_ino;
            std::string marked = TemporaryName(base, digits, mark);
            if (RenameNoReplace(directory, name, marked)) {
                temporary.SetName(std::move(marked));
                return {};
            }
        }
        temporary.Drop();
    }
    return {IniProblem::NotWritable, errno};
}

// Gives the written temporary a fresh random name that holds its print as well.
IniResult NameTemporary(int directory, const std::string& base, const Current& old,
                        std::uint64_t print, Temporary& temporary) {
    struct stat info {};
    if (::fstat(temporary.Fd(), &info) != 0) {
        return {IniProblem::NotWritable, errno};
    }
    const TemporaryMark mark{true, static_cast<std::uint64_t>(info.st_ino), print,
                             static_cast<std::uint64_t>(old.info.st_ino), old.print};
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = TemporaryName(base, RandomDigits(), mark);
        if (temporary.Named() ? RenameNoReplace(directory, temporary.Name(), name)
                              : LinkUnnamed(temporary.Fd(), directory, name)) {
            temporary.SetName(std::move(name));
            return {};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {IniProblem::NotWritable, errno};
}

// Whether the file read is still, unchanged, where it was read: nothing to say when so; a new
// turn when only the lease was broken (a writer opened it and waits to write); a new start,
// counted, when it changed.
Pass Recheck(const Current& old, const Target& target) {
    struct stat now {};
    struct stat named {};
    if (::fstat(old.file.Get(), &now) != 0 || StampOf(now) != StampOf(old.info) ||
        ::lstat(target.path.c_str(), &named) != 0 || !SameFile(named, old.info)) {
        return Again();
    }
    return !old.leased || Leased(old.file.Get()) ? Pass{} : Relock();
}

// Puts a new file in place of no file: only while the name is free.
Pass Create(int directory, const std::string& base, Temporary& temporary) {
    if (!temporary.Named()) {
        if (LinkUnnamed(temporary.Fd(), directory, base)) {
            return {};
        }
        return errno == EEXIST ? Again() : Ended(IniProblem::NotWritable, errno);
    }
    if (RenameNoReplace(directory, temporary.Name(), base)) {
        temporary.Keep();
        return {};
    }
    return errno == EEXIST ? Again() : Ended(IniProblem::NotWritable, errno);
}

// Whether what the exchange took out is the file that was read, as it was read: the same
// inode with the same bytes, owner, group, mode, attributes, flags, links, size and
// modification time, no writer let in (the lease), and a change time either as read or the one
// stamp that the exchange gave both files, which any change after it would alter.
bool CameOutAsRead(int directory, const char* name, const Current& old, const Rights& rights,
                   int installed) {
    struct stat out {};
    struct stat now {};
    struct stat in {};
    Rights found;
    if (::fstatat(directory, name, &out, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(out, old.info) ||
        ::fstat(old.file.Get(), &now) != 0 || ::fstat(installed, &in) != 0 ||
        ReadRights(old.file.Get(), now, found).problem != IniProblem::None) {
        return false;
    }
    return found == rights && now.st_nlink == old.info.st_nlink &&
           (SameTime(now.st_ctim, old.info.st_ctim) || SameTime(now.st_ctim, in.st_ctim)) &&
           (!old.leased || Leased(old.file.Get())) && PrintOf(old.file.Get()) == old.print;
}

// "Zentavo.INI.kept-20270101-174502", and "-2" on when that is taken.
std::string KeptName(const std::string& base, int attempt) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "";
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    return base + ".kept-" + stamp + (attempt > 0 ? "-" + std::to_string(attempt + 1) : "");
}

// Gives what the temporary's name holds a visible name beside the file, and lets it go there
// for good; the path it is kept under, which is the temporary's own where no new name can be
// given.
std::string KeepAside(int directory, const std::string& place, const std::string& base,
                      Temporary& temporary) {
    std::string kept = temporary.Name();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string visible = KeptName(base, attempt);
        if (RenameNoReplace(directory, kept, visible)) {
            kept = visible;
            break;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    temporary.Leave();
    return place + "/" + kept;
}

// Lets go of the save's locks and lease on the file read; the descriptor stays open.
void Unlock(const Current& old) {
    struct flock unlock {};
    unlock.l_type = F_UNLCK;
    unlock.l_whence = SEEK_SET;
    ::fcntl(old.file.Get(), F_SETLEASE, F_UNLCK);
    ::fcntl(old.file.Get(), F_OFD_SETLK, &unlock);
    ::flock(old.file.Get(), LOCK_UN);
}

// Drops the new file that a put-back took out again, unless another program wrote into it
// while it was in place (or still has it open for writing): that is kept aside, and the path
// it is kept under returned.
std::optional<std::string> DropUnlessWrittenTo(int directory, const std::string& place,
                                               const std::string& base, std::uint64_t print,
                                               Temporary& temporary, const Deadline& deadline) {
    // Only a descriptor for reading may stay open, or it would count as a writer.
    const FileDescriptor reading(::openat(directory, temporary.Name().c_str(),
                                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat named {};
    struct stat own {};
    const bool same = reading.Get() >= 0 && ::fstat(reading.Get(), &named) == 0 &&
                      ::fstat(temporary.Fd(), &own) == 0 && SameFile(named, own);
    temporary.Open(-1);
    if (same && WritersGone(reading.Get(), deadline) && PrintOf(reading.Get()) == print) {
        temporary.Drop();
        return std::nullopt;
    }
    return KeepAside(directory, place, base, temporary);
}

// Puts what the exchange took out back in its place, and drops the new file again unless
// another program wrote into it meanwhile. Where the put-back fails (the directory turned
// read-only at that moment), what came out stays beside the new file under a visible name, or
// where even that cannot be, under the temporary's name, which no clean-up removes, since
// neither its inode nor its print is what the name gives; only the file read itself, with
// every byte and time as read once its writers are gone, holds nothing of anyone's and is
// left to a later clean-up.
Pass PutBack(int directory, const std::string& place, const std::string& base, Current& old,
             std::uint64_t print, bool same, Temporary& temporary, const Deadline& deadline) {
    if (const ExchangeHook hook = Hook) {
        hook(ExchangeStep::PutBack);
    }
    if (::renameat2(directory, temporary.Name().c_str(), directory, base.c_str(),
                    RENAME_EXCHANGE) == 0) {
        Unlock(old);
        if (auto kept = DropUnlessWrittenTo(directory, place, base, print, temporary, deadline)) {
            return Ended(IniProblem::WrittenDuringSave, 0, std::move(*kept));
        }
        return same ? Again() : Ended(IniProblem::NameTaken, EEXIST);
    }
    const int error = errno;
    Unlock(old);
    if (same && WritersGone(old.file.Get(), deadline) && PrintOf(old.file.Get()) == old.print) {
        temporary.Leave();
        return {};
    }
    return Ended(IniProblem::KeptAside, error, KeepAside(directory, place, base, temporary));
}

// Exchanges the new file with the old one, and puts the old one back when what came out is
// not the file that was read, or no longer as it was read.
Pass Exchange(int directory, const std::string& place, const std::string& base, Current& old,
              const Rights& rights, std::uint64_t print, Temporary& temporary,
              const Deadline& deadline) {
    const char* name = temporary.Name().c_str();
    if (const ExchangeHook hook = Hook) {
        hook(ExchangeStep::Exchange);
    }
    if (!Exchanges || ::renameat2(directory, name, directory, base.c_str(), RENAME_EXCHANGE) != 0) {
        if (Exchanges && errno != EINVAL && errno != ENOSYS) {
            return Ended(IniProblem::NotWritable, errno);
        }
        // Choice: where the file system cannot exchange, the last check above stands.
        if (::renameat(directory, name, directory, base.c_str()) != 0) {
            return Ended(IniProblem::NotWritable, errno);
        }
        temporary.Keep();
        return {};
    }
    if (CameOutAsRead(directory, name, old, rights, temporary.Fd())) {
        return {}; // the temporary's name now holds the old file, which goes
    }
    struct stat out {};
    const bool same =
        ::fstatat(directory, name, &out, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(out, old.info);
    return PutBack(directory, place, base, old, print, same, temporary, deadline);
}

// Takes the lease on the file read. Where a writer has it open, the save lets go of its locks,
// waits for the writers to close it, and starts again: such a writer may be waiting for
// exactly those locks, and then waits no longer than this save's own steps.
Pass LeaseRead(Current& old, const Target& target, const Deadline& deadline) {
    if (!old.exists) {
        return {};
    }
    const Lease lease = TakeLease(old.file.Get());
    if (lease == Lease::Refused) {
        Unlock(old);
        if (!deadline.Pause() || !WritersGone(old.file.Get(), deadline)) {
            return Ended(IniProblem::HeldOpen, EAGAIN);
        }
        return Waited();
    }
    old.leased = lease == Lease::Held;
    return Recheck(old, target);
}

// Writes the new content beside the file and puts it in place.
Pass Install(const Target& target, int directory, Current& old, const std::string& text,
             bool unnamed, const Deadline& deadline) {
    const std::string base = BaseOf(target.path);
    Rights rights;
    if (old.exists) {
        if (const IniResult read = ReadRights(old.file.Get(), old.info, rights);
            read.problem != IniProblem::None) {
            return Pass{read, false};
        }
    }
    Temporary temporary(directory);
    if (const IniResult created = CreateTemporary(directory, base, old, unnamed, temporary);
        created.problem != IniProblem::None) {
        return Pass{created, false};
    }
    if (old.exists) {
        if (const IniResult copied = CopyRights(rights, temporary.Fd());
            copied.problem != IniProblem::None) {
            return Pass{copied, false};
        }
    }
    if (!WriteAll(temporary.Fd(), text) || ::fsync(temporary.Fd()) != 0) {
        return Ended(IniProblem::NotWritable, errno);
    }
    if (!old.exists) {
        return Create(directory, base, temporary);
    }
    const std::uint64_t print = PrintOf(temporary.Fd());
    if (print == 0) {
        return Ended(IniProblem::NotWritable, EIO);
    }
    if (const IniResult named = NameTemporary(directory, base, old, print, temporary);
        named.problem != IniProblem::None) {
        return Pass{named, false};
    }
    // Taken last, so that a writer that opens the file meanwhile waits no longer than the
    // exchange, and one that wrote is seen by the check.
    if (const Pass leased = LeaseRead(old, target, deadline);
        leased.again || leased.result.problem != IniProblem::None) {
        return leased;
    }
    return Exchange(directory, DirectoryOf(target.path), base, old, rights, print, temporary,
                    deadline);
}

// Makes the new content for the file read; the end of the save when there is none to write.
std::optional<Pass> Rewrite(const Rewriter& rewrite, Current& old, std::string& text) {
    Rewritten rewritten = rewrite(old.text, static_cast<std::size_t>(MaxIniFileSize));
    if (rewritten.kind == Rewritten::Kind::TooLarge ||
        static_cast<std::int64_t>(rewritten.text.size()) > MaxIniFileSize) {
        return Ended(IniProblem::WouldGrowTooLarge, EFBIG);
    }
    // A save that would write the bytes already there writes nothing: the file, its inode, its
    // times and every descriptor of it stay as they are. Compared under the locks the read
    // took, so that no other save or locked writer came in between.
    const bool same = rewritten.kind == Rewritten::Kind::Same || rewritten.text == old.text;
    if (old.exists && same) {
        return Ended(IniProblem::None, 0);
    }
    text = same ? std::move(old.text) : std::move(rewritten.text);
    if (old.exists) {
        old.print = PrintOf(old.text, old.info);
    }
    old.text = std::string();
    return std::nullopt;
}

Pass SaveOnce(const std::string& name, const Rewriter& rewrite, bool unnamed,
              const Deadline& deadline) {
    const Target target = Resolve(name);
    if (const IniResult refused = Refusal(target); refused.problem != IniProblem::None) {
        return Pass{refused, false};
    }
    FileDescriptor directory(
        ::open(DirectoryOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat directoryInfo {};
    if (directory.Get() < 0 || ::fstat(directory.Get(), &directoryInfo) != 0) {
        return Ended(IniProblem::NotWritable, errno);
    }
    if ((directoryInfo.st_mode & AnyWriteBit) == 0) {
        return Ended(IniProblem::NotWritable, EACCES);
    }
    RemoveLeftovers(directory.Get(), BaseOf(target.path));

    Current old;
    if (const Pass read = ReadLocked(target, old, deadline);
        read.again || read.result.problem != IniProblem::None) {
        return read;
    }
    std::string text;
    if (std::optional<Pass> ended = Rewrite(rewrite, old, text)) {
        return std::move(*ended);
    }
    const Pass installed = Install(target, directory.Get(), old, text, unnamed, deadline);
    if (!installed.again && installed.result.problem == IniProblem::None) {
        ::fsync(directory.Get());
    }
    return installed;
}

} // namespace

void SetExchangeHook(ExchangeHook hook) {
    Hook = hook;
}

std::uint64_t PrintOfFile(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return file.Get() < 0 ? 0 : PrintOf(file.Get());
}

IniResult SaveFile(const std::string& name, const Rewriter& rewrite) {
    try {
        const Deadline deadline;
        int changes = 0;
        int relocks = 0;
        while (changes < MaxSaveAttempts && relocks < MaxRelocks) {
            Pass pass = SaveOnce(name, rewrite, UnnamedTemporaries, deadline);
            if (!pass.again) {
                return std::move(pass.result);
            }
            if (!pass.waited) {
                ++(pass.relock ? relocks : changes);
            }
        }
    } catch (const std::bad_alloc&) {
        return {IniProblem::OutOfMemory, ENOMEM};
    }
    return {IniProblem::KeepsChanging, EBUSY};
}

} // namespace runtime::inidisk
