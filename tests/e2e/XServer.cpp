/*
 * Runs Xvfb as a child process: Start() hands it a pipe's write end and blocks until a display
 * number arrives, and the destructor terminates and reaps it.
 */
#include "tests/e2e/XServer.h"

#include "tests/e2e/Spawn.h"

#include <csignal>
#include <fcntl.h>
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
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    std::vector<std::string> env;
    for (char** var = environ; *var != nullptr; ++var) {
        env.emplace_back(*var);
    }
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp"},
                 env, {}, "/dev/null", "/dev/null", fds[1]);
    // The child holds its own copy; were this one left open, the read loop would never see end of
    // file if the server died early.
    close(fds[1]);
    if (pid_ <= 0) {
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
    // No number came; pid_ stays set, so the destructor still stops and reaps the child.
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
