#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTimer;

namespace vm {

struct EditingContext;
class FilledShape;

// "Manage Subjects": pick a subject and hide, edit or delete it. The application keeps one
// and only hides it; ManageSubjects fills it again each time.
class SubjectManager final : public QDialog {
    Q_OBJECT
public:
    static constexpr int CmbMonitorInterval = 333; // ms

    explicit SubjectManager(EditingContext& context, QWidget* parent = nullptr);

    // Fills the list and selects the first subject; false (after telling the user) when
    // there are no subjects to manage.
    bool Open();

    // CmbMonitor: keeps the preview and the check box in step with the selection.
    void ComboMonitorTimerTicked();

    void VisibilityCheckClicked(bool checked);
    void EditButtonClicked();
    void DeleteButtonClicked();

    // Escape closes like the title bar's close box.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowSelection(int index);
    void CloseAndRefresh();

    EditingContext& m_context;
    QComboBox* m_subjectCombo = nullptr;
    FilledShape* m_colourPreview = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QCheckBox* m_visibilityCheck = nullptr;
    QTimer* m_comboMonitorTimer = nullptr;
};

// The menu bar's "Manage Subjects": fills the manager and shows it modally, or tells the
// user in the information window that there are no subjects yet.
void ManageSubjects(SubjectManager& manager);

} // namespace vm
