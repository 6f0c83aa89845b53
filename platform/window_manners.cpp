#include "platform/window_manners.h"
#include "platform/x11_display.h"

#include "platform/fonts.h"
#include "platform/screen_measures.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

// Xlib defines macros (None, Bool, ...) that clash with Qt's names; it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vm {

namespace {

#if QT_CONFIG(xcb)
// Written while the window is withdrawn, just before it is mapped: the window manager reads
// them when it takes the window on. Qt merges its own states into the list later.
void WriteToolStates(QWidget& window) {
    Display* display = X11Display();
    if (display == nullptr)
        return;
    const auto id = static_cast<Window>(window.winId());
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom states[] = {XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                     XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False),
                     XInternAtom(display, "_NET_WM_STATE_STICKY", False)};
    XChangeProperty(display, id, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), 3);
    // 0xFFFFFFFF: every workspace.
    long allDesktops = 0xFFFFFFFFL;
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&allDesktops), 1);
    XFlush(display);
}

// The Motif hints of a window that keeps its size: it may be moved (and closed when it has a
// close box), never resized or maximised. The toolkit announces resizing even for a fixed
// size, and window managers that read these hints then offer it.
void WriteFixedSizeFunctions(QWidget& window) {
    Display* display = X11Display();
    if (display == nullptr)
        return;
    constexpr long FunctionsGiven = 1L << 0;
    constexpr long DecorationsGiven = 1L << 1;
    constexpr long MoveFunction = 1L << 2;
    constexpr long MinimiseFunction = 1L << 3;
    constexpr long CloseFunction = 1L << 5;
    constexpr long BorderDecoration = 1L << 1;
    constexpr long TitleDecoration = 1L << 3;
    constexpr long MenuDecoration = 1L << 4;
    constexpr long MinimiseDecoration = 1L << 5;
    const Qt::WindowFlags flags = window.windowFlags();
    long functions = MoveFunction;
    long decorations = BorderDecoration | TitleDecoration;
    if (flags.testFlag(Qt::WindowCloseButtonHint))
        functions |= CloseFunction;
    if (flags.testFlag(Qt::WindowSystemMenuHint))
        decorations |= MenuDecoration;
    if (flags.testFlag(Qt::WindowMinimizeButtonHint)) {
        functions |= MinimiseFunction;
        decorations |= MinimiseDecoration;
    }
    long hints[5] = {FunctionsGiven | DecorationsGiven, functions, decorations, 0, 0};
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, static_cast<Window>(window.winId()), atom, atom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(display);
}
#else
void WriteToolStates(QWidget& /*window*/) {}
void WriteFixedSizeFunctions(QWidget& /*window*/) {}
#endif

// Calls an action with each window that the filtered object sees showing (its own window, or
// every window of the application), before the window is mapped.
class WindowShowing final : public QObject {
public:
    WindowShowing(QObject* parent, void (*act)(QWidget& window)) : QObject(parent), m_act(act) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                m_act(*widget);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void (*m_act)(QWidget& window);
};

// Room a title bar gives to things other than the caption: the window's icon, the window
// manager's three buttons and the gaps between them (openbox draws all three on a dialog).
constexpr int TitleBarFurniture = 112;

void WidenForCaption(QWidget& window) {
    if (window.windowType() != Qt::Dialog || window.minimumWidth() != window.maximumWidth())
        return;
    const int extra = CaptionRoomWidth(window.windowTitle()) - window.width();
    if (extra > 0) {
        // The contents' place, not the frame's: the frame is not known yet.
        const QRect place = window.geometry();
        window.setFixedWidth(place.width() + extra);
        window.setGeometry(place.x() - extra / 2, place.y(), place.width() + extra, place.height());
    }
}

void AnnounceIfFixed(QWidget& window) {
    // Only windows that name their title bar's buttons themselves: the others keep what the
    // toolkit gives by default.
    if (window.minimumSize() == window.maximumSize() &&
        window.windowFlags().testFlag(Qt::CustomizeWindowHint) &&
        (window.windowType() == Qt::Dialog || window.windowType() == Qt::Window))
        WriteFixedSizeFunctions(window);
}

// Installs one such filter on the application, named so that a second call finds it.
void InstallOnce(const QString& name, void (*act)(QWidget& window)) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr ||
        application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* filter = new WindowShowing(application, act);
    filter->setObjectName(name);
    application->installEventFilter(filter);
}

} // namespace

void AnnounceFixedSizes() {
    InstallOnce(QStringLiteral("FixedSizeFunctions"), AnnounceIfFixed);
}

void KeepCaptionsWhole() {
    InstallOnce(QStringLiteral("CaptionRoom"), WidenForCaption);
}

int CaptionRoomWidth(const QString& caption) {
    QFont font = QGuiApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + TitleBarFurniture;
}

void MakeToolWindow(QWidget& window, ToolFocus focus) {
    window.setWindowFlag(Qt::Tool, true);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    // Tool windows show their tips also while another window of the program is active.
    window.setAttribute(Qt::WA_AlwaysShowToolTips);
    if (focus == ToolFocus::Never)
        window.setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    window.installEventFilter(new WindowShowing(&window, WriteToolStates));
}

void BringToFrontAndActivate(QWidget& window) {
    window.raise();
    if (!window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        window.activateWindow();
}

Qt::WindowFlags FixedDialogFlags(DialogBox box) {
    // CustomizeWindowHint: only the buttons named here, so the window manager offers no
    // minimise or maximise for a window that cannot change its size.
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (box == DialogBox::CloseBox)
        flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    return flags;
}

void SetUpModalDialog(QDialog& dialog, const QString& objectName, const QString& title,
                      int widthTwips, int heightTwips) {
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    dialog.setFont(SansFont(8.25));
    dialog.setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    dialog.setModal(true);
}

} // namespace vm
