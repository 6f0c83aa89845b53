/*
 * Builds the General page's five groups, fills them from OptionsFields and puts them back into
 * fields on OK. Most controls only hold values until Read, but some act at once. The pre-release
 * box writes into Update(), the address box writes there when it loses the focus, and the
 * association button calls the context straight away. A 250 ms timer, started once the dialog is
 * shown and stopped by BeginClosing, keeps the chosen drive letter current and relists the drives
 * when the table changes. Fill clears m_closing and BeginClosing sets it, so focus-out tidying
 * runs only between them.
 */
#include "dialogs/options_general_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>
#include <initializer_list>

#include "core/text/ascii_text.h"
#include "dialogs/options_context.h"
#include "platform/twip_form.h"

namespace vm {

namespace {

// A drive's name and folder come from the system and can be of any length: shortened in
// the middle to fit, the whole text in the tooltip.
QString Fitted(const QWidget& widget, const QString& text, int room) {
    // The room is measured in pixels of the widget's own font; a text that fits comes back whole.
    return QFontMetrics(widget.font()).elidedText(text, Qt::ElideMiddle, room);
}

int DriveListRoom(QComboBox& list) {
    // Measures only the combo's edit field as the style lays it out, so the arrow's width is not
    // counted as room.
    QStyleOptionComboBox option;
    option.initFrom(&list);
    return list.style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list)
        .width();
}

} // namespace

OptionsGeneralPage::OptionsGeneralPage(OptionsContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    BuildBackupGroup();
    BuildAssociationGroup();
    BuildStartupGroup();
    BuildUpdatesGroup();
    BuildProxyGroup();
    // Both boxes are watched for losing the focus, when BoxFocusLost tidies their text.
    for (QLineEdit* box : {m_updateDaysEdit, m_updateAddressEdit})
        box->installEventFilter(this);

    // Created stopped; StartWatchingDrives starts it.
    m_driveTimer = new QTimer(this);
    m_driveTimer->setObjectName(QStringLiteral("DriveLetter"));
    m_driveTimer->setInterval(DriveTimerInterval);
    connect(m_driveTimer, &QTimer::timeout, this, &OptionsGeneralPage::DriveTimerTicked);
}

void OptionsGeneralPage::BuildBackupGroup() {
    QGroupBox* group =
        TwipForm(*this).Group({}, QStringLiteral("Backup/Data Transfer"), {0, 0, 4695, 1935});
    const TwipForm form(*group);
    m_currentDriveLabel = form.Label("CurrDrivelbl", {}, {120, 270, 4455, 225});
    form.Label({}, QStringLiteral("Use Drive:"), {120, 600, 900, 225});
    m_driveCombo = form.Combo("Drives", {}, {1050, 540, 3525, 330});
    // activated comes only from the user, and also for the entry already chosen. setCurrentIndex
    // in ListDrives does not emit it, so refilling the list never counts as a pick.
    connect(m_driveCombo, &QComboBox::activated, this, [this] { m_drivePicked = true; });
    const std::array<QString, 3> syncTexts = {QStringLiteral("Never update data"),
                                              QStringLiteral("Update data on start and exit"),
                                              QStringLiteral("Update data  every 90 seconds")};
    auto* syncGroup = new QButtonGroup(this);
    // Button i has id i and sets SyncMode i, so the three buttons stand for SyncMode's values 0 to
    // 2, and Fill picks a button by the same number. They sit at 960, 1245 and 1530.
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_syncOptions[k] = form.Option(QStringLiteral("Option1") + QString::number(i), syncTexts[k],
                                       {120, 960 + 285 * i, 4455, 255});
        syncGroup->addButton(m_syncOptions[k], i);
        connect(m_syncOptions[k], &QRadioButton::clicked, this,
                [this, i] { m_syncMode = static_cast<SyncMode>(i); });
    }
}

void OptionsGeneralPage::BuildAssociationGroup() {
    QGroupBox* group =
        TwipForm(*this).Group({}, QStringLiteral("File Association"), {0, 2010, 4695, 1290});
    const TwipForm form(*group);
    // Wrapped but centred in their height, as the toolkit lays out a one-line label.
    form.Label({},
               QStringLiteral("Vellumark can associate itself with subject transfer "
                              "files, making importing vmst files more convenient."),
               {120, 255, 3135, 690})
        ->setWordWrap(true);
    m_associateButton =
        form.PlainButton("cmdAssociate", QStringLiteral("Associate"), {3375, 360, 1200, 375});
    connect(m_associateButton, &QPushButton::clicked, this,
            &OptionsGeneralPage::AssociateButtonClicked);
    form.Label({}, QStringLiteral("Vellumark must be on a non-removable drive to do this."),
               {120, 975, 4455, 225})
        ->setWordWrap(true);
}

