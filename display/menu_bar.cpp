/*
 * Runs a frameless tool window of five buttons above the list, plus the timers for day changes,
 * periodic synchronisation and delayed project editing. The bar registers itself on the display so
 * that bars can ask it to open a project's properties, and it clears that registration when
 * destroyed. The list's windows never take the focus, so HoverKeys catch the menu keys while the
 * pointer is over them, and the bar then grabs keyboard and mouse. In that keyboard mode, arrows
 * move a highlight across the buttons or a mark across the visible project bars. Enter acts on the
 * current choice, and LetKeyboardGo ends the mode. Closing the window or pressing the close button
 * saves settings, may synchronise, and ends the program.
 */
#include "display/menu_bar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "core/store/settings_file.h"
#include "display/list_display.h"
#include "display/menu_rules.h"
#include "display/popup_menu.h"
#include "display/project_bar.h"
#include "platform/fonts.h"
#include "platform/hover_keys.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

constexpr std::int32_t MenuBarWidth = 4140;
constexpr std::int32_t AboutHelpLeft = 3480;

// The timer is owned by the bar and is created idle; the caller starts it.
QTimer* AddTimer(QObject* owner, const char* name, int interval) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

} // namespace

MenuBar::MenuBar(ListDisplay& display)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_display(display) {
    setObjectName(QStringLiteral("OldMenuBut"));
    MakeToolWindow(*this);
    setFixedSize(TwipsToPixels(MenuBarWidth), TwipsToPixels(MenuBarHeight));

    // A button whose command is not connected is disabled and sends no click.
    const DisplayActions& actions = display.Actions();
    // Only this button forwards its mouse moves, through eventFilter, to keep the column in view.
    m_newProjectButton = AddButton("NewProjBut", QStringLiteral("Add Project"), 0, 1035);
    m_newProjectButton->setEnabled(static_cast<bool>(actions.AddProject));
    m_newProjectButton->setMouseTracking(true);
    m_newProjectButton->installEventFilter(this);
    connect(m_newProjectButton, &QPushButton::clicked, this,
            [this] { m_display.Actions().AddProject(); });

    QPushButton* newSubject = AddButton("NewSubjBut", QStringLiteral("Add Subject"), 1020, 1035);
    newSubject->setEnabled(static_cast<bool>(actions.AddSubject));
    connect(newSubject, &QPushButton::clicked, this, [this] { m_display.Actions().AddSubject(); });

    QPushButton* manage = AddButton("ManageSubjBut", QStringLiteral("Manage Subjects"), 2040, 1455);
    manage->setEnabled(static_cast<bool>(actions.ManageSubjects));
    connect(manage, &QPushButton::clicked, this, [this] { m_display.Actions().ManageSubjects(); });

    // The menu opens on press rather than on click, so it shows as soon as the button goes down.
    QPushButton* menu = AddButton("About_Help", DownArrowGlyph, AboutHelpLeft, 315);
    menu->setFont(SansFont(11.25));
    menu->setToolTip(QStringLiteral("Menu"));
    connect(menu, &QPushButton::pressed, this, &MenuBar::OpenMenu);

    QPushButton* exit = AddButton("ExitBut", CrossGlyph, 3780, 375);
    exit->setToolTip(QStringLiteral("Close"));
    connect(exit, &QPushButton::clicked, this, &MenuBar::RunExitSequence);
    // This order is the order Left and Right walk through, and button indexes such as MenuButton
    // refer into it.
    m_buttons = {m_newProjectButton, newSubject, manage, menu, exit};

    // The current time is passed in, so DateCheckTimerTicked can also be driven with any time.
    m_dateCheckTimer = AddTimer(this, "tmrDateCheck", 20000);
    connect(m_dateCheckTimer, &QTimer::timeout, this,
            [this] { DateCheckTimerTicked(QDateTime::currentDateTime()); });
    m_updateTimer = AddTimer(this, "Update", 10000);
    connect(m_updateTimer, &QTimer::timeout, this, &MenuBar::UpdateTimerTicked);
    // Running once, 100 ms after the first request, lets several requests in a row collapse into
    // one edit. Requests for projects 4 and then 7 within 100 ms give a single EditProject(7).
    m_projectPropertiesTimer = AddTimer(this, "ProJPropTimer", 100);
    m_projectPropertiesTimer->setSingleShot(true);
    connect(m_projectPropertiesTimer, &QTimer::timeout, this,
            &MenuBar::ProjectPropertiesTimerTicked);
    m_dateCheckTimer->start();
    m_updateTimer->start();

    // The column's windows never take the focus, so the menu's keys are taken from the
    // display while the pointer is over one of them.
    m_menuKeys = new HoverKeys(
        {QKeyCombination(Qt::AltModifier, Qt::Key_M), QKeyCombination(Qt::Key_Menu)},
        [](const QWidget& window) {
            // Only windows that refuse the focus count, so the keys stay with any window that can
            // take them itself.
            return window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        },
        [this] { OpenMenuByKeyboard(); }, this);

    // Bars reach the bar through these two members, which stay set until the destructor.
    display.MenuBarWindow = this;
    display.PrepareShowProjProp = [this](std::int32_t projectIndex) {
        PrepareShowProjProp(projectIndex);
    };
}

