#pragma once

#include <string>
#include <sys/types.h>

// A private headless weston for the lifetime of the object, listening on a socket in a
// runtime directory of its own. Start() returns once the socket is there.
class Compositor {
public:
    Compositor() = default;
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // False when weston or Qt's Wayland platform is missing, or weston did not come up.
    bool Start();
    const std::string& RuntimeDirectory() const { return runtime_; }
    const std::string& Socket() const { return socket_; }

    static bool Available();
    static void MarkMissing();

private:
    pid_t pid_ = -1;
    std::string runtime_;
    std::string socket_;
};
