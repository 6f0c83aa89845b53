#pragma once

#include "guide/tutorial_pointer.h"
#include "guide/tutorial_text_box.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace vm {

struct AppState;
struct EditingContext;
class ListDisplay;
class MenuBar;
class PopupMenu;
class ProjectEditing;

// What the tutorials drive and where they find it.
struct TutorialContext {
    AppState& State;
    // The editing windows' services; its Owner is the menu bar the dialogs belong to.
    EditingContext& Editing;
    ListDisplay* Display = nullptr;   // the bars and their labels
    MenuBar* MenuBarWindow = nullptr; // its buttons, and where the menu opens
    // The user's own project dialog, finished before a tutorial starts.
    ProjectEditing* Projects = nullptr;
    std::function<void()> RefreshDisplay;
    // The program's windows that make way for a tutorial (calendar, help, history, menu,
    // print options, export chooser, update, subject manager): those that are open now.
    std::function<std::vector<QWidget*>()> WindowsToHide;
    // Multiplies every wait and every tick of the glide; tests run whole scripts with a
    // small factor.
    double TimeScale = 1.0;
    // Told the number of each step as it starts (tests look at the screen there).
    std::function<void(int step)> StepReached;
    // True once the program is ending: the script stops waiting and runs to its end at once.
    std::function<bool()> Ending;
};

enum class Tutorial { BasicUse = 0, Sharing = 1, Subjects = 2 };

// Plays the three scripted tutorials over the real windows. A script runs to its end inside
// the call that started it, processing window events while it waits.
class TutorialPlayer {
public:
    explicit TutorialPlayer(TutorialContext context);
    ~TutorialPlayer();
    TutorialPlayer(const TutorialPlayer&) = delete;
    TutorialPlayer& operator=(const TutorialPlayer&) = delete;

    void Play(Tutorial tutorial);
    void TutorialBasicUse();
    void TutorialSharing();
    void TutorialSubjects();
    bool Playing() const { return m_playing; }
    // Cuts the tutorial that plays short: it stops waiting and typing slowly, runs through its
    // remaining steps at once and cleans up as at its end. Escape in any of the program's
    // windows and a click on the text box do the same.
    void Stop();
    bool Stopping() const { return m_stopRequested; }

    // Tests shorten the waits and watch the steps.
    void SetTimeScale(double scale) { m_context.TimeScale = scale; }
    void SetStepReached(std::function<void(int step)> observer) {
        m_context.StepReached = std::move(observer);
    }

    // Makes the screen ready: the list stops sliding, an open project dialog is finished
    // (or waited for while its fields do not pass its checks), other windows are hidden.
    void PrepareTutorial(bool skipRefresh);
    void EndTutorial();

    // Shows the caption and sends the box towards (x, y); an empty text hides the box.
    void ShowTutorialText(const QString& text, std::int32_t x, std::int32_t y);
    // Waits while window events go on.
    void TutorialWait(int milliseconds);
    // A tutorial's last caption: shown for waitMs, then sent off the top of the screen.
    void ShowClosingText(const QString& text, int waitMs, double offScreenFactor);
    // Empties box (a line edit or an editable combo box) and types text into it.
    void TypeText(QWidget* box, const QString& text, int delay);
    void PointAt(const QWidget* control);
    void PointAt(const QWidget* widget, const QRect& area);
    void RemovePointer();

    TutorialTextBox* TextBox() const { return m_textBox.get(); }
    const TutorialPointer& Pointer() const { return m_pointer; }
    std::int32_t CentreX() const { return m_centreX; }
    std::int32_t CentreY() const { return m_centreY; }

private:
    void Step(int number);
    bool ProgramEnding() const;
    // The program is ending or the user stopped the tutorial: no more waiting.
    bool Hurrying() const;
    void LoadTextBox(double offScreenFactor);
    // Lets the last caption glide out of the work area, then closes the box, so that none of
    // it stays on the screen once the tutorial is over.
    void CloseTextBox();
    // The box's top that puts it above a dialog of that window's height.
    std::int32_t AboveDialog(const QWidget& dialog) const;
    // Opens a menu beside the menu button, as a click there would, without closing on its own.
    PopupMenu* OpenMenu();
    QWidget* MenuBarButton(const char* name) const;
    void Refresh();
    void RaiseTextBox();
    void FinishOpenProjectDialog();
    // Removes the demonstration subject and project, then ends.
    void CleanUp();

    TutorialContext m_context;
    std::unique_ptr<TutorialTextBox> m_textBox;
    TutorialPointer m_pointer;
    std::int32_t m_centreX = 0;
    std::int32_t m_centreY = 0;
    std::uint8_t m_savedSlideProjects = 0;
    bool m_playing = false;
    bool m_stopRequested = false;
};

} // namespace vm