// The members are cleared only if they still point here, so a newer bar's registration is kept.
MenuBar::~MenuBar() {
    if (m_display.MenuBarWindow == this) {
        m_display.MenuBarWindow = nullptr;
        m_display.PrepareShowProjProp = nullptr;
    }
}

void MenuBar::PrepareShowProjProp(std::int32_t projectIndex) {
    m_waitingProject = projectIndex;
    if (!m_projectPropertiesTimer->isActive())
        m_projectPropertiesTimer->start();
}

// The menu is created once, owned by the bar, and reloaded on each opening. Leaving it sideways
// highlights the neighbouring button, with HighlightButtonByKeyboard wrapping the index.
void MenuBar::OpenMenu() {
    if (m_menu == nullptr)
        m_menu = new PopupMenu(m_display, this);
    m_menu->Load();
    m_menu->LeaveSideways = [this](int step) {
        HighlightButtonByKeyboard(MenuButton + step);
    };
    // The bar's screen position is converted to twips so the menu can open under the menu button,
    // one bar height down.
    const QPoint at = ScreenTwips(m_display.State().Screen, pos());
    const std::int32_t left = at.x();
    const std::int32_t top = at.y();
    m_menu->Display(left + AboutHelpLeft, top + MenuBarHeight, top, true);
}

// The bar gives up its grabs before the menu opens, so the menu can take the keyboard.
void MenuBar::OpenMenuByKeyboard() {
    LetKeyboardGo();
    OpenMenu();
    m_menu->TakeKeyboard();
}

void MenuBar::HighlightButtonByKeyboard(int button) {
    const int count = static_cast<int>(m_buttons.size());
    // The index wraps both ways: with five buttons, -1 gives 4 and 5 gives 0.
    button = (button % count + count) % count;
    if (m_highlightedButton >= 0)
        PaintButton(m_highlightedButton, false);
    m_highlightedButton = button;
    PaintButton(button, true);
    // The bar never has the focus, so it takes the keys; and the mouse, so that a click
    // anywhere gives the keys back rather than leaving them with a bar no one looks at.
    if (keyboardGrabber() != this)
        grabKeyboard();
    if (mouseGrabber() != this)
        grabMouse();
}

// Returns -1 when no bar is marked.
std::int32_t MenuBar::MarkedProject() const {
    // The bar's own project, as its click gives: the list may have been built anew since.
    return m_markedBar != nullptr ? m_markedBar->ProjectIndex() : -1;
}

// The place is a position in DisplayOrder, bounded by both DisplayCount and the vector's size. A
// bar that is missing, hidden or not accepting clicks counts as no bar.
ProjectBar* MenuBar::ShownBarAt(std::int32_t place) const {
    const AppState& state = m_display.State();
    if (place < 0 || place >= state.DisplayCount ||
        static_cast<std::size_t>(place) >= state.DisplayOrder.size())
        return nullptr;
    ProjectBar* bar = m_display.BarOf(state.DisplayOrder[static_cast<std::size_t>(place)]);
    if (bar == nullptr || !bar->isVisible() || !bar->AllowsClick())
        return nullptr;
    return bar;
}

