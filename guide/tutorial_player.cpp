/*
 * Runs a tutorial synchronously inside Play(), where waits spin the event loop so the program
 * stays live while the script advances. Stop requests come from Escape, caught by an
 * application-wide filter, and from clicks on the text box; they only set a flag. Hurrying() makes
 * every wait return at once, so the script runs quickly to its own CleanUp. PrepareTutorial must
 * come first: it saves the project sliding setting and sets it to 0, finishes an open project
 * dialog and closes the subject windows, and computes the centred box position. CleanUp is called
 * last; it closes the box, removes the pointer and demonstration records, and restores the
 * setting.
 */
#include "guide/tutorial_player.h"

#include "core/app_state.h"
#include "dialogs/date_selector.h"
#include "dialogs/editing_context.h"
#include "dialogs/project_dialog.h"
#include "dialogs/subject_creator.h"
#include "dialogs/subject_editor.h"
#include "display/list_display.h"
#include "display/menu_bar.h"
#include "display/popup_menu.h"
#include "guide/tutorial_demo.h"
#include "guide/tutorial_rules.h"
#include "platform/event_wait.h"
#include "platform/window_placement.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <cmath>

namespace vm {

namespace {

// How long the last caption may take to glide out of sight before the box closes anyway (a
// window manager may hold a window partly on the screen).
constexpr int BoxLeavingLimitMs = 3000;

// While a tutorial plays, Escape pressed in any of the program's windows stops it.
class EscapeStopsTutorial final : public QObject {
public:
    explicit EscapeStopsTutorial(TutorialPlayer& player) : m_player(player) {}

protected:
    // Installed on the application, this filter sees events for every object; only widgets count.
    // It always passes the event on, so Escape still reaches its window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType())
            m_player.Stop();
        return QObject::eventFilter(watched, event);
    }

private:
    TutorialPlayer& m_player;
};

} // namespace

TutorialPlayer::TutorialPlayer(TutorialContext context) : m_context(std::move(context)) {}

TutorialPlayer::~TutorialPlayer() = default;

void TutorialPlayer::Play(Tutorial tutorial) {
    // One tutorial at a time: a second would remove the first one's demonstration.
    if (m_playing)
        return;
    m_playing = true;
    m_stopRequested = false;
    // The filter lives on this stack frame and is removed before Play returns, because the
    // tutorial function returns only after its final step.
    EscapeStopsTutorial escape(*this);
    QCoreApplication::instance()->installEventFilter(&escape);
    switch (tutorial) {
    case Tutorial::BasicUse:
        TutorialBasicUse();
        break;
    case Tutorial::Sharing:
        TutorialSharing();
        break;
    case Tutorial::Subjects:
        TutorialSubjects();
        break;
    }
    QCoreApplication::instance()->removeEventFilter(&escape);
    m_playing = false;
    m_stopRequested = false;
}

// Only sets a flag; the running script notices it at its next TutorialWait.
void TutorialPlayer::Stop() {
    if (m_playing)
        m_stopRequested = true;
}

void TutorialPlayer::Step(int number) {
    if (m_context.StepReached)
        m_context.StepReached(number);
}

bool TutorialPlayer::ProgramEnding() const {
    // With no Ending callback, the program is never treated as ending.
    return m_context.Ending && m_context.Ending();
}

bool TutorialPlayer::Hurrying() const {
    return m_stopRequested || ProgramEnding();
}

void TutorialPlayer::Refresh() {
    if (m_context.RefreshDisplay)
        m_context.RefreshDisplay();
}

