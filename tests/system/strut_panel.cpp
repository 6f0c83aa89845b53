// A desktop panel for the tests: a dock window along one edge of the screen that reserves
// its strip with _NET_WM_STRUT_PARTIAL, as the panels and docks of a desktop do. It stays
// until it is ended.
//   strut_panel top|bottom|left|right <thickness in pixels>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Set only by Stop, which runs as the SIGTERM and SIGINT handler; the volatile sig_atomic_t type
// lets the main loop see the change made inside the handler.
volatile std::sig_atomic_t g_stop = 0;

void Stop(int /*signal*/) {
    g_stop = 1;
}

} // namespace

// Builds a window covering one strip of the screen, tags it as a dock that reserves that strip,
// prints "ready" once it is mapped, then pumps events until a signal ends it.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: strut_panel top|bottom|left|right <pixels>\n");
        return 2;
    }
    const std::string side = argv[1];
    // A thickness that is not a number reads as 0.
    const long thickness = std::strtol(argv[2], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "strut_panel: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const long width = DisplayWidth(display, screen);
    const long height = DisplayHeight(display, screen);

    // left, right, top, bottom, then start and end of each strip.
    long strut[12] = {};
    // The window starts as the whole screen and each side narrows one dimension. For example, "top
    // 30" on a 1920-wide screen gives strut[2] = 30, strut[8] = 0 and strut[9] = 1919, with the
    // window at 0,0 sized 1920x30.
    long x = 0, y = 0, w = width, h = height;
    if (side == "top") {
        strut[2] = thickness;
        strut[9] = width - 1;
        h = thickness;
    } else if (side == "bottom") {
        strut[3] = thickness;
        strut[11] = width - 1;
        // This sits the strip flush with the lower edge. For example, a height of 1080 and a
        // thickness of 40 put the window at y = 1040.
        y = height - thickness;
        h = thickness;
    } else if (side == "left") {
        strut[0] = thickness;
        strut[5] = height - 1;
        w = thickness;
    } else if (side == "right") {
        strut[1] = thickness;
        strut[7] = height - 1;
        x = width - thickness;
        w = thickness;
    } else {
        std::fprintf(stderr, "strut_panel: unknown side %s\n", side.c_str());
        return 2;
    }

    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0x404040;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), static_cast<int>(x),
                      static_cast<int>(y), static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XStoreName(display, window, "Test Panel");
    // The dock type comes from the desktop window-type hints that window managers read.
    Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<unsigned char*>(&dock), 1);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
    // The older _NET_WM_STRUT property takes only the first four values: left, right, top and
    // bottom.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(strut), 4);
    XSizeHints hints{};
    // USPosition marks the position as chosen by the user, asking the window manager to keep the
    // window at x,y.
    hints.flags = PPosition | USPosition;
    hints.x = static_cast<int>(x);
    hints.y = static_cast<int>(y);
    XSetWMNormalHints(display, window, &hints);
    XMapWindow(display, window);
    XFlush(display);

    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    // This is printed only after the window is mapped and flushed, so a test reading stdout can
    // wait for it.
    std::printf("ready\n");
    std::fflush(stdout);
    // Events are drained so they do not pile up on the connection. g_stop is checked every 50 ms,
    // so a signal ends the loop within about that long.
    while (g_stop == 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        struct timespec pause {
            0, 50 * 1000 * 1000
        };
        nanosleep(&pause, nullptr);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
