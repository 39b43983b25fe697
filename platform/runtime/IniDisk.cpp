#include "platform/runtime/IniDisk.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace runtime::inidisk {
namespace {

// Sizes and offsets of files past 2 GB, on 32-bit targets too (large-file support).
static_assert(sizeof(off_t) == 8, "build with -D_FILE_OFFSET_BITS=64");

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int MaxLinks = 40;

std::atomic<bool> UnnamedTemporaries{true};
std::atomic<std::uint64_t> WholeFileReadCount{0};
std::atomic<int> SavesRunning{0};

FileStamp StampOf(const struct stat& info) {
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec),
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec),
                     static_cast<std::int64_t>(info.st_ctim.tv_sec),
                     static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

Instant Clock(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return Instant{static_cast<std::int64_t>(now.tv_sec), static_cast<std::int64_t>(now.tv_nsec)};
}

// File times come from the kernel's coarse clock, which the fine clock never lags.
Instant CoarseNow() {
#ifdef CLOCK_REALTIME_COARSE
    return Clock(CLOCK_REALTIME_COARSE);
#else
    return Clock(CLOCK_REALTIME);
#endif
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

// ".Zentavo.INI.<pid>-<16 hex digits>.tmp": hidden, never a name the program reads, and
// with 64 random bits that nobody can guess ahead or use up.
std::string TemporaryName(const std::string& base) {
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
    static constexpr char Hex[] = "0123456789abcdef";
    std::string digits(16, '0');
    for (int i = 15; i >= 0; --i, random >>= 4) {
        digits[static_cast<std::size_t>(i)] = Hex[random & 15];
    }
    return "." + base + "." + std::to_string(::getpid()) + "-" + digits + ".tmp";
}

// The process id in a name made by TemporaryName for `base`, or -1.
pid_t TemporaryOwner(std::string_view name, std::string_view base) {
    const std::string prefix = "." + std::string(base) + ".";
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) {
        return -1;
    }
    name = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const auto dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size() || dash > 9 ||
        name.size() - dash - 1 > 16) {
        return -1;
    }
    pid_t pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return -1;
        }
        pid = pid * 10 + (name[i] - '0');
    }
    for (const char c : name.substr(dash + 1)) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return -1;
        }
    }
    return pid;
}

// Removes what killed runs left: temporaries of `base` whose process is gone (or is this
// one, while no other save of it runs), when they are regular files of this user.
// Choice: a temporary of a live process is its write in progress and stays; a dead run's pid
// reused by another process only delays the removal to a later run.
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
        const pid_t owner = TemporaryOwner(entry->d_name, base);
        if (owner <= 0) {
            continue;
        }
        // This process's own are in progress while another of its saves runs.
        if (owner == ::getpid() ? SavesRunning > 1 : ::kill(owner, 0) == 0 || errno == EPERM) {
            continue;
        }
        struct stat info {};
        if (::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == user) {
            ::unlinkat(directory, entry->d_name, 0);
        }
    }
    ::closedir(entries);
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
    ++WholeFileReadCount;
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

} // namespace

void UseUnnamedTemporaries(bool use) {
    UnnamedTemporaries = use;
}

std::uint64_t WholeFileReads() {
    return WholeFileReadCount;
}

Reading ReadFile(const std::string& name) {
    Reading reading;
    reading.seen = CoarseNow();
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
    reading.stamp = StampOf(info);
    return reading;
}

Freshness Check(const std::string& name, const FileStamp& stamp, Instant seen) {
    const Target target = Resolve(name);
    if (target.problem != IniProblem::None || !target.exists || !S_ISREG(target.info.st_mode) ||
        StampOf(target.info) != stamp) {
        return Freshness::Changed;
    }
    // A change after `seen` would set the change time to a tick from `seen` to now; only a
    // stamp dated inside that span could hide one. A time on a whole second hints at a file
    // system that keeps only seconds (or two), whose ticks start up to 2 s before `seen`.
    const Instant now = Clock(CLOCK_REALTIME);
    const Instant changed{stamp.changedSeconds, stamp.changedNanoseconds};
    Instant from = seen;
    if (stamp.changedNanoseconds == 0) {
        from.seconds -= 2;
    }
    return changed >= from && changed <= now ? Freshness::Unproven : Freshness::Proven;
}

