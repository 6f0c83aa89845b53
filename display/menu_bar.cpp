#include "display/menu_bar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTimer>

#include "core/store/settings_file.h"
#include "display/list_display.h"
#include "display/menu_rules.h"
#include "display/popup_menu.h"
#include "platform/fonts.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

constexpr std::int32_t MenuBarWidth = 4140;
constexpr std::int32_t AboutHelpLeft = 3480;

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

    QPushButton* menu = AddButton("About_Help", DownArrowGlyph, AboutHelpLeft, 315);
    menu->setFont(SansFont(11.25));
    menu->setToolTip(QStringLiteral("Menu"));
    connect(menu, &QPushButton::pressed, this, &MenuBar::OpenMenu);

    QPushButton* exit = AddButton("ExitBut", CrossGlyph, 3780, 375);
    exit->setToolTip(QStringLiteral("Close"));
    connect(exit, &QPushButton::clicked, this, &MenuBar::RunExitSequence);

    m_dateCheckTimer = AddTimer(this, "tmrDateCheck", 20000);
    connect(m_dateCheckTimer, &QTimer::timeout, this,
            [this] { DateCheckTimerTicked(QDateTime::currentDateTime()); });
    m_updateTimer = AddTimer(this, "Update", 10000);
    connect(m_updateTimer, &QTimer::timeout, this, &MenuBar::UpdateTimerTicked);
    m_projectPropertiesTimer = AddTimer(this, "ProJPropTimer", 100);
    m_projectPropertiesTimer->setSingleShot(true);
    connect(m_projectPropertiesTimer, &QTimer::timeout, this,
            &MenuBar::ProjectPropertiesTimerTicked);
    m_dateCheckTimer->start();
    m_updateTimer->start();

    display.MenuBarWindow = this;
    display.PrepareShowProjProp = [this](std::int32_t projectIndex) {
        PrepareShowProjProp(projectIndex);
    };
}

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

void MenuBar::OpenMenu() {
    if (m_menu == nullptr)
        m_menu = new PopupMenu(m_display, this);
    m_menu->Load();
    const QPoint at = ScreenTwips(m_display.State().Screen, pos());
    const std::int32_t left = at.x();
    const std::int32_t top = at.y();
    m_menu->Display(left + AboutHelpLeft, top + MenuBarHeight, top, true);
}

void MenuBar::RunExitSequence() {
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
    if (const std::optional<FileError> error = SaveSettings(state, SettingsFile::Portable)) {
        m_display.Prompts().ShowMessage(
            QStringLiteral("Sorry. Something's gone wrong. Here are the details: ") +
                QString::fromStdString(ErrorDetails(*error)),
            QStringLiteral("Error"), MessageIcon::Stop);
    }
    if (SynchronisesAtExit(state.Settings.SyncMode) && actions.SynchroniseBackup)
        actions.SynchroniseBackup(SyncDirection::Norm);
    if (actions.EndProgram)
        actions.EndProgram();
    else
        QCoreApplication::quit();
}

void MenuBar::DateCheckTimerTicked(const QDateTime& now) {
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

void MenuBar::ProjectPropertiesTimerTicked() {
    m_projectPropertiesTimer->stop();
    if (m_display.Actions().EditProject)
        m_display.Actions().EditProject(m_waitingProject);
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_newProjectButton && event->type() == QEvent::MouseMove)
        m_display.Movement();
    return QWidget::eventFilter(watched, event);
}

void MenuBar::closeEvent(QCloseEvent* event) {
    RunExitSequence();
    event->accept();
}

QPushButton* MenuBar::AddButton(const char* name, const QString& caption, std::int32_t left,
                                std::int32_t width) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(TwipsToPixels(left), 0, TwipsToPixels(width), TwipsToPixels(MenuBarHeight));
    button->setFont(SansFont(8.25));
    return button;
}

} // namespace vm