void OptionsGeneralPage::BuildStartupGroup() {
    QGroupBox* group = TwipForm(*this).Group({}, QStringLiteral("Startup"), {0, 3375, 4695, 600});
    m_startupCheck = TwipForm(*group).Check(
        "StartupChk", QStringLiteral("Start Vellumark when you log in to this computer"),
        {120, 270, 4455, 255});
}

void OptionsGeneralPage::BuildUpdatesGroup() {
    QGroupBox* group =
        TwipForm(*this).Group({}, QStringLiteral("Online Updates"), {0, 4050, 4695, 1860});
    const TwipForm form(*group);
    // Three entries, so Fill clamps the stored mode to 0 to 2 and Read returns the index as it is.
    m_updateModeCombo =
        form.Combo("UpdateCmb",
                   {QStringLiteral("Never check"), QStringLiteral("Check after asking"),
                    QStringLiteral("Check automatically")},
                   {120, 255, 2160, 330});
    form.Label({}, QStringLiteral(" every"), {2340, 315, 540, 225});
    m_updateDaysEdit = form.Box("UpdateDaysTxt", {2895, 270, 540, 300});
    form.Label({}, QStringLiteral("days."), {3495, 315, 900, 225});
    form.Label({}, QStringLiteral("URL:"), {120, 735, 450, 225});
    m_updateAddressEdit = form.Box("URLTxt", {600, 690, 3975, 300});
    m_preReleaseCheck = form.Check("PreReleaseChk", QStringLiteral("Include pre-release versions"),
                                   {120, 1080, 4455, 255});
    // Acts at the click, writing straight into the update settings; m_mustSaveUpdate goes out to
    // the fields in Read.
    connect(m_preReleaseCheck, &QCheckBox::clicked, this, [this](bool ticked) {
        Update().IncludePreRelease = ticked ? 1 : 0;
        m_mustSaveUpdate = true;
    });
    m_checkNowButton =
        form.PlainButton("UpdateNowBut", QStringLiteral("Check Now"), {120, 1395, 1500, 360});
    m_viewVersionsButton =
        form.PlainButton("cmdViewNow", QStringLiteral("View Versions"), {1740, 1395, 1500, 360});
    // Each button tests its callback, and Fill also disables a button whose callback is missing.
    connect(m_checkNowButton, &QPushButton::clicked, this, [this] {
        if (m_context.CheckNow)
            m_context.CheckNow();
    });
    connect(m_viewVersionsButton, &QPushButton::clicked, this, [this] {
        if (m_context.ViewVersions)
            m_context.ViewVersions();
    });
}

void OptionsGeneralPage::BuildProxyGroup() {
    QGroupBox* group =
        TwipForm(*this).Group({}, QStringLiteral("HTTP Proxy"), {0, 5985, 4695, 1500});
    const TwipForm form(*group);
    m_newDownloadSystemCheck = form.Check(
        "chkUseNewSystem", QStringLiteral("Use new download system"), {120, 255, 4455, 255});
    // Unticking the new download system disables the proxy box, address and port; their values are
    // kept and still read.
    connect(m_newDownloadSystemCheck, &QCheckBox::clicked, this,
            &OptionsGeneralPage::EnableProxyControls);
    form.Label({}, QStringLiteral("Disable if downloads mysteriously fail"), {360, 510, 4215, 225});
    m_useProxyCheck =
        form.Check("chkUseProxy", QStringLiteral("Use the following proxy server for downloads:"),
                   {120, 780, 4455, 255});
    form.Label({}, QStringLiteral("Address:"), {120, 1125, 720, 225});
    m_proxyEdit = form.Box("txtProxy", {840, 1080, 2400, 300});
    // Typing an address ticks the proxy box and clearing it unticks it, so the box follows the
    // text after each edit.
    connect(m_proxyEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_useProxyCheck->setChecked(!text.isEmpty()); });
    form.Label({}, QStringLiteral("Port:"), {3315, 1125, 435, 225});
    m_proxyPortEdit = form.Box("txtProxyPort", {3750, 1080, 825, 300});
}