namespace {

constexpr std::string_view AccessAcl = "system.posix_acl_access";
// Choice: a file that changes under three saves in a row is being written by someone else
// all the time; leaving it to them loses nothing.
constexpr int MaxSaveAttempts = 3;
constexpr int LockWaits = 500; // of 10 ms
constexpr int MaxRelocks = 64;

// One pass of a save either ends with a result or finds that it must start again: because
// the file changed after it was read, or because it was replaced while this save waited for
// its lock (the turn of each of several saves in a row, which is no change to give up on).
struct Pass {
    IniResult result;
    bool again = false;
    bool relock = false;
};

Pass Again() {
    return Pass{{}, true};
}

Pass Relock() {
    return Pass{{}, true, true};
}

Pass Ended(IniProblem problem, int error) {
    return Pass{{problem, error}, false};
}

// The temporary of one pass: unnamed, or named and removed again unless it was put in place.
class Temporary {
public:
    Temporary(int directory) : directory_(directory) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (!name_.empty()) {
            ::unlinkat(directory_, name_.c_str(), 0);
        }
    }
    int Fd() const { return file_.Get(); }
    const std::string& Name() const { return name_; }
    bool Named() const { return !name_.empty(); }
    void Open(int fd) { file_.Reset(fd); }
    void SetName(std::string name) { name_ = std::move(name); }
    // The name now holds what must stay (the new file in place, or nothing).
    void Keep() { name_.clear(); }

private:
    int directory_;
    FileDescriptor file_{-1};
    std::string name_;
};

// The file a save read, open and locked until the save ends.
struct Current {
    bool exists = false;
    struct stat info {};
    FileDescriptor file{-1};
    std::string text;
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the advisory lock on the whole file, waiting a while for another holder. Choice: a
// file system without these locks is saved unlocked; a holder that keeps the lock for
// seconds is left its file.
bool Lock(int fd, bool writable) {
    struct flock lock {};
    lock.l_type = writable ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    for (int wait = 0; wait < LockWaits; ++wait) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
            return true;
        }
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            return true;
        }
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

