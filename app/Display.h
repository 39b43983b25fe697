#pragma once

#include <functional>
#include <memory>
#include <string>

// Whether the program can have a window at all is the toolkit's own choice to make: Qt
// picks its platform (QT_QPA_PLATFORM, else the Wayland compositor a session names, else
// X11) and tries each candidate in turn. When none can start it ends the process with an
// abort, after a few lines of its own.
//
// While a PlatformStart lives, the toolkit's messages are held back. Started() passes them
// on as they came. If the toolkit gives up instead, `cannotStart` is called, on the way
// into the abort, with one line that names every platform tried and why it failed
// ("cannot open a window: xcb (could not connect to display :7)"); it must not return.
class PlatformStart {
public:
    using CannotStart = std::function<void(const std::string& problem)>;

    explicit PlatformStart(CannotStart cannotStart);
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    // The toolkit is up: the messages held back go out, and later ones go straight out.
    void Started();

    // What is held back until Started(); Display.cpp's own.
    struct Held;

private:
    std::unique_ptr<Held> held_;
};
