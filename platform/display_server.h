#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vm {

// What the start-up needs to know of the session's display.
struct DisplayEnvironment {
    std::optional<std::string> Platform;       // QT_QPA_PLATFORM
    std::optional<std::string> Display;        // DISPLAY
    std::optional<std::string> WaylandDisplay; // WAYLAND_DISPLAY
};

// Whether an X server answers at a DISPLAY name.
using XServerProbe = std::function<bool(const std::string& display)>;

// Why the program cannot show its windows, or nothing when it can. The program places its
// own windows, so it runs on X11 (through XWayland on a Wayland desktop); without an X
// server the toolkit would abort, so the start-up ends with this text instead. Another
// platform chosen on purpose (offscreen, for tests) is left to the toolkit.
std::optional<std::string> DisplayServerProblem(const DisplayEnvironment& environment,
                                                const XServerProbe& canOpen);

// The connection the check opened, held until the toolkit has its own: an X server whose
// last client leaves resets itself, and on a bare server (a test's, a kiosk's) the toolkit's
// connection would wait for that reset, a fifth of a second of the start.
class HeldXConnection {
public:
    HeldXConnection() = default;
    ~HeldXConnection();
    HeldXConnection(const HeldXConnection&) = delete;
    HeldXConnection& operator=(const HeldXConnection&) = delete;

    void Hold(void* display);
    void Release();

private:
    void* m_display = nullptr;
};

// The same for this process: its environment, and XOpenDisplay as the probe; the connection
// that answered stays open in held.
std::optional<std::string> DisplayServerProblem(HeldXConnection& held);

} // namespace vm