void TutorialPlayer::FinishOpenProjectDialog() {
    ProjectEditing* editing = m_context.Projects;
    if (editing == nullptr || editing->Dialog() == nullptr || editing->Dialog()->isHidden())
        return;
    ProjectDialog* dialog = editing->Dialog();
    // A date selector open over the dialog is cancelled: the box keeps what it had.
    for (auto* selector : dialog->findChildren<DateSelector*>())
        if (selector->isVisible())
            selector->reject();
    // Done keeps the edit only when the dialog's own checks pass; otherwise the dialog
    // stays open and the tutorial waits until the user has closed it.
    dialog->DoneButtonClicked();
    // Waits in 20 ms slices until the dialog is gone or hidden. Only the program's ending breaks
    // this early; a stop request does not.
    while (editing->Dialog() != nullptr && editing->Dialog()->isVisible() && !ProgramEnding())
        WaitWhileEventsRun(20, [this, editing] {
            return editing->Dialog() == nullptr || editing->Dialog()->isHidden() || ProgramEnding();
        });
    // Stored and saved now, not once the tutorial has ended.
    editing->FinishAddProject();
    editing->FinishEditProject();
}

void TutorialPlayer::PrepareTutorial(bool skipRefresh) {
    auto& settings = m_context.State.Settings;
    // Saved before being set to 0, so EndTutorial can put the user's value back.
    m_savedSlideProjects = settings.SlideProjects;
    settings.SlideProjects = 0;
    // A settings save while the tutorial runs (the exit sequence) keeps the user's value.
    m_context.State.HeldSlideProjects = m_savedSlideProjects;

    FinishOpenProjectDialog();

    QCoreApplication::processEvents();
    if (m_context.WindowsToHide)
        for (QWidget* window : m_context.WindowsToHide())
            if (window != nullptr)
                window->hide();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (qobject_cast<SubjectEditor*>(window) != nullptr) {
            // Closed as if Done were pressed: it hides itself when the name passes.
            if (auto* done = window->findChild<QPushButton*>(QStringLiteral("DoneBut")))
                done->click();
        } else if (qobject_cast<SubjectCreator*>(window) != nullptr) {
            // The creator is rejected, so its entries are dropped.
            static_cast<QDialog*>(window)->reject();
        }
    }

    const auto& screen = m_context.State.Screen;
    m_centreX = CentredBoxLeft(screen.FullScreenWorkWidth);
    m_centreY = CentredBoxTop(screen.MaximisedHeight);
    if (!skipRefresh)
        Refresh();
}

void TutorialPlayer::EndTutorial() {
    m_context.State.Settings.SlideProjects = m_savedSlideProjects;
    m_context.State.HeldSlideProjects.reset();
    Refresh();
}

void TutorialPlayer::CleanUp() {
    CloseTextBox();
    RemovePointer();
    RemoveDemonstration(m_context.State);
    EndTutorial();
}

void TutorialPlayer::CloseTextBox() {
    if (!m_textBox)
        return;
    // Waits up to BoxLeavingLimitMs times TimeScale for the box to leave the work area or stop
    // gliding. It skips the wait when the box is hidden or the tutorial is hurrying.
    if (m_textBox->isVisible() && !Hurrying())
        WaitWhileEventsRun(BoxLeavingLimitMs * m_context.TimeScale, [this] {
            return Hurrying() || m_textBox->AboveWorkArea() || !m_textBox->Gliding();
        });
    m_textBox.reset();
}

void TutorialPlayer::LoadTextBox(double offScreenFactor) {
    if (!m_textBox) {
        m_textBox = std::make_unique<TutorialTextBox>(m_context.State.Screen, m_context.TimeScale);
        // Clicking the caption box stops the tutorial the same way Escape does.
        QObject::connect(m_textBox.get(), &TutorialTextBox::Clicked, [this] { Stop(); });
    }
    QCoreApplication::processEvents();
    if (offScreenFactor > 0) {
        m_textBox->PlaceAt(m_textBox->LeftTwips(), BoxTopOffScreen(offScreenFactor));
        m_textBox->MoveXY(KeepPosition, m_textBox->TopTwips());
    }
    QCoreApplication::processEvents();
}

