/*
 * Manage Subjects dialog: a combo box of every subject name, a colour preview, a Visible check
 * box, and Edit and Delete buttons, all acting on the combo's current index as a SubjectList
 * index. A timer polls the selection while the window is shown and keeps the preview and check box
 * in step. Closing, by Escape or the close box, only hides the window and then refreshes the
 * display, so Open can fill the same manager again next time.
 */
#include "dialogs/subject_manager.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "dialogs/editing_context.h"
#include "dialogs/subject_actions.h"
#include "dialogs/subject_editor.h"
#include "dialogs/subject_rules.h"
#include "dialogs/subject_widgets.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {} // namespace

// Without a parent, the dialog is owned by context.Owner.
SubjectManager::SubjectManager(EditingContext& context, QWidget* parent)
    : QDialog(parent != nullptr ? parent : context.Owner, FixedDialogFlags(DialogBox::CloseBox)),
      m_context(context) {
    setObjectName(QStringLiteral("Subject_Manage"));
    setWindowTitle(QStringLiteral("Manage Subjects"));
    setModal(true);
    setFont(SansFont(8.25));
    setFixedSize(TwipsToPixels(3300), TwipsToPixels(825));

    m_subjectCombo = new QComboBox(this);
    m_subjectCombo->setObjectName(QStringLiteral("SubjCmb"));
    m_subjectCombo->setGeometry(TwipsRect(60, 60, 1875, 315));

    m_colourPreview = new FilledShape(this);
    m_colourPreview->setObjectName(QStringLiteral("ColourPrev"));
    m_colourPreview->setGeometry(TwipsRect(1980, 75, 1275, 285));

    m_editButton = new QPushButton(QStringLiteral("Edit"), this);
    m_editButton->setObjectName(QStringLiteral("EditBut"));
    m_editButton->setGeometry(TwipsRect(60, 420, 1035, 315));
    connect(m_editButton, &QPushButton::clicked, this, &SubjectManager::EditButtonClicked);

    m_deleteButton = new QPushButton(QStringLiteral("Delete"), this);
    m_deleteButton->setObjectName(QStringLiteral("DelBut"));
    m_deleteButton->setGeometry(TwipsRect(1200, 420, 1035, 315));
    connect(m_deleteButton, &QPushButton::clicked, this, &SubjectManager::DeleteButtonClicked);

    m_visibilityCheck = new QCheckBox(QStringLiteral("Visible"), this);
    m_visibilityCheck->setObjectName(QStringLiteral("VisiCheck"));
    m_visibilityCheck->setGeometry(TwipsRect(2340, 480, 855, 195));
    // Only the user's click stores a value; the monitor's own setting would store the same.
    connect(m_visibilityCheck, &QCheckBox::clicked, this, &SubjectManager::VisibilityCheckClicked);

    // Polling takes the place of any signal from the combo; the show and hide events start and
    // stop it.
    m_comboMonitorTimer = new QTimer(this);
    m_comboMonitorTimer->setObjectName(QStringLiteral("CmbMonitor"));
    m_comboMonitorTimer->setInterval(CmbMonitorInterval);
    connect(m_comboMonitorTimer, &QTimer::timeout, this, &SubjectManager::ComboMonitorTimerTicked);

    CentreOnScreen(*this, ScreenArea::Available);
}

bool SubjectManager::Open() {
    const AppState& state = m_context.State;
    // With no subjects, the user is told if ShowMessage is set, and ManageSubjects does not show
    // the dialog.
    if (state.SubjectList.empty()) {
        if (m_context.ShowMessage)
            m_context.ShowMessage(NoSubjectsText, InfoLevel::Normal);
        return false;
    }
    // Refilled in list order, so combo index i is SubjectList entry i.
    m_subjectCombo->clear();
    for (const SubjectRecord& subject : state.SubjectList)
        m_subjectCombo->addItem(QString::fromStdString(subject.Name));
    m_subjectCombo->setCurrentIndex(0);
    ShowSelection(0);
    return true;
}

void SubjectManager::ComboMonitorTimerTicked() {
    ShowSelection(m_subjectCombo->currentIndex());
}

void SubjectManager::ShowSelection(int index) {
    m_colourPreview->SetColour(SubjectColourAt(m_context.State, index));
    // The box is ticked when the subject is not hidden.
    m_visibilityCheck->setChecked(!SubjectHiddenAt(m_context.State, index));
}

void SubjectManager::VisibilityCheckClicked(bool checked) {
    // Ticked means visible, so hidden is the opposite. A refusal, as when the index no longer
    // names a subject, is reported as SubjectIndexError.
    if (!SetSubjectHidden(m_context.State, m_subjectCombo->currentIndex(), !checked) &&
        m_context.ShowMessage) {
        m_context.ShowMessage(VisibilityErrorText(SubjectIndexError), InfoLevel::Normal);
    }
}

void SubjectManager::EditButtonClicked() {
    const int index = m_subjectCombo->currentIndex();
    if (!IsSubjectIndex(m_context.State, index))
        return;
    EditSubject(m_context, index, this);
    // Checked again because the list may change while the editor is open; only a still-valid index
    // gets its combo text updated.
    if (IsSubjectIndex(m_context.State, index)) {
        m_subjectCombo->setItemText(
            index, QString::fromStdString(GetSubject(m_context.State, index).Name));
    }
    ShowSelection(index);
}

void SubjectManager::DeleteButtonClicked() {
    // The manager hides itself before the subjects are saved.
    DeleteSubject(m_context, m_subjectCombo->currentIndex(), true, [this] { hide(); });
}

void SubjectManager::reject() {
    // Escape hides the window and refreshes the display instead of running QDialog's default
    // reject.
    CloseAndRefresh();
}

// The program keeps the manager for its whole run: its monitor runs only while it is shown,
// so that the hidden manager does not wake the program three times a second.
void SubjectManager::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Started after the base handler and stopped before it, so the timer ticks only while the
    // window is shown.
    m_comboMonitorTimer->start();
}

void SubjectManager::hideEvent(QHideEvent* event) {
    m_comboMonitorTimer->stop();
    QDialog::hideEvent(event);
}

void SubjectManager::closeEvent(QCloseEvent* event) {
    // Ignored so the close event leaves the dialog to CloseAndRefresh, which only hides it.
    event->ignore();
    CloseAndRefresh();
}

void SubjectManager::CloseAndRefresh() {
    hide();
    // Lets the hide take effect before the display is refreshed.
    QCoreApplication::processEvents();
    // Visibility and colour changes show only now.
    if (m_context.RefreshDisplay)
        m_context.RefreshDisplay();
}

void ManageSubjects(SubjectManager& manager) {
    // exec runs only when Open found subjects.
    if (manager.Open())
        manager.exec();
}

} // namespace vm
