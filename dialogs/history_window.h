#pragma once

#include "core/files/file_error.h"
#include "core/store/records.h"

#include <QDialog>
#include <QLocale>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace vm {

struct EditingContext;

// "History": the delivered projects by due date. A selected one can be put back into the
// project list, and the whole history emptied. Every Display reads the file afresh.
class HistoryWindow final : public QDialog {
    Q_OBJECT
public:
    // showError shows a failed file operation in the program's error box.
    HistoryWindow(EditingContext& context, std::function<void(const FileError&)> showError,
                  QWidget* parent = nullptr);

    // Reads Completed.txt, sorts, fills the list and shows the window; on a read failure
    // the error is shown instead and false returned.
    bool Display();

    const std::vector<ProjectRecord>& Entries() const { return m_entries; }
    // The date form of the lines; tests fix it.
    void SetLocale(const QLocale& locale) { m_locale = locale; }

    // The controls' work; tests call it directly.
    void RestoreButtonClicked();
    void DeleteHistoryButtonClicked();
    void DoneButtonClicked();
    void ProjectListClicked();

private:
    void FillList();

    EditingContext& m_context;
    std::function<void(const FileError&)> m_showError;
    QLocale m_locale = QLocale::system();
    std::vector<ProjectRecord> m_entries;
    QListWidget* m_projectList = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QPushButton* m_deleteHistoryButton = nullptr;
    QPushButton* m_doneButton = nullptr;
    QLabel* m_noSubjectLabel = nullptr;
};

} // namespace vm
