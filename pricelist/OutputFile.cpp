/*
 * Writes a list beside its target and puts it in place whole. Open resolves the name, records
 * which file stands there and makes a temporary in the same directory; Commit flushes that to
 * disk, names it if it has no name yet, and moves it in if the target is still the recorded one. A
 * failure before the move leaves the target alone, and Discard removes a named temporary. The
 * handler of the ending signals does the same removal through file-wide variables, which hold one
 * name at a time.
 */
#include "pricelist/OutputFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pricelist {

namespace {

constexpr int MaxLinks = 40;
constexpr std::array<int, 3> EndingSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler removes: a named temporary, by its directory and name.
volatile sig_atomic_t TemporaryDirectory = -1;
// A fixed array, because a signal handler cannot rely on a std::string that may be in the middle
// of a change.
std::array<char, 512> TemporaryName{};
std::array<struct sigaction, EndingSignals.size()> PreviousActions{};

void OnEndingSignal(int signalNumber) {
    if (TemporaryDirectory >= 0) {
        ::unlinkat(TemporaryDirectory, TemporaryName.data(), 0);
    }
    // With the default action back, raising the signal again ends the process by that signal,
    // which is what its parent then sees. The signal is blocked while its handler runs, so the
    // raised one takes effect when the handler returns.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signalNumber, &defaultAction, nullptr);
    ::raise(signalNumber);
}

// Holds the ending signals off while a temporary is named and put in the file's place, so
// that no moment leaves a name behind.
class SignalsHeld {
public:
    // The former mask is kept and put back later, so holds can nest: the one in Discard, when
    // Commit calls it, leaves the signals held until Commit returns. A signal that arrives
    // meanwhile stays pending.
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int s : EndingSignals) {
            sigaddset(&held, s);
        }
        ::sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Gives a hidden name with 16 hex digits, lowest first: for base "list.csv" and the number 0x1F,
// ".list.csv.f100000000000000.tmp". If getrandom fails, process id and time stand in; a name
// already taken is caught when the file is created or linked.
std::string RandomName(const std::string& base) {
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random) {
        random ^= static_cast<std::uint64_t>(::getpid()) << 32 ^
                  static_cast<std::uint64_t>(::time(nullptr));
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string name = "." + base + ".";
    for (int i = 0; i < 16; ++i) {
        name += Hex[(random >> (4 * i)) & 0xF];
    }
    return name + ".tmp";
}

std::string Problem(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For "/list.csv" the directory is "/", where the plain cut would give an empty path.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Registers `name` for the handler; called with the ending signals held.
void Remember(int directory, const std::string& name) {
    const std::size_t length = std::min(name.size(), TemporaryName.size() - 1);
    std::memcpy(TemporaryName.data(), name.data(), length);
    TemporaryName[length] = '\0';
    // Set last: a value of 0 or more tells the handler that there is a name to remove.
    TemporaryDirectory = directory;
}

} // namespace

InterruptEndsRun::InterruptEndsRun() {
    struct sigaction action {};
    action.sa_handler = &OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        ::sigaction(EndingSignals[i], &action, &PreviousActions[i]);
    }
}

InterruptEndsRun::~InterruptEndsRun() {
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        ::sigaction(EndingSignals[i], &PreviousActions[i], nullptr);
    }
}

OutputFile::~OutputFile() {
    if (!committed_) {
        // Needs the directory's descriptor, so it comes before the closing. A temporary without a
        // name has nothing to remove and vanishes when fd_ is closed.
        Discard();
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (directoryFd_ >= 0) {
        ::close(directoryFd_);
    }
}

void OutputFile::Discard() {
    if (!temporaryName_.empty()) {
        SignalsHeld held;
        ::unlinkat(directoryFd_, temporaryName_.c_str(), 0);
        temporaryName_.clear();
        TemporaryDirectory = -1;
    }
}

bool OutputFile::Open(const std::string& name, std::string& problem) {
    if (name.empty() || name.back() == '/') {
        problem = "not a file name";
        return false;
    }
    return Resolve(name, problem) && CheckTarget(problem) && MakeTemporary(problem);
}

// Follows links of this user only, to the name that will be replaced.
bool OutputFile::Resolve(const std::string& name, std::string& problem) {
    std::string path = name;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                problem = Problem("cannot look at it");
                return false;
            }
            // A missing name is a new file only when no link led to it.
            if (links > 0) {
                problem = "a link to nothing; not followed";
                return false;
            }
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            break;
        }
        if (info.st_uid != ::geteuid()) {
            problem = "a link of another user; not followed";
            return false;
        }
        // Forty links are followed and the next is refused, which also ends a circle of links.
        if (links == MaxLinks) {
            problem = "too many links";
            return false;
        }
        std::array<char, 4096> target{};
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size() - 1);
        if (length < 0) {
            problem = Problem("cannot read the link");
            return false;
        }
        const std::string next(target.data(), static_cast<std::size_t>(length));
        // A relative target counts from the link's own directory: "lists/a.csv" pointing to
        // "b.csv" gives "lists/b.csv".
        path = next.front() == '/' ? next : DirectoryOf(path) + "/" + next;
    }
    directory_ = DirectoryOf(path);
    base_ = BaseOf(path);
    // Later steps work relative to this descriptor, so they stay in the same directory even if its
    // path is renamed meanwhile.
    directoryFd_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd_ < 0) {
        problem = Problem("cannot open its directory");
        return false;
    }
    return true;
}

