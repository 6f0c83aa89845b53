#pragma once

#include <QWidget>
#include <array>

#include "dialogs/options_rules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vm {

struct OptionsContext;
class FilledShape;

// The options' View page: how the projects flash, hide and show their time, the information
// window, the view bar and the view the program opens in. The flash and view bar boxes and
// the colours take effect at the click; the rest waits for OK.
class OptionsViewPage final : public QWidget {
public:
    OptionsViewPage(OptionsContext& context, QWidget* parent);

    void Fill(const OptionsFields& fields);
    // Puts the page's controls into the View part of fields.
    void Read(OptionsFields& fields) const;
    // The dialog is closing: the focus its boxes lose now is no edit.
    void BeginClosing() { m_closing = true; }
    // Whether a change seen here must redraw the bars; the dialog asks once it closes.
    bool TouchedTheBars() const { return m_barsTouched; }
    void ForgetBarTouches() { m_barsTouched = false; }

    // AlertCol and CompCol in the two flash colours of the settings.
    void ShowColours();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildProjectsGroup();
    void BuildWindowsGroup();
    void BuildDefaultViewGroup();
    void FlashProjectsCheckClicked(bool ticked);
    void InfoWindowCheckClicked(bool ticked);
    void ViewBarCheckClicked(bool ticked);
    // The "Change" buttons: the colour maker for the alert or the complete colour.
    void ChangeAlertButtonClicked();
    void ChangeCompleteButtonClicked();
    void EnableFlashControls(bool enabled);
    void EnableInfoWindowChecks(bool enabled);
    void ChangeColour(bool alert);
    void BoxFocusLost(QLineEdit* box);

    OptionsContext& m_context;

    QCheckBox* m_flashProjectsCheck = nullptr;
    QLineEdit* m_dueDaysEdit = nullptr;
    QLineEdit* m_flashBaseEdit = nullptr;
    QLineEdit* m_flashDaysEdit = nullptr;
    FilledShape* m_alertColourPanel = nullptr;
    FilledShape* m_completeColourPanel = nullptr;
    QPushButton* m_changeAlertButton = nullptr;
    QPushButton* m_changeCompleteButton = nullptr;
    QCheckBox* m_slideProjectsCheck = nullptr;
    QLineEdit* m_slideWaitEdit = nullptr;
    std::array<QRadioButton*, 3> m_timeFormatOptions{};
    QLineEdit* m_weeksEdit = nullptr;
    QCheckBox* m_infoWindowCheck = nullptr;
    QCheckBox* m_onlyImportantCheck = nullptr;
    QCheckBox* m_infoOnTopCheck = nullptr;
    QCheckBox* m_animateInfoCheck = nullptr;
    QCheckBox* m_viewBarCheck = nullptr;
    QComboBox* m_defaultViewCombo = nullptr;

    bool m_infoWindowOn = true; // the information window box as last clicked or filled
    bool m_barsTouched = false;
    bool m_closing = false;
};

} // namespace vm
