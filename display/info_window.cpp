/*
 * A small tool window that collects program messages and shows them until five seconds after the
 * last one, sliding in from above and out again when AnimateInfo is 1, and that may offer Undo for
 * the last action. The constructor puts ShowMessage, OfferUndo and PlaceAgain into the
 * ListDisplay's handlers, and the destructor clears them. Slides process events in a nested loop,
 * so messages that arrive while the window slides away are queued and replayed after it hides, and
 * a QPointer check after each event pass stops work on a deleted window. Undo snapshots are
 * dropped from the state when their message goes unshown or the window forgets it.
 */
#include "display/info_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "core/store/undo_snapshot.h"
#include "display/info_rules.h"
#include "display/list_display.h"
#include "display/list_panel.h"
#include "display/project_bar.h"
#include "platform/event_wait.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// The pauses between slide steps and the time shown after the last message, in milliseconds.
constexpr int SlideOnWait = 40;
constexpr int SlideOffWait = 50;
constexpr int GoAwayInterval = 5000;
// The message label, and the Undo button in the window's lower right corner (twips).
constexpr std::int32_t LabelHeight = 1695;
constexpr std::int32_t UndoLeft = 3735;
constexpr std::int32_t UndoTop = 1350;
constexpr std::int32_t UndoWidth = 900;
constexpr std::int32_t UndoHeight = 345;

// Waits while letting timers and input go on.
void WaitLettingEventsRun(int milliseconds) {
    WaitWhileEventsRun(milliseconds);
}

} // namespace

void SetTopmost(bool flag, QWidget& window) {
    // A window that already has the flag is left alone, as setting it again would hide it.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == flag)
        return;
    const bool visible = window.isVisible();
    const QRect geometry = window.geometry();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, flag); // hides a shown window
    if (visible) {
        // The geometry is restored before showing again, so that the window comes back where it
        // stood.
        window.setGeometry(geometry);
        window.show();
    }
}

InfoWindow::InfoWindow(ListDisplay& display)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_display(display), m_stepWait(WaitLettingEventsRun) {
    setObjectName(QStringLiteral("UpdateNotifier"));
    setWindowTitle(QStringLiteral("Information"));
    MakeToolWindow(*this);
    setFixedSize(TwipsToPixels(InfoWidth), TwipsToPixels(InfoHeight));

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("MessageLbl"));
    m_messageLabel->setGeometry(TwipsToPixels(60), TwipsToPixels(60), TwipsToPixels(4575),
                                TwipsToPixels(LabelHeight));
    m_messageLabel->setFont(SansFont(9.75));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLabel->setWordWrap(true);

    m_undoButton = new QPushButton(QStringLiteral("Undo"), this);
    m_undoButton->setObjectName(QStringLiteral("UndoBut"));
    m_undoButton->setGeometry(TwipsToPixels(UndoLeft), TwipsToPixels(UndoTop),
                              TwipsToPixels(UndoWidth), TwipsToPixels(UndoHeight));
    m_undoButton->setFocusPolicy(Qt::NoFocus);
    m_undoButton->hide();
    connect(m_undoButton, &QPushButton::clicked, this, &InfoWindow::UndoButtonClicked);

    m_goAwayTimer = new QTimer(this);
    m_goAwayTimer->setObjectName(QStringLiteral("GoAwayTimer"));
    m_goAwayTimer->setInterval(GoAwayInterval);
    m_goAwayTimer->setSingleShot(true);
    connect(m_goAwayTimer, &QTimer::timeout, this, &InfoWindow::GoAwayTimerTicked);

    // Through these handlers the display reaches the window; the destructor clears them so no call
    // lands on a deleted window.
    display.ShowMessageHandler = [this](const QString& message, InfoLevel critical) {
        ShowMessage(message, critical);
    };
    display.OfferUndoHandler = [this](const QString& message, InfoLevel critical) {
        OfferUndo(message, critical);
    };
    display.PlaceInfoWindow = [this] {
        PlaceAgain();
    };
}

InfoWindow::~InfoWindow() {
    m_display.ShowMessageHandler = nullptr;
    m_display.OfferUndoHandler = nullptr;
    m_display.PlaceInfoWindow = nullptr;
}

