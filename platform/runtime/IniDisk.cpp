#include "platform/runtime/IniDisk.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace runtime::inidisk {
namespace {

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

FileStamp StampOf(const struct stat& info) {
    return FileStamp{
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
        static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

// Closes on every path out, retrying a close interrupted by a signal is wrong on Linux.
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
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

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

// ".Zentavo.INI.<pid>-<n>.tmp" beside the file: hidden, and never a name the program reads.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const auto slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return directory + "." + base + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

} // namespace

Probe StampFile(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Probe::Missing : Probe::Unreadable;
    if (!S_ISREG(info.st_mode))
        return Probe::Unreadable;
    stamp = StampOf(info);
    return Probe::Present;
}

Probe ReadFile(const std::string& path, std::string& text, FileStamp& stamp) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? Probe::Missing : Probe::Unreadable;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Probe::Unreadable;
    text.clear();
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Probe::Unreadable;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    stamp = StampOf(info);
    return Probe::Present;
}

namespace {

// A settings file reached through a symbolic link is replaced where it lives, so the link
// stays a link.
std::string LinkTarget(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

} // namespace

bool ReplaceFile(const std::string& name, std::string_view text, FileStamp& stamp) {
    const std::string path = LinkTarget(name);
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || (old.st_mode & AnyWriteBit) == 0))
        return false;
    if (!exists && errno != ENOENT)
        return false;
    struct stat directory {};
    if (::stat(DirectoryOf(path).c_str(), &directory) != 0 || !S_ISDIR(directory.st_mode) ||
        (directory.st_mode & AnyWriteBit) == 0)
        return false;

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(path);
        // A new file gets 0666 less the umask, as any file this process creates.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    FileDescriptor file(fd);
    struct stat written {};
    const bool ok = (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, text) &&
                    ::fsync(fd) == 0 && ::fstat(fd, &written) == 0 && file.Close() &&
                    ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    stamp = StampOf(written);
    return true;
}

Instant Now() {
    timespec now{};
#ifdef CLOCK_REALTIME_COARSE
    // File times come from the kernel's coarse clock; the fine clock may run ahead of it
    // within the same tick.
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
    ::clock_gettime(CLOCK_REALTIME, &now);
#endif
    return Instant{static_cast<std::int64_t>(now.tv_sec), static_cast<std::int64_t>(now.tv_nsec)};
}

bool IsSettled(const FileStamp& stamp, Instant contentSeen) {
    // A time on a whole second hints at a file system that keeps only seconds (or two):
    // wait until that interval is surely over.
    const std::int64_t seconds = stamp.modifiedSeconds + (stamp.modifiedNanoseconds == 0 ? 2 : 0);
    return contentSeen.seconds > seconds ||
           (contentSeen.seconds == seconds && contentSeen.nanoseconds > stamp.modifiedNanoseconds);
}

} // namespace runtime::inidisk
