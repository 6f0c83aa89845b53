/*
 * Decides, before the toolkit starts, whether an X server can be reached, and if not, gives the
 * message the start-up shows. The process's own check probes with XOpenDisplay. It leaves the
 * connection that answered in a HeldXConnection until Release or the holder's destruction closes
 * it.
 */
#include "platform/display_server.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace vm {

namespace {

std::optional<std::string> Variable(const char* name) {
    // An empty variable counts as unset.
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

} // namespace

HeldXConnection::~HeldXConnection() {
    Release();
}

void HeldXConnection::Hold(void* display) {
    Release();
    m_display = display;
}

void HeldXConnection::Release() {
    if (m_display != nullptr)
        XCloseDisplay(static_cast<::Display*>(m_display));
    m_display = nullptr;
}

std::optional<std::string> DisplayServerProblem(const DisplayEnvironment& environment,
                                                const XServerProbe& canOpen) {
    // Only a platform starting with "xcb", or no platform set, is checked. "offscreen" returns
    // nothing, while "xcb" goes on to the checks below.
    if (environment.Platform && environment.Platform->rfind("xcb", 0) != 0)
        return std::nullopt;
    // The Wayland note is appended to either message whenever WAYLAND_DISPLAY is set.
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

std::optional<std::string> DisplayServerProblem(HeldXConnection& held) {
    return DisplayServerProblem(
        {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")},
        [&held](const std::string& name) {
            ::Display* display = XOpenDisplay(name.c_str());
            // Held even when null, so a failed probe also closes any connection held before.
            held.Hold(display);
            return display != nullptr;
        });
}

} // namespace vm