void InfoWindow::ShowMessage(const QString& message, InfoLevel critical) {
    // With the window switched off, every message is dropped, and OfferUndo then drops the
    // snapshot because nothing is visible.
    if (m_display.State().Settings.InfoWindowOn == 0)
        return;
    if (m_closing) {
        // The window is sliding away; the message opens the next one.
        m_pending.push_back({message, critical});
        return;
    }
    const bool opening = !isVisible();
    if (opening) {
        // An IfOpen message with no window open is dropped.
        if (!OpensWindow(critical))
            return;
        Display(OpensTopmost(critical));
    }
    // Collected before the slide, which lets events run: a message arriving meanwhile
    // then follows this one instead of being cleared or standing before it.
    m_collected = CollectMessage(m_collected, message);
    m_messageLabel->setText(MessageLines(m_collected));

    const QPointer<InfoWindow> self(this);
    if (opening)
        SlideOn();
    // The slide runs events, so the window may have been deleted during it.
    if (self == nullptr)
        return;
    QCoreApplication::processEvents();
    if (self == nullptr)
        return;
    // Each message restarts the five seconds.
    m_goAwayTimer->start();
}

void InfoWindow::OfferUndo(const QString& message, InfoLevel critical) {
    if (m_closing) {
        m_pending.push_back({message, critical, true});
        return;
    }
    const QPointer<InfoWindow> self(this);
    ShowMessage(message, critical);
    if (self == nullptr)
        return;
    AppState& state = m_display.State();
    // When the window began closing while the message was shown, no button is offered.
    if (m_closing)
        return;
    // Only a sealed snapshot gets the button; a snapshot that is not sealed stays in the state, as
    // Forget also leaves it.
    if (isVisible() && state.Undo && state.Undo->Sealed)
        ShowUndo(true);
    else if (!isVisible())
        state.Undo.reset(); // the message was not shown, so neither is the offer
}

bool InfoWindow::UndoOffered() const {
    return isVisible() && !m_undoButton->isHidden();
}

void InfoWindow::UndoButtonClicked() {
    // The button goes before the undo runs, and the label gets back its full height.
    ShowUndo(false);
    AppState& state = m_display.State();
    const UndoResult result = UndoLastAction(state);
    // The lists are refreshed only after an Undone or Failed outcome.
    if (result.Outcome == UndoOutcome::Undone || result.Outcome == UndoOutcome::Failed) {
        if (m_display.Actions().RefreshDisplay)
            m_display.Actions().RefreshDisplay();
    }
    // The result text goes through ShowMessage, so it joins this window's lines or opens a new
    // window.
    ShowMessage(QString::fromStdString(UndoResultText(result)), InfoLevel::Normal);
}

void InfoWindow::ShowUndo(bool shown) {
    m_undoButton->setVisible(shown);
    // The lowest line of a long text would stand behind the button.
    m_messageLabel->resize(m_messageLabel->width(),
                           TwipsToPixels(shown ? UndoTop - 60 : LabelHeight));
}

void InfoWindow::Display(bool modalise) {
    // A new window starts with empty text and no Undo button.
    m_collected.clear();
    m_messageLabel->clear();
    ShowUndo(false);

    m_left = LeftBesideList();
    // Called while still hidden, so with AnimateInfo 1 the top starts a full height above the
    // screen.
    PlaceAt(InfoWindowTop(m_display.State().Settings.AnimateInfo, isVisible()));

    SetTopmost(modalise, *this);
    m_topmost = modalise;
    show();
}

std::int32_t InfoWindow::LeftBesideList() const {
    const ScreenMeasures& screen = m_display.State().Screen;
    const QWidget& panel = m_display.Panel();
    const QWidget* menuBar = m_display.MenuBarWindow;
    // Without a menu bar the left edge starts at 0.
    std::int32_t besideLeft = menuBar != nullptr ? ScreenTwips(screen, menuBar->pos()).x() : 0;
    // In the view by due dates the bars stand free at the right: the window keeps left of
    // all of them rather than covering the band's inner columns.
    if (!panel.isVisible() && m_display.State().ViewMode == ViewMode::DueDates) {
        for (const auto& bar : m_display.Bars())
            if (bar && bar->isWindow() && bar->isVisible() && !bar->Closed())
                besideLeft = std::min(besideLeft, ScreenTwips(screen, bar->pos()).x());
    }
    return InfoWindowLeft(panel.isVisible(), ScreenTwips(screen, panel.pos()).x(), PanelWidth,
                          besideLeft);
}

