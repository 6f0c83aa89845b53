// Another program's global shortcut, for the tests: grabs one key with Super and Shift on the
// root window (with every Caps Lock and Num Lock state), says "ready" once the server has
// granted the grab, and holds it until it is ended.
//   key_holder <key name, e.g. a>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <ctime>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int /*signal*/) {
    g_stop = 1;
}

int g_grabError = 0;

int NoteError(Display* /*display*/, XErrorEvent* error) {
    g_grabError = error->error_code;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: key_holder <key name>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const KeySym symbol = XStringToKeysym(argv[1]);
    const KeyCode code = symbol != NoSymbol ? XKeysymToKeycode(display, symbol) : 0;
    if (code == 0) {
        std::fprintf(stderr, "no key %s\n", argv[1]);
        return 1;
    }
    XSetErrorHandler(NoteError);
    const Window root = DefaultRootWindow(display);
    const unsigned int lockStates[] = {0U, LockMask, Mod2Mask, LockMask | Mod2Mask};
    for (const unsigned int locks : lockStates)
        XGrabKey(display, code, Mod4Mask | ShiftMask | locks, root, True, GrabModeAsync,
                 GrabModeAsync);
    XSync(display, False);
    if (g_grabError != 0) {
        std::fprintf(stderr, "the grab was refused (error %d)\n", g_grabError);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    while (g_stop == 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        const timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    XCloseDisplay(display);
    return 0;
}
