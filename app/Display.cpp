#include "app/Display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Choice: the X11 platform is the toolkit's default here unless the environment picks
// another one, or a Wayland session does.
bool UsesX11() {
    const std::string_view platform = Environment("QT_QPA_PLATFORM");
    if (!platform.empty()) {
        return platform == "xcb";
    }
    return Environment("XDG_SESSION_TYPE") != "wayland";
}

} // namespace

std::optional<std::string> DisplayProblem() {
    if (!UsesX11()) {
        return std::nullopt;
    }
    const std::string_view display = Environment("DISPLAY");
    if (display.empty()) {
        return std::string("cannot open a display: DISPLAY is not set");
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) {
        return "cannot open display \"" + std::string(display) + "\"";
    }
    return std::nullopt;
}