void InfoWindow::PlaceAgain() {
    // While hidden or sliding away the window keeps its place; otherwise only its left edge is
    // worked out again and its top stays.
    if (!isVisible() || m_closing)
        return;
    m_left = LeftBesideList();
    PlaceAt(m_top);
}

void InfoWindow::SlideOn() {
    const QPointer<InfoWindow> self(this);
    m_sliding = true;
    // PlaceAt updates m_top, which moves the loop on.
    while (!SlideOnDone(m_top)) {
        PlaceAt(SlideOnStep(m_top));
        QCoreApplication::processEvents();
        if (self == nullptr)
            return;
        m_stepWait(SlideOnWait);
        if (self == nullptr)
            return;
    }
    // m_sliding is cleared only when the slide ends; a deleted window returns before it.
    m_sliding = false;
}

void InfoWindow::SlideOff() {
    const QPointer<InfoWindow> self(this);
    m_sliding = true;
    while (!SlideOffDone(m_top, InfoHeight)) {
        PlaceAt(SlideOffStep(m_top, InfoHeight));
        QCoreApplication::processEvents();
        if (self == nullptr)
            return;
        m_stepWait(SlideOffWait);
        if (self == nullptr)
            return;
    }
    m_sliding = false;
}

void InfoWindow::GoAwayTimerTicked() {
    m_goAwayTimer->stop();
    // A window already closing or hidden needs nothing more.
    if (m_closing || !isVisible())
        return;
    if (m_sliding) {
        // Still sliding in: count the five seconds again from now.
        m_goAwayTimer->start();
        return;
    }
    const QPointer<InfoWindow> self(this);
    // From here on, new messages wait in m_pending until the window is hidden.
    m_closing = true;
    if (m_display.State().Settings.AnimateInfo == 1)
        SlideOff();
    if (self == nullptr)
        return;
    // Hidden first, so that DropTopmost's flag change finds the window not visible and does not
    // show it again.
    hide();
    Forget();
    DropTopmost();
    m_closing = false;

    std::vector<PendingMessage> pending;
    // The queue is emptied before the replay, so that Forget's check for waiting offers sees only
    // messages that came in after.
    pending.swap(m_pending);
    for (const PendingMessage& next : pending) {
        if (next.Undo)
            OfferUndo(next.Message, next.Critical);
        else
            ShowMessage(next.Message, next.Critical);
        if (self == nullptr)
            return;
    }
}

void InfoWindow::closeEvent(QCloseEvent* event) {
    // The text and any sealed Undo go with the window as it closes.
    Forget();
    event->accept();
    // The window flags change only once the window is hidden.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            DropTopmost();
    });
}

void InfoWindow::PlaceAt(std::int32_t top) {
    m_top = top;
    // Positions are kept in twips and changed to screen pixels only here.
    move(ScreenPoint(m_display.State().Screen, m_left, m_top));
}

void InfoWindow::Forget() {
    m_goAwayTimer->stop();
    m_collected.clear();
    m_messageLabel->clear();
    // The Undo goes with the message. A snapshot not yet sealed belongs to an action still
    // under way, whose message comes later.
    if (!m_undoButton->isHidden()) {
        ShowUndo(false);
        // An offer that waits for the next window belongs to a newer action.
        const bool offerWaiting = std::any_of(m_pending.begin(), m_pending.end(),
                                              [](const PendingMessage& next) { return next.Undo; });
        AppState& state = m_display.State();
        // An Undo offer that waits in the queue keeps the snapshot, as does a snapshot that is not
        // sealed.
        if (!offerWaiting && state.Undo && state.Undo->Sealed)
            state.Undo.reset();
    }
}

void InfoWindow::DropTopmost() {
    // Only a window that Display made topmost has the flag removed.
    if (!m_topmost)
        return;
    SetTopmost(false, *this);
    m_topmost = false;
}

} // namespace vm
