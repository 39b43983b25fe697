#pragma once

#include <string>
#include <sys/types.h>

// The openbox window manager on an X display, for the lifetime of the object: it hands out
// the focus, stacks and decorates windows as on a desktop. Start() returns once openbox has
// finished starting and handles the windows that map from then on; the destructor stops it.
// Plain C++, so tests without Qt use it too.
class Openbox {
public:
    Openbox() = default;
    ~Openbox();
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    // On `display`, or on the one in $DISPLAY when empty.
    bool Start(const std::string& display = {});
    // Whether openbox is on this machine.
    static bool Available();

private:
    pid_t pid_ = -1;
};
