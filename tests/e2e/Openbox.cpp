#include "tests/e2e/Openbox.h"

#include "tests/e2e/Spawn.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Generous: openbox is up within a fraction of a second, a few on a loaded machine.
constexpr auto StartBound = std::chrono::seconds(30);

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find(':', start), rest.size());
        const fs::path candidate = fs::path(rest.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

Openbox::~Openbox() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool Openbox::Available() {
    return OnPath("openbox") && OnPath("touch");
}

bool Openbox::Start(const std::string& display) {
    // Choice: openbox is ready when it runs its --startup command, not when its check
    // window is on the root: it puts that window up early, and a window that maps between
    // the two can wait unmanaged, unmapped and without focus until some other X traffic
    // wakes openbox. The command marks a file in a directory of our own.
    std::string pattern = (fs::temp_directory_path() / "zentavo-openbox-XXXXXX").string();
    if (pattern.find('\'') != std::string::npos || ::mkdtemp(pattern.data()) == nullptr) {
        return false;
    }
    const fs::path directory = pattern;
    const fs::path ready = directory / "ready";

    std::vector<std::string> args = {"openbox", "--sm-disable", "--startup",
                                     "touch '" + ready.string() + "'"};
    std::vector<std::string> env;
    for (char** var = environ; *var != nullptr; ++var) {
        if (display.empty() || std::string_view(*var).substr(0, 8) != "DISPLAY=") {
            env.emplace_back(*var);
        }
    }
    if (!display.empty()) {
        env.push_back("DISPLAY=" + display);
    }
    pid_ = Spawn(args, env, {}, "/dev/null", "/dev/null");
    bool up = false;
    if (pid_ > 0) {
        const auto started = std::chrono::steady_clock::now();
        while (!up && std::chrono::steady_clock::now() - started < StartBound) {
            std::error_code error;
            up = fs::exists(ready, error);
            if (!up && waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1; // openbox gave up, e.g. another window manager runs
                break;
            }
            if (!up) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    std::error_code error;
    fs::remove_all(directory, error);
    return up;
}
