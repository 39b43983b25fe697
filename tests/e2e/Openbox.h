#pragma once

#include <sys/types.h>

// The openbox window manager on the display in $DISPLAY, for the lifetime of the object: it
// hands out the focus, stacks and decorates windows as on a desktop. Start() returns once
// openbox manages the screen; the destructor stops it.
class Openbox {
public:
    Openbox() = default;
    ~Openbox();
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    bool Start();
    // Whether openbox and the tools to see it are on this machine.
    static bool Available();

private:
    pid_t pid_ = -1;
};