// A place of -1 clears the mark and always succeeds. A place without a usable bar returns false
// and leaves the current mark alone.
bool MenuBar::MarkBar(std::int32_t place) {
    ProjectBar* bar = place >= 0 ? ShownBarAt(place) : nullptr;
    if (place >= 0 && bar == nullptr)
        return false;
    if (m_markedBar != nullptr)
        m_markedBar->SetKeyboardMark(false);
    m_markedBar = bar;
    m_markedPlace = bar != nullptr ? place : -1;
    if (bar != nullptr)
        bar->SetKeyboardMark(true);
    // The buttons show the keys only while no bar does.
    if (m_highlightedButton >= 0)
        PaintButton(m_highlightedButton, bar == nullptr);
    return true;
}

// Returns false only outside keyboard mode, and keyPressEvent then passes the key on.
bool MenuBar::KeyPressed(int key, Qt::KeyboardModifiers /*modifiers*/) {
    if (m_highlightedButton < 0)
        return false;
    if (m_markedBar != nullptr) {
        switch (key) {
        case Qt::Key_Up:
            // The highest bar stops the mark; bars out of sight are passed over.
            for (std::int32_t place = m_markedPlace - 1; place >= 0 && !MarkBar(place); --place) {
            }
            return true;
        case Qt::Key_Down: {
            // Unusable bars are skipped, and running off the end returns to the buttons. With
            // place 2 marked, places 3 and 4 hidden and DisplayCount 5, both MarkBar calls fail
            // and place 5 clears the mark.
            std::int32_t place = m_markedPlace + 1;
            while (place < m_display.State().DisplayCount && !MarkBar(place))
                ++place;
            if (place >= m_display.State().DisplayCount)
                MarkBar(-1); // back to the buttons
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            // The project is read before LetKeyboardGo, which clears the mark.
            const std::int32_t project = MarkedProject();
            LetKeyboardGo();
            if (m_display.PrepareShowProjProp)
                m_display.PrepareShowProjProp(project);
            return true;
        }
        case Qt::Key_Escape:
            LetKeyboardGo();
            return true;
        default:
            return true;
        }
    }
    const int count = static_cast<int>(m_buttons.size());
    switch (key) {
    case Qt::Key_Up:
        // Up from the buttons marks the lowest usable bar. If there is none, the buttons keep the
        // highlight.
        for (std::int32_t place = m_display.State().DisplayCount - 1; place >= 0 && !MarkBar(place);
             --place) {
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Disabled buttons are skipped. After count tries the walk is back where it began, so the
        // highlight stays put when no other button is enabled.
        const int step = key == Qt::Key_Left ? -1 : 1;
        int next = m_highlightedButton;
        for (int tried = 0; tried < count; ++tried) {
            next = ((next + step) % count + count) % count;
            if (m_buttons[static_cast<std::size_t>(next)]->isEnabled())
                break;
        }
        HighlightButtonByKeyboard(next);
        return true;
    }
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        const int pressed = m_highlightedButton;
        if (pressed == MenuButton) {
            OpenMenuByKeyboard();
            return true;
        }
        // Down opens only the menu button; on the other buttons it does nothing.
        if (key == Qt::Key_Down)
            return true;
        // The keys go back before the button's window opens, so that it can take the focus.
        LetKeyboardGo();
        m_buttons[static_cast<std::size_t>(pressed)]->click();
        return true;
    }
    case Qt::Key_Escape:
        LetKeyboardGo();
        return true;
    default:
        return true; // the bar has the keys: nothing else reaches another window by mistake
    }
}

