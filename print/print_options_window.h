#pragma once

#include "core/store/settings.h"
#include "print/printouts.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vm {

class PrintCategoryTile;

// The print options window: the kind of printout, its options, the printer and the
// calendar's page estimate. It is made afresh for each opening and closes by its buttons.
class PrintOptionsWindow final : public QDialog {
    Q_OBJECT
public:
    // printers: the device names in the system's order. print runs the chosen printout.
    PrintOptionsWindow(AppState& state, std::vector<QString> printers,
                       std::function<void(const PrintRequest&)> print, QWidget* owner = nullptr);

    // Selects "Simple List" and shows the window (not modally).
    void Display(int printMode);
    void SelectCategory(int index);
    int SelectedCategory() const { return m_selected; }
    void UpdatePageEstimate();

    // The request that Print would make now.
    PrintRequest CurrentRequest() const;

private:
    void BuildListPanel();
    void BuildCalendarPanel();
    void LoadPrinters();
    void PrintButtonClicked();
    MonthsPerPageChoice ChosenMonthsPerPage() const;

    AppState& m_state;
    std::vector<QString> m_printers;
    std::function<void(const PrintRequest&)> m_print;
    int m_selected = 0;

    std::array<PrintCategoryTile*, 2> m_tiles{};
    std::array<QFrame*, 2> m_panels{};
    QLabel* m_infoLabel = nullptr;
    QComboBox* m_printerCombo = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QCheckBox* m_relevanceCheck = nullptr;
    QCheckBox* m_notesCheck = nullptr;
    QCheckBox* m_weightCheck = nullptr;
    QCheckBox* m_colourCheck = nullptr;
    QGroupBox* m_darknessGroup = nullptr;
    std::array<QRadioButton*, 3> m_colourOptions{};
    QComboBox* m_monthsPerPageCombo = nullptr;
    QCheckBox* m_includeEmptiesCheck = nullptr;
    QLabel* m_pagesLabel = nullptr;
};

} // namespace vm
