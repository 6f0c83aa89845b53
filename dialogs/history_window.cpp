/*
 * Shows the history of delivered projects in a non-modal window, from which one entry can be
 * restored or the whole history deleted. Display reads the history through the editing context's
 * state, sorts it into m_entries and fills the list with one line per record in that order, so
 * list row i stands for m_entries[i]. Restore and delete change the store and then call Display
 * again, which rereads the file and rebuilds both. File errors go to the showError function given
 * at construction.
 */
#include "dialogs/history_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/list/list_texts.h"
#include "core/store/history.h"
#include "dialogs/editing_context.h"
#include "platform/locale_texts.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/twip_form.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

constexpr int HistoryWidth = 6975;
constexpr int HistoryHeight = 3885;

} // namespace

HistoryWindow::HistoryWindow(EditingContext& context,
                             std::function<void(const FileError&)> showError, QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)), m_context(context),
      m_showError(std::move(showError)) {
    SetUpModalDialog(*this, QStringLiteral("HistoryF"), QStringLiteral("History"), HistoryWidth,
                     HistoryHeight);
    // This comes after the shared setup, so whatever modality that setup gives is overridden and
    // the main window stays usable.
    setModal(false);

    m_projectList = new QListWidget(this);
    m_projectList->setObjectName(QStringLiteral("ProjList"));
    m_projectList->setGeometry(TwipsRect(60, 60, 6915, 3375));
    m_projectList->setUniformItemSizes(true); // a long history lists quickly
    const TwipForm form(*this);
    m_restoreButton =
        form.Button("RestoreBut", QStringLiteral("Restore Selected"), {2640, 3480, 1575, 375});
    m_deleteHistoryButton =
        form.Button("DelHist", QStringLiteral("Delete History"), {4320, 3480, 1275, 375});
    m_doneButton = form.Button("Command1", QStringLiteral("Done"), {5700, 3480, 1275, 375});
    // As the default button, Done is pressed by Enter and only hides the window.
    m_doneButton->setDefault(true);
    m_noSubjectLabel =
        form.Label("NoSubject", QStringLiteral("No Project is selected"), {60, 3600, 2355, 195});
    // The hint starts hidden; a restore with no selection shows it and the next click in the list
    // hides it.
    m_noSubjectLabel->hide();

    connect(m_restoreButton, &QPushButton::clicked, this, &HistoryWindow::RestoreButtonClicked);
    connect(m_deleteHistoryButton, &QPushButton::clicked, this,
            &HistoryWindow::DeleteHistoryButtonClicked);
    connect(m_doneButton, &QPushButton::clicked, this, &HistoryWindow::DoneButtonClicked);
    connect(m_projectList, &QListWidget::itemClicked, this, &HistoryWindow::ProjectListClicked);

    CentreOnScreen(*this, ScreenArea::Available);
}

bool HistoryWindow::Display() {
    HistoryRead read = ReadHistory(m_context.State);
    // On a read failure m_entries and the list keep what the previous Display left.
    if (read.Error) {
        m_showError(*read.Error);
        return false;
    }
    m_entries = std::move(read.Entries);
    SortHistory(m_entries);
    FillList();
    show();
    // raise and activateWindow bring a window that is already open to the front, which show alone
    // does not.
    raise();
    activateWindow();
    return true;
}

void HistoryWindow::FillList() {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_entries.size()));
    for (const ProjectRecord& entry : m_entries)
        lines.push_back(QString::fromStdString(
            HistoryLineText(entry, ShortDateText(entry.DueDate, m_locale).toStdString())));
    // The lines are built first and added in one call, after the old ones are cleared.
    m_projectList->clear();
    m_projectList->addItems(lines);
}

void HistoryWindow::RestoreButtonClicked() {
    const int row = m_projectList->currentRow();
    // A row counts only if its item is selected, since currentRow can stay set after the selection
    // is cleared; the size test keeps the index inside m_entries.
    if (row < 0 || !m_projectList->currentItem()->isSelected() ||
        static_cast<std::size_t>(row) >= m_entries.size()) {
        m_noSubjectLabel->show();
        return;
    }
    const RestoreResult result =
        RestoreFromHistory(m_context.State, m_entries[static_cast<std::size_t>(row)]);
    // A failed restore reports its error, if any, and leaves the list as it was.
    if (result.Outcome == RestoreOutcome::NotRestored) {
        if (result.Error)
            m_showError(*result.Error);
        return;
    }
    // StillInHistory without an error goes on quietly, like a full restore.
    if (result.Outcome == RestoreOutcome::StillInHistory && result.Error) {
        // The project is in the list; the user must know it is also still in the history.
        m_context.Prompts.ShowMessage(
            QStringLiteral("The project is back in the project list, but it could not be "
                           "taken out of the history, so it is listed in both. ") +
                QString::fromStdString(ErrorDetails(*result.Error)),
            QStringLiteral("Error"), MessageIcon::Exclamation);
    }
    // The store is read again, so that the project joins the list display.
    if (m_context.ReloadStore)
        m_context.ReloadStore();
    // Rereading the history removes the restored entry from the list, or keeps it when it could
    // not be taken out.
    Display();
}

void HistoryWindow::DeleteHistoryButtonClicked() {
    if (!m_context.Prompts.AskYesNo(
            QStringLiteral("Are you sure you want to delete your entire history file?"),
            QStringLiteral("Are You Sure?"), MessageIcon::Question))
        return;
    // A failed delete is reported, yet the list is still reread, so it shows what the file now
    // holds.
    if (const auto error = DeleteHistory(m_context.State))
        m_showError(*error);
    Display();
}

void HistoryWindow::DoneButtonClicked() {
    // The window is hidden, not deleted, so the next Display reuses it.
    hide();
}

void HistoryWindow::ProjectListClicked() {
    m_noSubjectLabel->hide();
}

} // namespace vm