void MenuBar::keyPressEvent(QKeyEvent* event) {
    if (KeyPressed(event->key(), event->modifiers()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// The grabs are released only if this bar holds them.
void MenuBar::LetKeyboardGo() {
    MarkBar(-1);
    if (m_highlightedButton >= 0)
        PaintButton(m_highlightedButton, false);
    m_highlightedButton = -1;
    if (keyboardGrabber() == this)
        releaseKeyboard();
    if (mouseGrabber() == this)
        releaseMouse();
}

// While the mouse is grabbed, a click anywhere arrives here; it ends keyboard mode and is
// consumed.
void MenuBar::mousePressEvent(QMouseEvent* event) {
    if (m_highlightedButton >= 0) {
        LetKeyboardGo();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MenuBar::PaintButton(int button, bool highlighted) {
    QPushButton* target = m_buttons[static_cast<std::size_t>(button)];
    // The style draws no focus on a window that never takes the focus: the button is shown
    // in the highlight colours instead, as a menu entry is.
    QPalette colours = palette();
    if (highlighted) {
        colours.setColor(QPalette::Button, HighlightColour());
        colours.setColor(QPalette::ButtonText, HighlightTextColour());
    }
    target->setPalette(colours);
}

void MenuBar::RunExitSequence() {
    // The flag stops a second run, as from a second click or the close event that follows.
    if (m_exiting)
        return;
    m_exiting = true;
    // The synchronisation below may let events run; no timer may start another one.
    m_dateCheckTimer->stop();
    m_updateTimer->stop();
    m_projectPropertiesTimer->stop();

    AppState& state = m_display.State();
    const DisplayActions& actions = m_display.Actions();
    state.Settings.LastView = LastViewAtExit(state.Settings, state.ViewMode);
    // A failed save is reported, and the exit still goes on.
    if (const std::optional<FileError> error = SaveSettings(state, SettingsFile::Portable)) {
        m_display.Prompts().ShowMessage(
            QStringLiteral("Sorry. Something's gone wrong. Here are the details: ") +
                QString::fromStdString(ErrorDetails(*error)),
            QStringLiteral("Error"), MessageIcon::Stop);
    }
    // Synchronisation happens only when the sync mode calls for it at exit and the action is set.
    if (SynchronisesAtExit(state.Settings.SyncMode) && actions.SynchroniseBackup)
        actions.SynchroniseBackup(SyncDirection::Norm);
    if (actions.EndProgram)
        actions.EndProgram();
    else
        QCoreApplication::quit();
}

void MenuBar::DateCheckTimerTicked(const QDateTime& now) {
    // Nothing happens unless the day differs from DisplayDate and a refresh action exists.
    // BringToFront is cleared before the refresh, so the refresh sees it false.
    if (!DayHasChanged(now, m_display.DisplayDate) || !m_display.Actions().RefreshDisplay)
        return;
    m_display.State().BringToFront = false;
    m_display.Actions().RefreshDisplay();
}

void MenuBar::UpdateTimerTicked() {
    const UpdateTickDecision decision =
        DecideUpdateTick(m_updateCounter, m_display.State().Settings.SyncMode);
    // Counted before synchronising: a long synchronisation lets this timer tick again.
    m_updateCounter = decision.NextCounter;
    if (decision.Synchronise && m_display.Actions().SynchroniseBackup)
        m_display.Actions().SynchroniseBackup(SyncDirection::Norm);
    if (m_display.Actions().RefreshFeedsWhenDue)
        m_display.Actions().RefreshFeedsWhenDue();
}

// Only the latest waiting project is edited.
void MenuBar::ProjectPropertiesTimerTicked() {
    m_projectPropertiesTimer->stop();
    if (m_display.Actions().EditProject)
        m_display.Actions().EditProject(m_waitingProject);
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on afterwards, so the button still handles its own moves.
    if (watched == m_newProjectButton && event->type() == QEvent::MouseMove)
        m_display.Movement();
    return QWidget::eventFilter(watched, event);
}

// Closing the window runs the same exit as the close button.
void MenuBar::closeEvent(QCloseEvent* event) {
    RunExitSequence();
    event->accept();
}

// The given left and width are in twips, and each button spans the bar's full height.
QPushButton* MenuBar::AddButton(const char* name, const QString& caption, std::int32_t left,
                                std::int32_t width) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(TwipsToPixels(left), 0, TwipsToPixels(width), TwipsToPixels(MenuBarHeight));
    button->setFont(SansFont(8.25));
    return button;
}

} // namespace vm
