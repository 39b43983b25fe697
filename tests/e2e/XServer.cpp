/*
 * Runs Xvfb as a child process for as long as the XServer object lives. Start gives the child the
 * write end of a pipe, reads the display number back from it and stores it with a leading colon;
 * the destructor ends the child. One flag for the whole process records that no server could be
 * had.
 */
#include "tests/e2e/XServer.h"

#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
bool Missing = false;
}

XServer::~XServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool XServer::Start() {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const std::string writeFd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd",   writeFd,     "-screen",
                                     "0",    "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change before the spawn.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy left open, the read loop below would wait forever if Xvfb exited
    // without reporting a number.
    close(fds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(fds[0]);
        return false;
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(fds[0]);
    // pid_ stays set here, so the destructor still stops and reaps the child.
    if (number.empty()) {
        return false;
    }
    display_ = ":" + number;
    return true;
}

bool XServer::Available() {
    return !Missing;
}

void XServer::MarkMissing() {
    Missing = true;
}
