#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "core/desktop/drive_table.h"
#include "dialogs/options_rules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vm {

struct OptionsContext;

// The options' General page: the backup drive and its synchronisation, the file
// association, the start-up entry, the update check and the download proxy. The
// association, the update check's buttons and the pre-release box act at the click; the
// rest waits for OK.
class OptionsGeneralPage final : public QWidget {
public:
    static constexpr int DriveTimerInterval = 250; // ms

    OptionsGeneralPage(OptionsContext& context, QWidget* parent);

    // Fills the controls from fields and the backup drive of the settings.
    void Fill(const OptionsFields& fields, char backupDrive);
    // Puts the page's controls into the General part of fields.
    void Read(OptionsFields& fields) const;
    // The drive list follows the drives while the dialog is shown.
    void StartWatchingDrives();
    // The dialog is closing: the focus its boxes lose now is no edit; a cancelled dialog
    // takes back the update address stored when its box was left.
    void BeginClosing(bool cancelled);

    // The update settings the update check keeps, or the page's own while none is connected.
    UpdateSettings& Update();
    // The update address when the page was filled.
    const std::string& FilledAddress() const { return m_filledAddress; }
    // The user chose an entry of the drive list, maybe the same again.
    bool DrivePicked() const { return m_drivePicked; }
    char ChosenDriveLetter() const { return m_chosenDrive; }

    // DriveLetter's tick: follows the chosen backup drive, and lists the drives anew when a
    // stick was plugged in or pulled out.
    void DriveTimerTicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBackupGroup();
    void BuildAssociationGroup();
    void BuildStartupGroup();
    void BuildUpdatesGroup();
    void BuildProxyGroup();
    // The backup drive list, with preferred's entry chosen.
    void ListDrives(char preferred);
    // CurrDrivelbl: the backup drive the page was filled with.
    void ShowCurrentDrive();
    void EnableProxyControls(bool enabled);
    void CaptionAssociateButton();
    void AssociateButtonClicked();
    void BoxFocusLost(QLineEdit* box);

    OptionsContext& m_context;
    UpdateSettings m_ownUpdate; // while no update check is connected

    QLabel* m_currentDriveLabel = nullptr;
    QComboBox* m_driveCombo = nullptr;
    std::array<QRadioButton*, 3> m_syncOptions{};
    QPushButton* m_associateButton = nullptr;
    QCheckBox* m_startupCheck = nullptr;
    QComboBox* m_updateModeCombo = nullptr;
    QLineEdit* m_updateDaysEdit = nullptr;
    QLineEdit* m_updateAddressEdit = nullptr;
    QCheckBox* m_preReleaseCheck = nullptr;
    QPushButton* m_checkNowButton = nullptr;
    QPushButton* m_viewVersionsButton = nullptr;
    QCheckBox* m_newDownloadSystemCheck = nullptr;
    QCheckBox* m_useProxyCheck = nullptr;
    QLineEdit* m_proxyEdit = nullptr;
    QLineEdit* m_proxyPortEdit = nullptr;
    QTimer* m_driveTimer = nullptr;

    SyncMode m_syncMode = SyncMode::Never; // the chosen synchronisation
    char m_chosenDrive = 'A';
    char m_currentDrive = 'A'; // the backup drive when the page was filled
    bool m_drivePicked = false;
    std::vector<Drive> m_listedDrives;
    std::vector<RememberedVolume> m_listedVolumes;
    std::string m_filledAddress;
    bool m_mustSaveUpdate = false;
    bool m_closing = false;
};

} // namespace vm
