#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace vm {

// What a request from outside the program carries to let a window of it take the focus:
// the XDG activation token (Wayland) and the X startup notification id of a start launched
// by the desktop, and the X server time of the user's own action (a click, a key press).
struct OutsideActivation {
    QString Token;
    QString StartupId;
    std::uint32_t UserTime = 0; // 0: not known
};

// Shows the window in front with the keyboard focus for a request that came from outside,
// while another program may have the focus. Under X the window manager is asked as a pager
// would ask (_NET_ACTIVE_WINDOW from source 2, with the user's time), which focus-stealing
// prevention lets through, and the launcher's busy feedback of a start that handed over is
// ended; under Wayland the token is handed to the compositor.
void ActivateFromOutside(QWidget& window, const OutsideActivation& activation);

// Ends the launcher's busy feedback for a start that handed over and showed no window of its
// own (X startup notification "remove"), sent as from sender's window. Nothing without X.
void EndStartupFeedback(QWidget& sender, const QString& startupId);

} // namespace vm