// Opens, locks and reads the file at `target`; `again` when it was replaced meanwhile.
Pass ReadLocked(const Target& target, Current& current) {
    current.exists = target.exists;
    if (!target.exists) {
        return {};
    }
    const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    bool writable = true;
    current.file.Reset(::open(target.path.c_str(), O_RDWR | flags));
    if (current.file.Get() < 0) {
        writable = false;
        current.file.Reset(::open(target.path.c_str(), O_RDONLY | flags));
    }
    if (current.file.Get() < 0) {
        return errno == ENOENT || errno == ELOOP ? Relock() : Ended(IniProblem::Unreadable, errno);
    }
    if (!Lock(current.file.Get(), writable)) {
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

// Gives the new file the old one's group, bits, access control list and the other extended
// attributes this user may set. Choice: the old file's group where this user may give it;
// where not, no group rights, so the new file never grants more than the old one did. An
// attribute that cannot be set (a "trusted." one for a user without the right) is left out;
// the access control list never is, since without it the group bits would grant its mask.
IniResult CopyRights(const Current& old, int to) {
    mode_t mode = old.info.st_mode & 0777;
    struct stat created {};
    if (::fstat(to, &created) != 0) {
        return {IniProblem::NotWritable, errno};
    }
    const bool groupKept = created.st_gid == old.info.st_gid ||
                           ::fchown(to, static_cast<uid_t>(-1), old.info.st_gid) == 0;
    const int groupError = errno;
    if (!groupKept) {
        mode &= ~static_cast<mode_t>(070);
    }
    if (::fchmod(to, mode) != 0) {
        return {IniProblem::NotWritable, errno};
    }
    std::string names;
    if (!AttributeNames(old.file.Get(), names)) {
        return {IniProblem::RightsNotKept, errno};
    }
    bool hasAcl = false;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        const bool acl = name == AccessAcl;
        hasAcl = hasAcl || acl;
        if (acl && !groupKept) {
            return {IniProblem::RightsNotKept, groupError};
        }
        bool read = false;
        const std::string value = Attribute(old.file.Get(), name, read);
        if ((!read || ::fsetxattr(to, name, value.data(), value.size(), 0) != 0) && acl) {
            return {IniProblem::RightsNotKept, errno};
        }
    }
    // A default list of the directory gives a new file entries the old one never had.
    if (!hasAcl && ::fremovexattr(to, AccessAcl.data()) == 0 && ::fchmod(to, mode) != 0) {
        return {IniProblem::NotWritable, errno};
    }
    return {};
}

// Creates the temporary: unnamed where it can be, else under a fresh random name.
IniResult CreateTemporary(int directory, const std::string& base, bool exists, bool unnamed,
                          Temporary& temporary) {
    // A new file gets 0666 less the umask, as any file this process creates; a replacement
    // starts private and gets the old file's rights once it is complete.
    const mode_t mode = exists ? 0600 : 0666;
    if (unnamed) {
        temporary.Open(::openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (temporary.Fd() >= 0) {
            return {};
        }
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = TemporaryName(base);
        temporary.Open(::openat(directory, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (temporary.Fd() >= 0) {
            temporary.SetName(std::move(name));
            return {};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {IniProblem::NotWritable, errno};
}

// Gives an unnamed temporary a fresh random name.
IniResult NameTemporary(int directory, const std::string& base, Temporary& temporary) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = TemporaryName(base);
        if (LinkUnnamed(temporary.Fd(), directory, name)) {
            temporary.SetName(std::move(name));
            return {};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {IniProblem::NotWritable, errno};
}

// Whether the file read is still, unchanged, where it was read.
bool Unchanged(const Current& old, const Target& target) {
    struct stat now {};
    struct stat named {};
    return ::fstat(old.file.Get(), &now) == 0 && StampOf(now) == StampOf(old.info) &&
           ::lstat(target.path.c_str(), &named) == 0 && SameFile(named, old.info);
}

// Puts a new file in place of no file: only while the name is free.
Pass Create(int directory, const std::string& base, Temporary& temporary) {
    if (!temporary.Named()) {
        if (LinkUnnamed(temporary.Fd(), directory, base)) {
            return {};
        }
        return errno == EEXIST ? Again() : Ended(IniProblem::NotWritable, errno);
    }
    if (::renameat2(directory, temporary.Name().c_str(), directory, base.c_str(),
                    RENAME_NOREPLACE) == 0) {
        temporary.Keep();
        return {};
    }
    if (errno == EEXIST) {
        return Again();
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return Ended(IniProblem::NotWritable, errno);
    }
    // Without the flag, a second hard link takes only a free name as well.
    if (::linkat(directory, temporary.Name().c_str(), directory, base.c_str(), 0) == 0) {
        return {};
    }
    return errno == EEXIST ? Again() : Ended(IniProblem::NotWritable, errno);
}

// Exchanges the new file with the old one, and puts the old one back when what came out is
// not the file that was read, or no longer as it was read.
Pass Exchange(int directory, const std::string& base, const Current& old, Temporary& temporary) {
    const char* name = temporary.Name().c_str();
    if (::renameat2(directory, name, directory, base.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            return Ended(IniProblem::NotWritable, errno);
        }
        // Choice: where the file system cannot exchange, the last check above stands.
        if (::renameat(directory, name, directory, base.c_str()) != 0) {
            return Ended(IniProblem::NotWritable, errno);
        }
        temporary.Keep();
        return {};
    }
    struct stat out {};
    struct stat now {};
    const bool same = ::fstatat(directory, name, &out, AT_SYMLINK_NOFOLLOW) == 0 &&
                      SameFile(out, old.info) && out.st_uid == old.info.st_uid;
    const bool kept = ::fstat(old.file.Get(), &now) == 0 && now.st_size == old.info.st_size &&
                      now.st_mtim.tv_sec == old.info.st_mtim.tv_sec &&
                      now.st_mtim.tv_nsec == old.info.st_mtim.tv_nsec;
    if (same && kept) {
        return {}; // the temporary's name now holds the old file, which goes
    }
    if (::renameat2(directory, name, directory, base.c_str(), RENAME_EXCHANGE) != 0) {
        // What came out cannot go back; it stays under the temporary's name.
        const int error = errno;
        temporary.Keep();
        return Ended(IniProblem::NameTaken, error);
    }
    return same ? Again() : Ended(IniProblem::NameTaken, EEXIST);
}

// Writes the new content beside the file and puts it in place.
Pass Install(const Target& target, int directory, const Current& old, const std::string& text,
             bool unnamed) {
    const std::string base = BaseOf(target.path);
    Temporary temporary(directory);
    if (const IniResult created = CreateTemporary(directory, base, old.exists, unnamed, temporary);
        created.problem != IniProblem::None) {
        return Pass{created, false};
    }
    if (old.exists) {
        if (const IniResult rights = CopyRights(old, temporary.Fd());
            rights.problem != IniProblem::None) {
            return Pass{rights, false};
        }
    }
    if (!WriteAll(temporary.Fd(), text) || ::fsync(temporary.Fd()) != 0) {
        return Ended(IniProblem::NotWritable, errno);
    }
    if (!old.exists && !temporary.Named()) {
        return Create(directory, base, temporary);
    }
    if (!temporary.Named()) {
        if (const IniResult named = NameTemporary(directory, base, temporary);
            named.problem != IniProblem::None) {
            return Pass{named, false};
        }
    }
    if (!old.exists) {
        return Create(directory, base, temporary);
    }
    if (!Unchanged(old, target)) {
        return Again();
    }
    return Exchange(directory, base, old, temporary);
}

Pass SaveOnce(const std::string& name, const Rewriter& rewrite, bool unnamed) {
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
    if (const Pass read = ReadLocked(target, old);
        read.again || read.result.problem != IniProblem::None) {
        return read;
    }
    const std::optional<std::string> text =
        rewrite(std::move(old.text), static_cast<std::size_t>(MaxIniFileSize));
    if (!text || static_cast<std::int64_t>(text->size()) > MaxIniFileSize) {
        return Ended(IniProblem::WouldGrowTooLarge, EFBIG);
    }
    const Pass installed = Install(target, directory.Get(), old, *text, unnamed);
    if (!installed.again && installed.result.problem == IniProblem::None) {
        ::fsync(directory.Get());
    }
    return installed;
}

} // namespace

IniResult SaveFile(const std::string& name, const Rewriter& rewrite) {
    struct Running {
        Running() { ++SavesRunning; }
        ~Running() { --SavesRunning; }
    } running;
    try {
        int changes = 0;
        int relocks = 0;
        while (changes < MaxSaveAttempts && relocks < MaxRelocks) {
            const Pass pass = SaveOnce(name, rewrite, UnnamedTemporaries);
            if (!pass.again) {
                return pass.result;
            }
            ++(pass.relock ? relocks : changes);
        }
    } catch (const std::bad_alloc&) {
        return {IniProblem::OutOfMemory, ENOMEM};
    }
    return {IniProblem::KeepsChanging, EBUSY};
}

IniResult ReplaceFile(const std::string& name, std::string_view text) {
    return SaveFile(name, [text](std::string&&, std::size_t) { return std::string(text); });
}

} // namespace runtime::inidisk
