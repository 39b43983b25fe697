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
bool UsesX11(std::string_view platform) {
    if (platform.empty()) {
        platform = Environment("QT_QPA_PLATFORM");
    }
    if (!platform.empty()) {
        // The plugin's name, before any of its own options ("xcb:...").
        return platform.substr(0, platform.find(':')) == "xcb";
    }
    return Environment("XDG_SESSION_TYPE") != "wayland";
}

} // namespace

std::optional<std::string> DisplayProblem(std::string_view platform, std::string_view display) {
    if (!UsesX11(platform)) {
        return std::nullopt;
    }
    if (display.empty()) {
        display = Environment("DISPLAY");
    }
    if (display.empty()) {
        return std::string("cannot open a display: DISPLAY is not set");
    }
    const std::string name(display);
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) {
        return "cannot open display \"" + std::string(display) + "\"";
    }
    return std::nullopt;
}
