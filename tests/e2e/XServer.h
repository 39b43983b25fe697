#pragma once

#include <string>
#include <sys/types.h>

// A private Xvfb server for the lifetime of the object. Start() returns once the server
// accepts clients (it reports its display number through a pipe when it is ready).
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Start();
    const std::string& Display() const { return display_; }

    // Whether this run has a real X server; the tests skip without one.
    static bool Available();
    static void MarkMissing();

private:
    pid_t pid_ = -1;
    std::string display_;
};
