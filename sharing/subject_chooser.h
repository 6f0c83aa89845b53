#pragma once

#include "core/store/records.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vm {

struct AppState;

// "Select Subject To Export": the subject to export and the name to export it under.
class SubjectChooser final : public QDialog {
    Q_OBJECT

public:
    explicit SubjectChooser(const std::vector<SubjectRecord>& subjects, QWidget* parent = nullptr);

    // The chosen index into SubjectList; -1 until Select is pressed.
    std::int32_t Choice() const { return m_choice; }
    // The chosen subject's name, or the typed name when "Change name of subject to" is
    // ticked; a single blank when that leaves nothing.
    QString ExportName() const;

private:
    void SubjectComboChanged(int index);
    void NewNameEditChanged(const QString& text);
    void SelectButtonClicked();

    std::vector<SubjectRecord> m_subjects;
    std::int32_t m_choice = -1;
    QComboBox* m_subjectCombo = nullptr;
    QCheckBox* m_changeNameCheck = nullptr;
    QLineEdit* m_newNameEdit = nullptr;
    QPushButton* m_selectButton = nullptr;
};

struct ExportChoice {
    std::int32_t Choice = -1;
    QString ExportName;
};

// Shows SubjectChooser modally.
ExportChoice ChooseExportSubject(const AppState& state, QWidget* owner = nullptr);

} // namespace vm
