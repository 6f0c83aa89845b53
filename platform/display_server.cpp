#include "platform/display_server.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace vm {

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

bool OpensXDisplay(const std::string& name) {
    ::Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

} // namespace

std::optional<std::string> DisplayServerProblem(const DisplayEnvironment& environment,
                                                const XServerProbe& canOpen) {
    if (environment.Platform && environment.Platform->rfind("xcb", 0) != 0)
        return std::nullopt;
    const std::string wayland =
        environment.WaylandDisplay
            ? " This is a Wayland session: Vellumark places its own windows, which Wayland "
              "does not allow, so it runs through XWayland; make sure XWayland is running and "
              "DISPLAY names it."
            : "";
    if (!environment.Display)
        return "Vellumark cannot show its windows: no X server is named (DISPLAY is not set)." +
               wayland;
    if (!canOpen(*environment.Display))
        return "Vellumark cannot show its windows: the X server at DISPLAY=" +
               *environment.Display + " cannot be reached." + wayland;
    return std::nullopt;
}

std::optional<std::string> DisplayServerProblem() {
    return DisplayServerProblem(
        {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")},
        OpensXDisplay);
}

} // namespace vm