void TutorialPlayer::ShowTutorialText(const QString& text, std::int32_t x, std::int32_t y) {
    if (!m_textBox)
        LoadTextBox(0);
    // An empty text hides the box and leaves it in place.
    if (text.isEmpty()) {
        m_textBox->hide();
        return;
    }
    if (!m_textBox->isVisible()) {
        m_textBox->show();
        QCoreApplication::processEvents();
    }
    m_textBox->MoveXY(x, y);
    m_textBox->SetText(text);
}

void TutorialPlayer::RaiseTextBox() {
    if (m_textBox && m_textBox->isVisible())
        m_textBox->raise();
}

void TutorialPlayer::TutorialWait(int milliseconds) {
    if (Hurrying())
        return;
    // The wait is scaled by TimeScale, so with a TimeScale of 2, a 500 ms wait lasts up to 1000
    // ms. It ends early once Hurrying() turns true.
    WaitWhileEventsRun(milliseconds * m_context.TimeScale, [this] { return Hurrying(); });
}

void TutorialPlayer::ShowClosingText(const QString& text, int waitMs, double offScreenFactor) {
    ShowTutorialText(text, KeepPosition, KeepPosition);
    TutorialWait(waitMs);
    // The same text is moved off the screen, so only the box moves.
    ShowTutorialText(text, KeepPosition, BoxTopOffScreen(offScreenFactor));
}

void TutorialPlayer::TypeText(QWidget* box, const QString& text, int delay) {
    auto* line = qobject_cast<QLineEdit*>(box);
    auto* combo = qobject_cast<QComboBox*>(box);
    if (line == nullptr && combo == nullptr)
        return;
    // The box may be deleted during a pause, so alive is checked before each character is written.
    const QPointer<QWidget> alive(box);
    const auto setText = [&](const QString& value) {
        if (line != nullptr)
            line->setText(value);
        else
            combo->setEditText(value);
    };
    setText(QString());
    QString typed;
    for (const QChar character : text) {
        if (!alive)
            return; // the window was closed meanwhile
        typed += character;
        setText(typed);
        QCoreApplication::processEvents();
        // Each pause comes from TypingPause with the base delay and a random value in [0, 1).
        TutorialWait(TypingPause(delay, QRandomGenerator::global()->generateDouble()));
    }
}

void TutorialPlayer::PointAt(const QWidget* control) {
    m_pointer.PointAt(control);
}

void TutorialPlayer::PointAt(const QWidget* widget, const QRect& area) {
    m_pointer.PointAt(widget, area);
}

void TutorialPlayer::RemovePointer() {
    m_pointer.RemovePointer();
}

std::int32_t TutorialPlayer::AboveDialog(const QWidget& dialog) const {
    // Takes the larger of the frame height and the client height and converts it to twips, for a
    // box top that clears the dialog.
    const int height = std::max(dialog.frameGeometry().height(), dialog.height());
    return BoxTopAbove(m_context.State.Screen.MaximisedHeight, height * TwipsPerPixel);
}

QWidget* TutorialPlayer::MenuBarButton(const char* name) const {
    if (m_context.MenuBarWindow == nullptr)
        return nullptr;
    return m_context.MenuBarWindow->findChild<QWidget*>(QString::fromLatin1(name));
}

PopupMenu* TutorialPlayer::OpenMenu() {
    MenuBar* bar = m_context.MenuBarWindow;
    if (bar == nullptr || m_context.Display == nullptr)
        return nullptr;
    // Owned by the menu bar and deleted on close. Returns null when the menu bar or the display is
    // missing.
    auto* menu = new PopupMenu(*m_context.Display, bar);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->Load();
    const QPoint at = ScreenTwips(m_context.State.Screen, bar->pos());
    const QWidget* button = MenuBarButton("About_Help");
    const std::int32_t buttonRight =
        button != nullptr ? (button->x() + button->width()) * TwipsPerPixel : 0;
    // The menu opens at the right edge of the About_Help button, with its top at the bottom of the
    // bar; both are in screen twips.
    menu->Display(at.x() + buttonRight, at.y() + bar->height() * TwipsPerPixel, at.y(), false);
    return menu;
}

} // namespace vm