// Returns a reference, so callers write into the settings the update check keeps, or into
// m_ownUpdate while no getter is connected.
UpdateSettings& OptionsGeneralPage::Update() {
    return m_context.UpdateSettingsOf ? m_context.UpdateSettingsOf() : m_ownUpdate;
}

void OptionsGeneralPage::Fill(const OptionsFields& fields, char backupDrive) {
    // Cleared so that focus leaving the boxes is tidied again while the dialog is open;
    // m_mustSaveUpdate starts clear for each opening.
    m_closing = false;
    m_mustSaveUpdate = false;
    m_syncMode = fields.SyncMode;
    // fields.SyncMode must be 0 to 2 to pick one of the three buttons.
    m_syncOptions[static_cast<std::size_t>(fields.SyncMode)]->setChecked(true);
    // The list is built first; the chosen and the current drive both start as the settings' drive.
    ListDrives(backupDrive);
    m_chosenDrive = backupDrive;
    m_currentDrive = backupDrive;
    m_drivePicked = false;
    ShowCurrentDrive();
    m_startupCheck->setChecked(fields.StartAtLogIn);
    // The box can be changed only when the entry can be both created and removed.
    m_startupCheck->setEnabled(static_cast<bool>(m_context.CreateStartupEntry) &&
                               static_cast<bool>(m_context.RemoveStartupEntry));
    m_updateModeCombo->setCurrentIndex(std::clamp(fields.UpdateMode, 0, 2));
    m_updateDaysEdit->setText(QString::fromStdString(fields.UpdateDays));
    m_updateAddressEdit->setText(QString::fromStdString(fields.UpdateURL));
    m_filledAddress = fields.UpdateURL;
    m_preReleaseCheck->setChecked(fields.IncludePreRelease);
    m_checkNowButton->setEnabled(static_cast<bool>(m_context.CheckNow));
    m_viewVersionsButton->setEnabled(static_cast<bool>(m_context.ViewVersions));
    // The address first: its change ticks the proxy box, which then takes the setting.
    m_proxyEdit->setText(QString::fromStdString(fields.ProxyHost));
    m_proxyPortEdit->setText(QString::fromStdString(fields.ProxyPort));
    m_useProxyCheck->setChecked(fields.UseProxy);
    m_newDownloadSystemCheck->setChecked(fields.UseNewDownloadSystem);
    EnableProxyControls(fields.UseNewDownloadSystem);
    // Association is offered only with both callbacks and only while the program is on a fixed
    // drive.
    m_associateButton->setEnabled(m_context.AssociateFiles && m_context.DisassociateFiles &&
                                  m_context.ProgramOnFixedDrive && m_context.ProgramOnFixedDrive());
    CaptionAssociateButton();
}

void OptionsGeneralPage::Read(OptionsFields& fields) const {
    fields.SyncMode = m_syncMode;
    // The chosen letter rather than the list's current entry. It is as fresh as the last
    // DriveTimerTicked, which ApplyOptions calls just before reading.
    fields.BackupDrive = m_chosenDrive;
    fields.StartAtLogIn = m_startupCheck->isChecked();
    fields.UpdateMode = m_updateModeCombo->currentIndex();
    fields.UpdateDays = m_updateDaysEdit->text().toStdString();
    fields.UpdateURL = m_updateAddressEdit->text().toStdString();
    fields.IncludePreRelease = m_preReleaseCheck->isChecked();
    fields.MustSaveUpdate = m_mustSaveUpdate;
    fields.UseNewDownloadSystem = m_newDownloadSystemCheck->isChecked();
    fields.UseProxy = m_useProxyCheck->isChecked();
    fields.ProxyHost = m_proxyEdit->text().toStdString();
    fields.ProxyPort = m_proxyPortEdit->text().toStdString();
}

void OptionsGeneralPage::StartWatchingDrives() {
    m_driveTimer->start();
}

void OptionsGeneralPage::BeginClosing(bool cancelled) {
    // The timer stops first, and m_closing is set before the dialog hides, so the focus taken by
    // hiding changes nothing. A cancel puts back the address filled in, undoing what BoxFocusLost
    // stored.
    m_driveTimer->stop();
    m_closing = true;
    if (cancelled)
        Update().UpdateURL = m_filledAddress;
}

