#include "platform/runtime/IniDisk.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace runtime::inidisk {
namespace {

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int MaxLinks = 40;

std::atomic<bool> unnamedTemporaries{true};
std::atomic<std::uint64_t> wholeFileReads{0};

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
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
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
                if (links > 0)
                    target.problem = IniProblem::DanglingLink;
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
        if (destination.front() != '/' && target.path.find('/') != std::string::npos)
            destination = DirectoryOf(target.path) + "/" + destination;
        target.path = std::move(destination);
    }
    target.problem = IniProblem::DanglingLink;
    return target;
}

// ".Zentavo.INI.<pid>-<n>.tmp": hidden, and never a name the program reads.
std::string TemporaryName(const std::string& base) {
    static std::atomic<unsigned> counter{0};
    return "." + base + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

// The process id in a name made by TemporaryName for `base`, or -1.
pid_t TemporaryOwner(std::string_view name, std::string_view base) {
    const std::string prefix = "." + std::string(base) + ".";
    if (!name.starts_with(prefix) || !name.ends_with(".tmp"))
        return -1;
    name = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const auto dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size() || dash > 9)
        return -1;
    pid_t pid = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i == dash)
            continue;
        if (name[i] < '0' || name[i] > '9')
            return -1;
        if (i < dash)
            pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Removes what killed runs left: temporaries of `base` whose process is gone (or is this
// one, which holds none between writes), when they are regular files of this user.
// Choice: a temporary of a live process is its write in progress and stays; a dead run's pid
// reused by another process only delays the removal to a later run.
void RemoveLeftovers(int directory, const std::string& base) {
    const int listing = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t owner = TemporaryOwner(entry->d_name, base);
        if (owner <= 0)
            continue;
        if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno == EPERM))
            continue;
        struct stat info {};
        if (::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == user)
            ::unlinkat(directory, entry->d_name, 0);
    }
    ::closedir(entries);
}

// Gives an unnamed file the name `name` in `directory`.
bool LinkUnnamed(int fd, int directory, const std::string& name) {
    if (::linkat(fd, "", directory, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // Without the capability that AT_EMPTY_PATH needs, the file's /proc entry does it.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

} // namespace

void UseUnnamedTemporaries(bool use) {
    unnamedTemporaries = use;
}

std::uint64_t WholeFileReads() {
    return wholeFileReads;
}

Reading ReadFile(const std::string& name) {
    Reading reading;
    reading.seen = CoarseNow();
    const Target target = Resolve(name);
    reading.problem = target.problem;
    if (target.problem != IniProblem::None || !target.exists)
        return reading;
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
    ++wholeFileReads;
    reading.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reading.problem = IniProblem::Unreadable;
            reading.text.clear();
            return reading;
        }
        if (got == 0)
            break;
        // A file that grows while it is read is held to the same bound.
        if (reading.text.size() + static_cast<std::size_t>(got) >
            static_cast<std::size_t>(MaxIniFileSize)) {
            reading.problem = IniProblem::TooLarge;
            reading.text.clear();
            return reading;
        }
        reading.text.append(buffer, static_cast<std::size_t>(got));
    }
    reading.exists = true;
    reading.stamp = StampOf(info);
    return reading;
}

Freshness Check(const std::string& name, const FileStamp& stamp, Instant seen) {
    const Target target = Resolve(name);
    if (target.problem != IniProblem::None || !target.exists || !S_ISREG(target.info.st_mode) ||
        StampOf(target.info) != stamp)
        return Freshness::Changed;
    // A change after `seen` would set the change time to a tick from `seen` to now; only a
    // stamp dated inside that span could hide one. A time on a whole second hints at a file
    // system that keeps only seconds (or two), whose ticks start up to 2 s before `seen`.
    const Instant now = Clock(CLOCK_REALTIME);
    const Instant changed{stamp.changedSeconds, stamp.changedNanoseconds};
    Instant from = seen;
    if (stamp.changedNanoseconds == 0)
        from.seconds -= 2;
    return changed >= from && changed <= now ? Freshness::Unproven : Freshness::Proven;
}

namespace {

IniProblem Replace(const std::string& name, std::string_view text, bool unnamed) {
    const Target target = Resolve(name);
    if (target.problem != IniProblem::None)
        return target.problem;
    if (target.exists) {
        if (!S_ISREG(target.info.st_mode))
            return IniProblem::NotAFile;
        if (target.info.st_uid != ::geteuid())
            return IniProblem::ForeignFile;
        if ((target.info.st_mode & AnyWriteBit) == 0)
            return IniProblem::NotWritable;
    }
    FileDescriptor directory(
        ::open(DirectoryOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat directoryInfo {};
    if (directory.Get() < 0 || ::fstat(directory.Get(), &directoryInfo) != 0 ||
        (directoryInfo.st_mode & AnyWriteBit) == 0)
        return IniProblem::NotWritable;
    const std::string base = BaseOf(target.path);
    RemoveLeftovers(directory.Get(), base);

    // A new file gets 0666 less the umask, as any file this process creates; a replacement
    // starts private and gets the old file's bits once it is complete.
    const mode_t createMode = target.exists ? 0600 : 0666;
    FileDescriptor file(-1);
    bool named = false;
    std::string temporary;
    if (unnamed)
        file.Reset(::openat(directory.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode));
    if (file.Get() < 0) {
        named = true;
        for (int attempt = 0; attempt < 100 && file.Get() < 0; ++attempt) {
            temporary = TemporaryName(base);
            file.Reset(::openat(directory.Get(), temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode));
            if (file.Get() < 0 && errno != EEXIST)
                return IniProblem::NotWritable;
        }
        if (file.Get() < 0)
            return IniProblem::NotWritable;
    }
    const auto fail = [&] {
        if (named)
            ::unlinkat(directory.Get(), temporary.c_str(), 0);
        return IniProblem::NotWritable;
    };

    if (target.exists) {
        // Choice: the old file's group where this user may give it; where not, no group rights,
        // so the new file never grants more than the old one did.
        mode_t mode = target.info.st_mode & 0777;
        struct stat created {};
        if (::fstat(file.Get(), &created) != 0)
            return fail();
        if (created.st_gid != target.info.st_gid &&
            ::fchown(file.Get(), static_cast<uid_t>(-1), target.info.st_gid) != 0)
            mode &= ~static_cast<mode_t>(070);
        if (::fchmod(file.Get(), mode) != 0)
            return fail();
    }
    if (!WriteAll(file.Get(), text) || ::fsync(file.Get()) != 0)
        return fail();

    if (!named) {
        // A first file needs no temporary name at all.
        if (!target.exists && LinkUnnamed(file.Get(), directory.Get(), base)) {
            ::fsync(directory.Get());
            return IniProblem::None;
        }
        bool linked = false;
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            temporary = TemporaryName(base);
            linked = LinkUnnamed(file.Get(), directory.Get(), temporary);
            if (!linked && errno != EEXIST)
                break;
        }
        if (!linked) {
            // No way to name it: write it again under a name of its own.
            return Replace(name, text, false);
        }
        named = true;
    }
    if (::renameat(directory.Get(), temporary.c_str(), directory.Get(), base.c_str()) != 0)
        return fail();
    ::fsync(directory.Get());
    return IniProblem::None;
}

} // namespace

IniProblem ReplaceFile(const std::string& name, std::string_view text) {
    return Replace(name, text, unnamedTemporaries);
}

} // namespace runtime::inidisk