bool OutputFile::CheckTarget(std::string& problem) {
    struct stat info {};
    if (::fstatat(directoryFd_, base_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            problem = Problem("cannot look at it");
            return false;
        }
        exists_ = false;
        return true;
    }
    // The name may have changed since Resolve looked at it, so its kind is tested again.
    if (S_ISLNK(info.st_mode)) {
        problem = "became a link; not followed";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        problem = "belongs to another user; not replaced";
        return false;
    }
    exists_ = true;
    // Device and inode together identify the file; TakePlace compares them before it replaces
    // anything.
    device_ = info.st_dev;
    inode_ = info.st_ino;
    // Only the read, write and execute bits are carried over, not set-user-ID, set-group-ID or
    // sticky.
    mode_ = info.st_mode & 0777;
    group_ = info.st_gid;
    return true;
}

bool OutputFile::MakeTemporary(std::string& problem) {
    // A file without a name leaves nothing behind if the process dies. The umask still reduces
    // 0666, which settles the rights of a list that replaces nothing.
    fd_ = ::openat(directoryFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        // These errors can mean that unnamed files are not supported; any other ends the attempt
        // here.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            problem = Problem("cannot write in its directory");
            return false;
        }
        // No unnamed files here: a name that nobody can have taken, made only if free.
        SignalsHeld held;
        for (int attempt = 0; attempt < 10 && fd_ < 0; ++attempt) {
            const std::string name = RandomName(base_);
            Remember(directoryFd_, name);
            fd_ = ::openat(directoryFd_, name.c_str(),
                           O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                temporaryName_ = name;
            } else {
                // Nothing was created, and on EEXIST the name is another's file, so the handler
                // must not remove it.
                TemporaryDirectory = -1;
                if (errno != EEXIST) {
                    break;
                }
            }
        }
        if (fd_ < 0) {
            problem = Problem("cannot write in its directory");
            return false;
        }
    }
    // Choice: the list keeps the rights of the file it replaces, as an editor keeps them.
    if (exists_) {
        struct stat info {};
        // The group is changed only when it differs, and the rights follow only if that worked.
        // fchmod ignores the umask, so a file with 0640 is replaced by one with 0640.
        if ((::fstat(fd_, &info) == 0 && info.st_gid != group_ && ::fchown(fd_, -1, group_) != 0) ||
            ::fchmod(fd_, mode_) != 0) {
            problem = Problem("cannot give the new file the old one's group and rights");
            return false;
        }
    }
    return true;
}

bool OutputFile::NameTemporary(std::string& problem) {
    if (!temporaryName_.empty()) {
        return true;
    }
    // The unnamed file is reached through its entry in /proc, which linkat must follow to link the
    // file and not the entry. linkat never replaces a name, so the file gets a temporary one first
    // and is renamed afterwards.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string name = RandomName(base_);
        Remember(directoryFd_, name);
        if (::linkat(AT_FDCWD, self.c_str(), directoryFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporaryName_ = name;
            return true;
        }
        TemporaryDirectory = -1;
        if (errno != EEXIST) {
            break;
        }
    }
    problem = Problem("cannot name the new file");
    return false;
}

bool OutputFile::TakePlace(std::string& problem) {
    const char* temporary = temporaryName_.c_str();
    const char* base = base_.c_str();
    struct stat info {};
    const bool found = ::fstatat(directoryFd_, base, &info, AT_SYMLINK_NOFOLLOW) == 0;
    // Refuses a target that appeared, vanished or became a different file since CheckTarget.
    if (found != exists_ || (found && (info.st_dev != device_ || info.st_ino != inode_))) {
        problem = exists_ ? "changed while the list was written; not replaced"
                          : "appeared while the list was written; not replaced";
        return false;
    }
    if (!exists_) {
        // The target can still appear after the test above; RENAME_NOREPLACE makes the kernel
        // refuse in that case.
        if (::renameat2(directoryFd_, temporary, directoryFd_, base, RENAME_NOREPLACE) == 0) {
            return true;
        }
        if (errno == EEXIST) {
            problem = "appeared while the list was written; not replaced";
            return false;
        }
    } else if (::renameat2(directoryFd_, temporary, directoryFd_, base, RENAME_EXCHANGE) == 0) {
        // What came out must be the file that was checked; another user's never stays out.
        struct stat out {};
        if (::fstatat(directoryFd_, temporary, &out, AT_SYMLINK_NOFOLLOW) != 0 ||
            out.st_dev != device_ || out.st_ino != inode_) {
            // The wrong file came out, so the two are exchanged back, and the temporary name holds
            // the new list again for Discard to remove.
            if (::renameat2(directoryFd_, temporary, directoryFd_, base, RENAME_EXCHANGE) != 0) {
                temporaryName_.clear(); // holds what came out, which is not ours to remove
                TemporaryDirectory = -1;
            }
            problem = "changed while the list was written; not replaced";
            return false;
        }
        ::unlinkat(directoryFd_, temporary, 0);
        return true;
    }
    // These two errors lead on to the plain rename below; others are reported.
    if (errno != EINVAL && errno != ENOSYS) {
        problem = Problem("cannot replace it");
        return false;
    }
    // A file system that can neither exchange nor refuse to replace: checked just above.
    if (::renameat(directoryFd_, temporary, directoryFd_, base) != 0) {
        problem = Problem("cannot replace it");
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& problem) {
    // The contents must reach the disk before the rename, or a crash could leave the name on an
    // incomplete list.
    if (::fsync(fd_) != 0) {
        problem = Problem("cannot write it to disk");
        return false;
    }
    SignalsHeld held;
    if (!NameTemporary(problem) || !TakePlace(problem)) {
        Discard();
        return false;
    }
    // The temporary name is gone after the move, so neither Discard nor the handler may act on it
    // any more.
    temporaryName_.clear();
    TemporaryDirectory = -1;
    committed_ = true;
    ::fsync(directoryFd_);
    return true;
}

} // namespace pricelist
