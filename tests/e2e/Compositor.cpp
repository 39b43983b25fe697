/*
 * Starts a headless weston in a temporary runtime directory and waits until its socket appears
 * there. Start makes the directory, spawns the process and polls; the destructor stops the process
 * and removes the directory, also after a Start that failed half way. A separate flag for the
 * whole process lets callers record that no compositor is available.
 */
#include "tests/e2e/Compositor.h"

#include "tests/e2e/Spawn.h"

#include <QLibraryInfo>
#include <QStandardPaths>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set by MarkMissing alone; Start leaves it as it is.
bool Missing = false;

bool HaveWaylandPlatform() {
    const std::filesystem::path plugins =
        QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    return std::filesystem::exists(plugins / "platforms" / "libqwayland-generic.so");
}

} // namespace

Compositor::~Compositor() {
    if (pid_ > 0) {
        // The process is waited for before its directory is removed, so it can no longer write
        // there.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!runtime_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
}

bool Compositor::Start() {
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() ||
        !HaveWaylandPlatform()) {
        return false;
    }
    char folder[] = "/tmp/zentavo-wayland-XXXXXX"; // mkdtemp makes it 0700, as it must be
    if (mkdtemp(folder) == nullptr) {
        return false;
    }
    runtime_ = folder;
    socket_ = "zentavo-" + std::to_string(getpid());
    std::vector<std::string> env;
    for (const char* name : {"PATH", "HOME"}) {
        if (const char* value = std::getenv(name)) {
            env.push_back(std::string(name) + "=" + value);
        }
    }
    env.push_back("XDG_RUNTIME_DIR=" + runtime_);
    pid_ = Spawn({"weston", "--backend=headless-backend.so", "--socket=" + socket_, "--idle-time=0",
                  "--no-config", "--width=1024", "--height=768"},
                 env, runtime_, runtime_ + "/weston.out", runtime_ + "/weston.err");
    if (pid_ <= 0) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(runtime_ + "/" + socket_)) {
            return true;
        }
        // A weston that has ended is collected here, and -1 keeps the destructor from signalling
        // an id that may belong to another process by then.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool Compositor::Available() {
    return !Missing;
}

void Compositor::MarkMissing() {
    Missing = true;
}
