#include "tests/e2e/Spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The null-ended vector the exec family wants; `strings` must outlive it.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The sanitizers' options of this run: a program under test started without them would
// report what they are told to let pass (a library's allocation kept for the process's life).
void AddSanitizerOptions(std::vector<std::string>& env) {
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        const std::string prefix = std::string(name) + "=";
        const bool given = std::any_of(env.begin(), env.end(), [&](const std::string& entry) {
            return entry.starts_with(prefix);
        });
        if (value != nullptr && !given) {
            env.push_back(prefix + value);
        }
    }
}

// The program's file, found before the fork as posix_spawnp finds it: on this process's PATH.
std::string Executable(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool Redirect(int target, const char* path, int flags) {
    const int fd = ::open(path, flags, 0644);
    if (fd < 0) {
        return false;
    }
    if (fd != target) {
        if (::dup2(fd, target) < 0) {
            return false;
        }
        ::close(fd);
    }
    return true;
}

struct ChildPlan {
    const char* file;
    char* const* argv;
    char* const* envp;
    const char* directory; // null: the caller's
    const char* out;
    const char* err;
    int keep;
    pid_t parent;
    int report; // close-on-exec: the exec's errno goes back through it
};

// After fork, in a process that may have had threads: only async-signal-safe calls.
[[noreturn]] void RunChild(const ChildPlan& plan) {
    int error = 0;
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != plan.parent) {
        ::_exit(127); // the parent is already gone
    }
    if (!Redirect(STDIN_FILENO, "/dev/null", O_RDONLY) ||
        !Redirect(STDOUT_FILENO, plan.out, O_WRONLY | O_CREAT | O_TRUNC) ||
        !Redirect(STDERR_FILENO, plan.err, O_WRONLY | O_CREAT | O_TRUNC) ||
        (plan.directory != nullptr && ::chdir(plan.directory) != 0) ||
        (plan.keep >= 0 && ::fcntl(plan.keep, F_SETFD, 0) != 0)) {
        error = errno;
    } else {
        ::execve(plan.file, plan.argv, plan.envp);
        error = errno;
    }
    [[maybe_unused]] const ssize_t told = ::write(plan.report, &error, sizeof error);
    ::_exit(127);
}

} // namespace

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& directory, const std::filesystem::path& out,
            const std::filesystem::path& err, int keep) {
    if (args.empty()) {
        return -1;
    }
    const std::string file = Executable(args[0]);
    if (file.empty()) {
        return -1;
    }
    std::vector<std::string> a = args;
    std::vector<std::string> e = env;
    AddSanitizerOptions(e);
    const std::vector<char*> argv = Pointers(a);
    const std::vector<char*> envp = Pointers(e);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return -1;
    }
    const ChildPlan plan{
        file.c_str(), argv.data(), envp.data(), directory.empty() ? nullptr : directory.c_str(),
        out.c_str(),  err.c_str(), keep,        ::getpid(),
        report[1]};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        RunChild(plan);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return -1;
    }
    // Nothing to read once the exec closed the pipe; an errno when it failed.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}
