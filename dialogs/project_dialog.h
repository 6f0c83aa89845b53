#pragma once

#include "core/app_state.h"
#include "core/dates/typed_day.h"
#include "core/store/records.h"

#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vm {

struct EditingContext;
struct TypedDateReading;

// The project dialog: one project's fields, checked and flashed every 75 ms while it is
// open. It is not modal; the caller waits for it to be hidden (Done, Cancel or a hide from
// outside, as the tutorials do) and then reads the record back.
class ProjectDialog final : public QDialog {
    Q_OBJECT
public:
    // Picks a day starting from the given one; the default runs the date selector modally.
    // Nothing when the selector was cancelled.
    using DatePicker =
        std::function<std::optional<std::int32_t>(QWidget* parent, std::int32_t start)>;

    // The subject to store for a subject typed in the dialog (it may ask the user first).
    using SubjectConfirm = std::function<QString(const QString& typed)>;

    explicit ProjectDialog(const AppState& state, QWidget* parent = nullptr);

    // Fills the controls from a stored record. Cancel shows for every project, new or not.
    void Fill(const ProjectRecord& project, const std::vector<SubjectRecord>& subjects,
              bool remind = true);
    // The record with the controls' values over base; nothing when the dialog was cancelled
    // or the due date or the weighting cannot be read.
    std::optional<ProjectRecord> ReadRecord(const ProjectRecord& base) const;

    // Lets the name box take a whole line such as "Essay 2 history fri 20%": what it says of
    // the subject, the due date and the weighting shows on a line under the box, and Use
    // fills those boxes. For a new project only; the rows below move down to make room.
    void EnableQuickEntry();
    // The line under the name box: what the typed name says of the other boxes; empty when
    // it says nothing or quick entry is off.
    QString QuickEntryText() const;

    void ShowAndWait();
    // Runs the event loop until the dialog is hidden; returns at once when it is.
    void WaitWhileVisible();

    bool DoneClicked() const { return m_doneClicked; }
    // "Remind me": whether the project's reminders stay on.
    bool RemindChecked() const;
    std::int32_t FlashPhase() const { return m_flashPhase; }
    void SetDateSelector(DatePicker selector) { m_dateSelector = std::move(selector); }
    void SetSubjectConfirm(SubjectConfirm confirm) { m_subjectConfirm = std::move(confirm); }
    // The line under the due date and the weighting: why one is refused, else the day the
    // due date stands for.
    QString ReasonText() const;

    // The controls' work; tests call it directly.
    void ClassComboTimerTicked();
    void DoneButtonClicked();
    void CancelButtonClicked();
    void DateButtonClicked();
    void ProjectNameEditChanged();
    void UseButtonClicked();
    // Writes a date typed as "fri", "20/12" or "+3" out in full.
    void SpellOutDueDate();

    void reject() override; // Escape and closing the window are Cancel

Q_SIGNALS:
    void Hidden();

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowReason(const TypedDateReading& due, const QString& weightRefusal);

    const AppState& m_state;
    QLineEdit* m_projectNameEdit = nullptr;
    QLabel* m_quickEntryLabel = nullptr; // made by EnableQuickEntry
    QPushButton* m_useButton = nullptr;
    std::vector<std::string> m_quickSubjects;
    QComboBox* m_subjectCombo = nullptr;
    QLineEdit* m_dueEdit = nullptr;
    QToolButton* m_dateButton = nullptr;
    QLineEdit* m_weightEdit = nullptr;
    QLabel* m_reasonLabel = nullptr;
    QString m_reasonText;  // whole, where the label may cut it short
    DateWords m_dateWords; // the locale's, gathered once for the checks every 75 ms
    QComboBox* m_classCombo = nullptr;
    QWidget* m_colourShape = nullptr;
    QComboBox* m_recurrenceCombo = nullptr;
    QPlainTextEdit* m_notesText = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_doneButton = nullptr;
    QCheckBox* m_remindCheck = nullptr;
    QTimer m_classComboTimer;
    std::int32_t m_flashPhase = 0;
    bool m_doneClicked = false;
    bool m_cancelled = false;
    DatePicker m_dateSelector;
    SubjectConfirm m_subjectConfirm;
    QString m_filledSubject;
    bool m_askingSubject = false;
};

// Adding and editing projects through the project dialog, one at a time. The program keeps
// one of these; EditProject and AddProject wait for the dialog while the rest of the
// program stays live.
class ProjectEditing {
public:
    using GameEntry = std::function<void(ProjectDialog& dialog)>;

    explicit ProjectEditing(EditingContext& context);
    ~ProjectEditing();
    ProjectEditing(const ProjectEditing&) = delete;
    ProjectEditing& operator=(const ProjectEditing&) = delete;

    // The menu's "Add Project": a new project, kept unless cancelled or made Delivered.
    void AddProject();
    // Edits the project at index; refreshFlag 1 rebuilds the list and saves afterwards.
    void EditProject(std::int32_t index, std::int32_t refreshFlag);

    bool ProjectDialogBusy() const { return m_busy; }
    bool ProjectDialogShown() const { return m_shown; }
    ProjectDialog* Dialog() const { return m_dialog.get(); }
    std::int32_t EditedProjectID() const { return m_session.IsNew ? 0 : m_session.StoredID; }

    // The two halves of AddProject and EditProject around the wait, for callers that must
    // not wait. Open gives false (and does nothing) while a project dialog is open.
    bool OpenAddProject();
    void FinishAddProject();
    bool OpenEditProject(std::int32_t index, std::int32_t refreshFlag);
    // True when the dialog's values were stored.
    bool FinishEditProject();

    // Replaces the hidden game's entry (PlayHiddenGame) and the date selector of each dialog.
    void SetHiddenGameEntry(GameEntry entry) { m_gameEntry = std::move(entry); }
    void SetDateSelector(ProjectDialog::DatePicker selector) {
        m_dateSelector = std::move(selector);
    }

private:
    struct Session {
        std::int32_t Index = -1; // where the edited project was; -1 for a new one
        std::int32_t RefreshFlag = 0;
        bool IsNew = false;
        std::int32_t StoredID = 0;
    };

    // Fills a fresh dialog, then starts the game or shows the dialog without waiting.
    void ShowProjectDialog(const ProjectRecord& project,
                           const std::vector<SubjectRecord>& subjects);
    // The project's index now; the list may have been reloaded while the dialog was open.
    std::int32_t CurrentIndex() const;
    // Reads the values of a dialog that was hidden, and unloads it.
    std::optional<ProjectRecord> CloseDialog();
    void RefreshAndSave();

    EditingContext& m_context;
    std::unique_ptr<ProjectDialog> m_dialog;
    Session m_session;
    bool m_busy = false;
    bool m_shown = false;
    bool m_remind = true; // the closed dialog's "Remind me"
    GameEntry m_gameEntry;
    ProjectDialog::DatePicker m_dateSelector;
};

} // namespace vm
