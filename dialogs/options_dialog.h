#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "core/desktop/drive_table.h"
#include "dialogs/options_rules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vm {

struct OptionsContext;
class OptionsCategoryTile;
class FilledShape;

// "Options": the View and General pages of every preference. The program keeps one and shows
// it without waiting; OK stores everything and writes the settings files, Cancel stores
// nothing but keeps what a click changed at once.
class OptionsDialog final : public QDialog {
    Q_OBJECT
public:
    enum Page { ViewPage = 0, GeneralPage = 1 };
    static constexpr int DriveLetterInterval = 250; // ms

    explicit OptionsDialog(OptionsContext& context, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // The menu's " Options...": fills the dialog from the settings and shows it on the page
    // shown last (an open dialog is only raised).
    void ShowOptions();
    // Fills every control from the settings.
    void Fill();

    void ShowPage(int page);
    int ShownPage() const { return m_page; }

    // The backup drive list, with PrefDrive's entry chosen.
    void PopulateDrives(char prefDrive);
    // Paints AlertCol and CompCol with the two flash colours.
    void SetColours();
    // CurrDrivelbl: the backup drive the dialog was filled with.
    void ShowCurrentDrive();
    void SetProxyControlsEnabled(bool enabled);
    // DriveLetter's tick: follows the chosen backup drive, and lists the drives anew when a
    // stick was plugged in or pulled out.
    void DriveLetterTick();
    char ChosenDriveLetter() const { return m_driveLet; }

    // The "Change" buttons: the colour maker for the alert or the complete colour.
    void ChangeAlert();
    void ChangeComp();
    // The controls as plain values.
    OptionsFields ReadFields() const;
    // OK.
    void ApplyOptions();

    void reject() override; // Escape closes like Cancel

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildViewPage(QWidget* page);
    void BuildGeneralPage(QWidget* page);
    void FocusLost(QLineEdit* box);
    void InfoWindowClicked(bool ticked);
    void FlashProjectsClicked(bool ticked);
    void ViewBarClicked(bool ticked);
    void CaptionAssociate();
    void AssociateClicked();
    void ChangeColour(bool alert);
    UpdateSettings& Update();
    void ReportError(const FileError& error);

    OptionsContext& m_context;
    UpdateSettings m_ownUpdate; // while no update check is connected

    std::array<OptionsCategoryTile*, 2> m_tiles{};
    std::array<QWidget*, 2> m_pages{};
    QPushButton* m_okBut = nullptr;
    QPushButton* m_cancelBut = nullptr;

    // View page
    QCheckBox* m_flashProjects = nullptr;
    QLineEdit* m_dueDays = nullptr;
    QLineEdit* m_flashBase = nullptr;
    QLineEdit* m_flashDays = nullptr;
    FilledShape* m_alertCol = nullptr;
    FilledShape* m_compCol = nullptr;
    QPushButton* m_changeAlert = nullptr;
    QPushButton* m_changeComp = nullptr;
    QCheckBox* m_slideProjects = nullptr;
    QLineEdit* m_slideWait = nullptr;
    std::array<QRadioButton*, 3> m_dispOpt{};
    QLineEdit* m_weeks = nullptr;
    QCheckBox* m_updateChk = nullptr;
    QCheckBox* m_showOnlyImp = nullptr;
    QCheckBox* m_showModal = nullptr;
    QCheckBox* m_animateInfo = nullptr;
    QCheckBox* m_topBarChk = nullptr;
    QComboBox* m_viewCombo = nullptr;

    // General page
    QLabel* m_currDrive = nullptr;
    QComboBox* m_drives = nullptr;
    std::array<QRadioButton*, 3> m_syncOpt{};
    QButtonGroup* m_syncGroup = nullptr;
    QPushButton* m_associate = nullptr;
    QCheckBox* m_startupChk = nullptr;
    QComboBox* m_updateCmb = nullptr;
    QLineEdit* m_updateDays = nullptr;
    QLineEdit* m_url = nullptr;
    QCheckBox* m_preRelease = nullptr;
    QPushButton* m_updateNow = nullptr;
    QPushButton* m_viewNow = nullptr;
    QCheckBox* m_useNewSystem = nullptr;
    QCheckBox* m_useProxy = nullptr;
    QLineEdit* m_proxy = nullptr;
    QLineEdit* m_proxyPort = nullptr;
    QTimer* m_driveTimer = nullptr;

    // Dialog state
    SyncMode m_valueV = SyncMode::Never; // the chosen synchronisation
    char m_driveLet = 'A';               // the chosen backup drive
    char m_currentDrive = 'A';           // the backup drive when the dialog was filled
    bool m_drivePicked = false; // the user chose an entry of the list, maybe the same again
    std::vector<Drive> m_listedDrives;
    std::vector<RememberedVolume> m_listedVolumes;
    bool m_updateWnd = true; // UpdateChk's state
    std::string m_oldURL;    // the update address when the dialog opened
    bool m_mustSaveUpdate = false;
    bool m_oked = false;
    bool m_closing = false;
    bool m_barsTouched = false;
    int m_page = ViewPage;
    int m_rememberedPage = ViewPage;
};

} // namespace vm