void OptionsGeneralPage::ListDrives(char preferred) {
    m_driveCombo->clear();
    int chosen = -1;
    for (const DriveEntry& entry : BackupDriveEntries(m_context.Drives, m_context.Probe)) {
        // Letters are compared in upper case, so a preferred 'e' chooses an entry lettered 'E'.
        // With no match the index stays -1 and nothing is chosen.
        if (preferred != '\0' && entry.Letter == AsciiUpper(preferred))
            chosen = m_driveCombo->count();
        // The letter is the program's own name for the drive; the user reads the entry.
        m_driveCombo->addItem(
            Fitted(*m_driveCombo, QString::fromStdString(entry.Text), DriveListRoom(*m_driveCombo)),
            QChar::fromLatin1(entry.Letter));
        // The tooltip keeps the full text that the item may have lost to shortening.
        m_driveCombo->setItemData(m_driveCombo->count() - 1, QString::fromStdString(entry.Text),
                                  Qt::ToolTipRole);
    }
    m_driveCombo->setCurrentIndex(chosen);
    // Snapshots that DriveTimerTicked compares with the table to notice a change.
    m_listedDrives = m_context.Drives.Drives();
    m_listedVolumes = m_context.Drives.Remembered();
}

void OptionsGeneralPage::ShowCurrentDrive() {
    // Names m_currentDrive, the drive the page was filled with, not the list's choice.
    const QString text =
        QString::fromStdString(CurrentBackupDriveText(m_context.Drives, m_currentDrive));
    m_currentDriveLabel->setText(
        Fitted(*m_currentDriveLabel, text, m_currentDriveLabel->contentsRect().width()));
    m_currentDriveLabel->setToolTip(text);
}

void OptionsGeneralPage::EnableProxyControls(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_useProxyCheck, m_proxyEdit, m_proxyPortEdit})
        control->setEnabled(enabled);
}

void OptionsGeneralPage::DriveTimerTicked() {
    const QVariant letter = m_driveCombo->currentData();
    // With no entry chosen, the item data is invalid and the letter falls back to the drive the
    // page was filled with.
    m_chosenDrive = letter.isValid() ? letter.toChar().toLatin1() : m_currentDrive;
    // Comparing the table costs nothing; asking every drive for its room would, every tick.
    if (m_context.Drives.Drives() != m_listedDrives ||
        m_context.Drives.Remembered() != m_listedVolumes) {
        // Relisting with the chosen letter keeps that drive selected if it is still listed.
        ListDrives(m_chosenDrive);
        ShowCurrentDrive();
    }
}

void OptionsGeneralPage::CaptionAssociateButton() {
    // Without FilesAssociated, the button reads Associate.
    const bool present = m_context.FilesAssociated && m_context.FilesAssociated();
    m_associateButton->setText(present ? QStringLiteral("Disassociate")
                                       : QStringLiteral("Associate"));
}

void OptionsGeneralPage::AssociateButtonClicked() {
    // The caption decides which callback runs. Afterwards the caption is set again from the actual
    // state, so an association that did not take leaves Associate showing.
    if (m_associateButton->text() == QStringLiteral("Associate")) {
        if (m_context.AssociateFiles)
            m_context.AssociateFiles();
    } else if (m_context.DisassociateFiles) {
        m_context.DisassociateFiles();
    }
    CaptionAssociateButton();
}

bool OptionsGeneralPage::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box != nullptr && event->type() == QEvent::FocusOut)
        BoxFocusLost(box);
    // The focus-out is passed on, not consumed, so the box still handles it.
    return QWidget::eventFilter(watched, event);
}

void OptionsGeneralPage::BoxFocusLost(QLineEdit* box) {
    // Hiding the dialog takes the focus from its box too; Cancel has restored the address.
    if (m_closing)
        return;
    const std::string text = box->text().toStdString();
    if (box == m_updateDaysEdit) {
        // The days text is only rewritten by UpdateDaysText. The address also goes into the update
        // settings at once, which BeginClosing undoes on a cancel.
        box->setText(QString::fromStdString(UpdateDaysText(text)));
    } else if (box == m_updateAddressEdit) {
        const std::string url = UpdateURLText(text);
        box->setText(QString::fromStdString(url));
        Update().UpdateURL = url;
    }
}

} // namespace vm
