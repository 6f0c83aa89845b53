#include "dialogs/options_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <functional>

#include "core/http/proxy_settings.h"
#include "core/list/colour.h"
#include "core/store/backup_store_record.h"
#include "core/store/settings_file.h"
#include "core/text/ascii_text.h"
#include "dialogs/colour_picker.h"
#include "dialogs/options_context.h"
#include "dialogs/subject_widgets.h"
#include "platform/fonts.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

// A category tile on the dialog's left: a picture over a caption; a click anywhere on it
// shows its page.
class OptionsCategoryTile final : public QWidget {
public:
    OptionsCategoryTile(int index, const QString& caption, QStyle::StandardPixmap icon,
                        QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("CatFrame") + QString::number(index));
        setAutoFillBackground(true);
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("CatImg") + QString::number(index));
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
        image->setGeometry(TwipsRect(0, 90, 1605, 540));
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("CatLbl") + QString::number(index));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(TwipsRect(0, 675, 1605, 255));
    }

    std::function<void()> Clicked;

    void SetChosen(bool chosen) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, chosen ? ButtonFaceColour() : ButtonShadowColour());
        setPalette(colours);
        resize(TwipsToPixels(chosen ? 1620 : 1605), height());
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            Clicked)
            Clicked();
    }
};

namespace {

// The view list holds the two views in ViewMode's order, then the last view.
constexpr int LastViewItem = 2;

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

// A drive's name and folder come from the system and can be of any length: shortened in
// the middle to fit, the whole text in the tooltip.
QString Fitted(const QWidget& widget, const QString& text, int room) {
    return QFontMetrics(widget.font()).elidedText(text, Qt::ElideMiddle, room);
}

int DriveListRoom(QComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    return list.style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list)
        .width();
}

QLabel* AddLabel(QWidget* parent, const QString& text, QRect geometry, const QString& name = {}) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QCheckBox* AddCheck(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

QLineEdit* AddBox(QWidget* parent, const QString& name, QRect geometry) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

QGroupBox* AddFrame(QWidget* parent, const QString& title, QRect geometry) {
    auto* frame = new QGroupBox(title, parent);
    frame->setGeometry(geometry);
    return frame;
}

QPushButton* AddButton(QWidget* parent, const QString& name, const QString& text, QRect geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

} // namespace

OptionsDialog::OptionsDialog(OptionsContext& context, QWidget* parent)
    : QDialog(parent != nullptr ? parent : context.Owner, FixedDialogFlags(DialogBox::CloseBox)),
      m_context(context) {
    SetUpModalDialog(*this, QStringLiteral("OptionsF"), QStringLiteral("Options"), 6435, 8070);
    setModal(false);

    auto* strip = new QWidget(this);
    strip->setGeometry(TwipsRect(0, 0, 1680, 8070));
    // In the shadow colour, as the unchosen tile: the chosen one, in the page's colour and a
    // little wider, reads as a tab joined to its page.
    strip->setAutoFillBackground(true);
    QPalette stripColours = strip->palette();
    stripColours.setColor(QPalette::Window, ButtonShadowColour());
    strip->setPalette(stripColours);
    const std::array<QString, 2> captions = {QStringLiteral("View"), QStringLiteral("General")};
    const std::array<QStyle::StandardPixmap, 2> icons = {QStyle::SP_DesktopIcon,
                                                         QStyle::SP_ComputerIcon};
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_tiles[k] = new OptionsCategoryTile(i, captions[k], icons[k], strip);
        m_tiles[k]->setGeometry(TwipsRect(60, 60 + 1020 * i, 1605, 1005));
        m_tiles[k]->Clicked = [this, i] {
            ShowPage(i);
        };

        m_pages[k] = new QWidget(this);
        m_pages[k]->setObjectName(QStringLiteral("Backings") + QString::number(i));
        m_pages[k]->setGeometry(TwipsRect(1680, 60, 4695, 7500));
    }
    BuildViewPage(m_pages[0]);
    BuildGeneralPage(m_pages[1]);

    m_okBut = AddButton(this, QStringLiteral("OKBut"), QStringLiteral("OK"),
                        TwipsRect(3660, 7620, 1275, 375));
    m_okBut->setAutoDefault(true);
    m_okBut->setDefault(true);
    connect(m_okBut, &QPushButton::clicked, this, &OptionsDialog::ApplyOptions);
    m_cancelBut = AddButton(this, QStringLiteral("CancelBut"), QStringLiteral("Cancel"),
                            TwipsRect(5040, 7620, 1275, 375));
    connect(m_cancelBut, &QPushButton::clicked, this, &QWidget::close);

    m_driveTimer = new QTimer(this);
    m_driveTimer->setObjectName(QStringLiteral("DriveLetter"));
    m_driveTimer->setInterval(DriveLetterInterval);
    connect(m_driveTimer, &QTimer::timeout, this, &OptionsDialog::DriveLetterTick);

    for (QLineEdit* box :
         {m_dueDays, m_flashBase, m_flashDays, m_slideWait, m_weeks, m_updateDays, m_url})
        box->installEventFilter(this);

    ShowPage(ViewPage);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::BuildViewPage(QWidget* page) {
    auto* projects = AddFrame(page, QStringLiteral("Projects"), TwipsRect(0, 0, 4695, 4050));
    m_flashProjects = AddCheck(projects, QStringLiteral("FlashProjects"),
                               QStringLiteral("Flash Projects due in less than "),
                               TwipsRect(120, 270, 2940, 255));
    connect(m_flashProjects, &QCheckBox::clicked, this, &OptionsDialog::FlashProjectsClicked);
    m_dueDays = AddBox(projects, QStringLiteral("DueDays"), TwipsRect(3075, 240, 450, 300));
    AddLabel(projects, QStringLiteral("days."), TwipsRect(3585, 285, 900, 225));

    AddLabel(projects, QStringLiteral("Wait for"), TwipsRect(360, 645, 660, 225));
    m_flashBase = AddBox(projects, QStringLiteral("FlashBasetxt"), TwipsRect(1020, 600, 420, 300));
    AddLabel(projects, QStringLiteral("seconds plus"), TwipsRect(1500, 645, 960, 225));
    m_flashDays = AddBox(projects, QStringLiteral("FlashDaystxt"), TwipsRect(2520, 600, 420, 300));
    AddLabel(projects, QStringLiteral("seconds for each day"), TwipsRect(3000, 645, 1620, 225));
    AddLabel(projects, QStringLiteral("before a project is due between flashes."),
             TwipsRect(360, 960, 4215, 225));
    for (QLineEdit* box : {m_flashBase, m_flashDays})
        connect(box, &QLineEdit::textEdited, this, [this] { m_barsTouched = true; });

    AddLabel(projects, QStringLiteral("Alert Colour:"), TwipsRect(360, 1350, 1320, 225));
    m_alertCol = new FilledShape(projects);
    m_alertCol->setObjectName(QStringLiteral("AlertCol"));
    m_alertCol->setGeometry(TwipsRect(1740, 1320, 1200, 285));
    m_changeAlert = AddButton(projects, QStringLiteral("ChangeAlert"), QStringLiteral("Change"),
                              TwipsRect(3060, 1290, 1000, 345));
    connect(m_changeAlert, &QPushButton::clicked, this, &OptionsDialog::ChangeAlert);
    AddLabel(projects, QStringLiteral("Complete Colour:"), TwipsRect(360, 1740, 1320, 225));
    m_compCol = new FilledShape(projects);
    m_compCol->setObjectName(QStringLiteral("CompCol"));
    m_compCol->setGeometry(TwipsRect(1740, 1710, 1200, 285));
    m_changeComp = AddButton(projects, QStringLiteral("ChangeComp"), QStringLiteral("Change"),
                             TwipsRect(3060, 1680, 1000, 345));
    connect(m_changeComp, &QPushButton::clicked, this, &OptionsDialog::ChangeComp);

    m_slideProjects =
        AddCheck(projects, QStringLiteral("chkSlideProjects"),
                 QStringLiteral("Hide projects after"), TwipsRect(120, 2160, 1800, 255));
    m_slideWait =
        AddBox(projects, QStringLiteral("txtSlideProjectsWait"), TwipsRect(1935, 2130, 420, 300));
    AddLabel(projects, QStringLiteral("seconds when in Normal view"),
             TwipsRect(2415, 2175, 2220, 225));
    AddLabel(projects, QStringLiteral("Note: Projects will not hide while the mouse is over them"),
             TwipsRect(360, 2475, 4275, 225));

    const std::array<QString, 3> formats = {
        QStringLiteral("Display time remaining in days"),
        QStringLiteral("Display time remaining in weeks and days"),
        QStringLiteral("Display time remaining in weeks if")};
    auto* formatGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_dispOpt[k] = new QRadioButton(formats[k], projects);
        m_dispOpt[k]->setObjectName(QStringLiteral("DispOpt") + QString::number(i));
        m_dispOpt[k]->setGeometry(TwipsRect(120, 2835 + 285 * i, i == 2 ? 2940 : 4455, 255));
        formatGroup->addButton(m_dispOpt[k], i);
    }
    m_weeks = AddBox(projects, QStringLiteral("WeeksTxt"), TwipsRect(3075, 3375, 450, 300));
    AddLabel(projects, QStringLiteral("or more days remain"), TwipsRect(360, 3705, 4215, 225));

    auto* windows = AddFrame(page, QStringLiteral("Windows"), TwipsRect(0, 4140, 4695, 1800));
    m_updateChk =
        AddCheck(windows, QStringLiteral("UpdateChk"),
                 QStringLiteral("Show the Information Window"), TwipsRect(120, 270, 4455, 255));
    connect(m_updateChk, &QCheckBox::clicked, this, &OptionsDialog::InfoWindowClicked);
    m_showOnlyImp =
        AddCheck(windows, QStringLiteral("ShowOnlyImp"),
                 QStringLiteral("Show only important messages"), TwipsRect(240, 570, 4335, 255));
    m_showModal = AddCheck(windows, QStringLiteral("ShowModal"),
                           QStringLiteral("Show Information Window on top of other applications"),
                           TwipsRect(240, 870, 4335, 255));
    m_animateInfo =
        AddCheck(windows, QStringLiteral("AnimateInfo"),
                 QStringLiteral("Animate the Information Window"), TwipsRect(240, 1170, 4335, 255));
    m_topBarChk = AddCheck(windows, QStringLiteral("TopBarChk"),
                           QStringLiteral("Show the View Bar"), TwipsRect(120, 1470, 4455, 255));
    connect(m_topBarChk, &QCheckBox::clicked, this, &OptionsDialog::ViewBarClicked);

    auto* view = AddFrame(page, QStringLiteral("Default View"), TwipsRect(0, 6030, 4695, 900));
    AddLabel(view, QStringLiteral("When I open Vellumark"), TwipsRect(120, 360, 1800, 225));
    m_viewCombo = new QComboBox(view);
    m_viewCombo->setObjectName(QStringLiteral("ViewCombo"));
    m_viewCombo->setGeometry(TwipsRect(1950, 300, 2625, 330));
    m_viewCombo->addItems({QStringLiteral("use the Normal view."),
                           QStringLiteral("display by due dates."),
                           QStringLiteral("recall the last view mode.")});
}

void OptionsDialog::BuildGeneralPage(QWidget* page) {
    auto* backup =
        AddFrame(page, QStringLiteral("Backup/Data Transfer"), TwipsRect(0, 0, 4695, 1935));
    m_currDrive =
        AddLabel(backup, {}, TwipsRect(120, 270, 4455, 225), QStringLiteral("CurrDrivelbl"));
    AddLabel(backup, QStringLiteral("Use Drive:"), TwipsRect(120, 600, 900, 225));
    m_drives = new QComboBox(backup);
    m_drives->setObjectName(QStringLiteral("Drives"));
    m_drives->setGeometry(TwipsRect(1050, 540, 3525, 330));
    connect(m_drives, &QComboBox::activated, this, [this] { m_drivePicked = true; });
    const std::array<QString, 3> syncTexts = {QStringLiteral("Never update data"),
                                              QStringLiteral("Update data on start and exit"),
                                              QStringLiteral("Update data  every 90 seconds")};
    m_syncGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_syncOpt[k] = new QRadioButton(syncTexts[k], backup);
        m_syncOpt[k]->setObjectName(QStringLiteral("Option1") + QString::number(i));
        m_syncOpt[k]->setGeometry(TwipsRect(120, 960 + 285 * i, 4455, 255));
        m_syncGroup->addButton(m_syncOpt[k], i);
        connect(m_syncOpt[k], &QRadioButton::clicked, this,
                [this, i] { m_valueV = static_cast<SyncMode>(i); });
    }

    auto* association =
        AddFrame(page, QStringLiteral("File Association"), TwipsRect(0, 2010, 4695, 1290));
    auto* explain = AddLabel(association,
                             QStringLiteral("Vellumark can associate itself with subject transfer "
                                            "files, making importing vmst files more convenient."),
                             TwipsRect(120, 255, 3135, 690));
    explain->setWordWrap(true);
    m_associate = AddButton(association, QStringLiteral("cmdAssociate"),
                            QStringLiteral("Associate"), TwipsRect(3375, 360, 1200, 375));
    connect(m_associate, &QPushButton::clicked, this, &OptionsDialog::AssociateClicked);
    auto* fixed = AddLabel(association,
                           QStringLiteral("Vellumark must be on a non-removable drive to do this."),
                           TwipsRect(120, 975, 4455, 225));
    fixed->setWordWrap(true);

    auto* startup = AddFrame(page, QStringLiteral("Startup"), TwipsRect(0, 3375, 4695, 600));
    m_startupChk = AddCheck(startup, QStringLiteral("StartupChk"),
                            QStringLiteral("Start Vellumark when you log in to this computer"),
                            TwipsRect(120, 270, 4455, 255));

    auto* updates =
        AddFrame(page, QStringLiteral("Online Updates"), TwipsRect(0, 4050, 4695, 1860));
    m_updateCmb = new QComboBox(updates);
    m_updateCmb->setObjectName(QStringLiteral("UpdateCmb"));
    m_updateCmb->setGeometry(TwipsRect(120, 255, 2160, 330));
    m_updateCmb->addItems({QStringLiteral("Never check"), QStringLiteral("Check after asking"),
                           QStringLiteral("Check automatically")});
    AddLabel(updates, QStringLiteral(" every"), TwipsRect(2340, 315, 540, 225));
    m_updateDays = AddBox(updates, QStringLiteral("UpdateDaysTxt"), TwipsRect(2895, 270, 540, 300));
    AddLabel(updates, QStringLiteral("days."), TwipsRect(3495, 315, 900, 225));
    AddLabel(updates, QStringLiteral("URL:"), TwipsRect(120, 735, 450, 225));
    m_url = AddBox(updates, QStringLiteral("URLTxt"), TwipsRect(600, 690, 3975, 300));
    m_preRelease =
        AddCheck(updates, QStringLiteral("PreReleaseChk"),
                 QStringLiteral("Include pre-release versions"), TwipsRect(120, 1080, 4455, 255));
    connect(m_preRelease, &QCheckBox::clicked, this, [this](bool ticked) {
        Update().IncludePreRelease = ticked ? 1 : 0;
        m_mustSaveUpdate = true;
    });
    m_updateNow = AddButton(updates, QStringLiteral("UpdateNowBut"), QStringLiteral("Check Now"),
                            TwipsRect(120, 1395, 1500, 360));
    m_viewNow = AddButton(updates, QStringLiteral("cmdViewNow"), QStringLiteral("View Versions"),
                          TwipsRect(1740, 1395, 1500, 360));
    connect(m_updateNow, &QPushButton::clicked, this, [this] {
        if (m_context.CheckNow)
            m_context.CheckNow();
    });
    connect(m_viewNow, &QPushButton::clicked, this, [this] {
        if (m_context.ViewVersions)
            m_context.ViewVersions();
    });

    auto* proxy = AddFrame(page, QStringLiteral("HTTP Proxy"), TwipsRect(0, 5985, 4695, 1500));
    m_useNewSystem =
        AddCheck(proxy, QStringLiteral("chkUseNewSystem"),
                 QStringLiteral("Use new download system"), TwipsRect(120, 255, 4455, 255));
    connect(m_useNewSystem, &QCheckBox::clicked, this, &OptionsDialog::SetProxyControlsEnabled);
    AddLabel(proxy, QStringLiteral("Disable if downloads mysteriously fail"),
             TwipsRect(360, 510, 4215, 225));
    m_useProxy = AddCheck(proxy, QStringLiteral("chkUseProxy"),
                          QStringLiteral("Use the following proxy server for downloads:"),
                          TwipsRect(120, 780, 4455, 255));
    AddLabel(proxy, QStringLiteral("Address:"), TwipsRect(120, 1125, 720, 225));
    m_proxy = AddBox(proxy, QStringLiteral("txtProxy"), TwipsRect(840, 1080, 2400, 300));
    connect(m_proxy, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_useProxy->setChecked(!text.isEmpty()); });
    AddLabel(proxy, QStringLiteral("Port:"), TwipsRect(3315, 1125, 435, 225));
    m_proxyPort = AddBox(proxy, QStringLiteral("txtProxyPort"), TwipsRect(3750, 1080, 825, 300));
}

UpdateSettings& OptionsDialog::Update() {
    return m_context.UpdateSettingsOf ? m_context.UpdateSettingsOf() : m_ownUpdate;
}

void OptionsDialog::ShowOptions() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    Fill();
    CentreOnScreen(*this, ScreenArea::Available);
    // Pending events first, so that a click that opened the dialog is done with.
    QApplication::processEvents();
    show();
    m_driveTimer->start();
}

void OptionsDialog::Fill() {
    const AppState& state = m_context.State;
    const Settings& s = state.Settings;
    const bool startAtLogIn = m_context.StartupEntryExists && m_context.StartupEntryExists();
    const OptionsFields f = FieldsFromSettings(state, Update(), startAtLogIn);
    m_oked = false;
    m_closing = false;
    m_barsTouched = false;
    m_mustSaveUpdate = false;

    // General page
    m_valueV = f.SyncMode;
    m_syncOpt[static_cast<std::size_t>(f.SyncMode)]->setChecked(true);
    PopulateDrives(s.BackupDrive);
    m_driveLet = s.BackupDrive;
    m_currentDrive = s.BackupDrive;
    m_drivePicked = false;
    ShowCurrentDrive();
    m_startupChk->setChecked(f.StartAtLogIn);
    m_startupChk->setEnabled(static_cast<bool>(m_context.CreateStartupEntry) &&
                             static_cast<bool>(m_context.RemoveStartupEntry));
    m_updateCmb->setCurrentIndex(std::clamp(f.UpdateMode, 0, 2));
    m_updateDays->setText(FromUtf8(f.UpdateDays));
    m_url->setText(FromUtf8(f.UpdateURL));
    m_oldURL = f.UpdateURL;
    m_preRelease->setChecked(f.IncludePreRelease);
    m_updateNow->setEnabled(static_cast<bool>(m_context.CheckNow));
    m_viewNow->setEnabled(static_cast<bool>(m_context.ViewVersions));
    // The address first: its change ticks the proxy box, which then takes the setting.
    m_proxy->setText(FromUtf8(f.ProxyHost));
    m_proxyPort->setText(FromUtf8(f.ProxyPort));
    m_useProxy->setChecked(f.UseProxy);
    m_useNewSystem->setChecked(f.UseNewDownloadSystem);
    SetProxyControlsEnabled(f.UseNewDownloadSystem);
    m_associate->setEnabled(m_context.AssociateFiles && m_context.DisassociateFiles &&
                            m_context.ProgramOnFixedDrive && m_context.ProgramOnFixedDrive());
    CaptionAssociate();

    // View page
    m_flashProjects->setChecked(f.FlashProjects);
    m_dueDays->setText(FromUtf8(f.DueDays));
    m_flashBase->setText(FromUtf8(f.FlashBaseSeconds));
    m_flashDays->setText(FromUtf8(f.FlashPerDaySeconds));
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_flashBase, m_flashDays, m_changeAlert, m_changeComp})
        control->setEnabled(f.FlashProjects);
    m_slideProjects->setChecked(f.SlideProjects);
    m_slideWait->setText(FromUtf8(f.SlideWaitSeconds));
    m_dispOpt[static_cast<std::size_t>(f.TimeFormat)]->setChecked(true);
    m_weeks->setText(FromUtf8(f.WeeksThreshold));
    m_updateChk->setChecked(f.InfoWindowOn);
    m_updateWnd = f.InfoWindowOn;
    m_showOnlyImp->setChecked(f.OnlyImportantMessages);
    m_showModal->setChecked(f.InfoOnTop);
    m_animateInfo->setChecked(f.AnimateInfo);
    for (QCheckBox* box : {m_showOnlyImp, m_showModal, m_animateInfo})
        box->setEnabled(f.InfoWindowOn);
    m_topBarChk->setChecked(f.ShowViewBar);
    m_topBarChk->setEnabled(m_context.OpenViewBar && m_context.CloseViewBar);
    m_viewCombo->setCurrentIndex(f.DefaultView ? static_cast<int>(*f.DefaultView) : LastViewItem);
    SetColours();

    ShowPage(m_rememberedPage);
}

void OptionsDialog::ShowPage(int page) {
    m_page = page == GeneralPage ? GeneralPage : ViewPage;
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_tiles[k]->SetChosen(i == m_page);
        m_pages[k]->setVisible(i == m_page);
    }
}

void OptionsDialog::PopulateDrives(char prefDrive) {
    m_drives->clear();
    int chosen = -1;
    for (const DriveEntry& entry : BackupDriveEntries(m_context.Drives, m_context.Probe)) {
        if (prefDrive != '\0' && entry.Letter == AsciiUpper(prefDrive))
            chosen = m_drives->count();
        // The letter is the program's own name for the drive; the user reads the entry.
        m_drives->addItem(Fitted(*m_drives, FromUtf8(entry.Text), DriveListRoom(*m_drives)),
                          QChar::fromLatin1(entry.Letter));
        m_drives->setItemData(m_drives->count() - 1, FromUtf8(entry.Text), Qt::ToolTipRole);
    }
    m_drives->setCurrentIndex(chosen);
    m_listedDrives = m_context.Drives.Drives();
    m_listedVolumes = m_context.Drives.Remembered();
}

void OptionsDialog::ShowCurrentDrive() {
    const QString text = FromUtf8(CurrentBackupDriveText(m_context.Drives, m_currentDrive));
    m_currDrive->setText(Fitted(*m_currDrive, text, m_currDrive->contentsRect().width()));
    m_currDrive->setToolTip(text);
}

void OptionsDialog::SetColours() {
    const Settings& s = m_context.State.Settings;
    m_alertCol->SetColour(Rgb(s.AlertRed, s.AlertGreen, s.AlertBlue));
    m_compCol->SetColour(Rgb(s.CompleteRed, s.CompleteGreen, s.CompleteBlue));
}

void OptionsDialog::SetProxyControlsEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_useProxy, m_proxy, m_proxyPort})
        control->setEnabled(enabled);
}

void OptionsDialog::DriveLetterTick() {
    const QVariant letter = m_drives->currentData();
    m_driveLet = letter.isValid() ? letter.toChar().toLatin1() : m_currentDrive;
    // Comparing the table costs nothing; asking every drive for its room would, every tick.
    if (m_context.Drives.Drives() != m_listedDrives ||
        m_context.Drives.Remembered() != m_listedVolumes) {
        PopulateDrives(m_driveLet);
        ShowCurrentDrive();
    }
}

void OptionsDialog::InfoWindowClicked(bool ticked) {
    m_updateWnd = ticked;
    for (QCheckBox* box : {m_showOnlyImp, m_showModal, m_animateInfo})
        box->setEnabled(ticked);
}

void OptionsDialog::FlashProjectsClicked(bool ticked) {
    m_context.State.Settings.FlashProjects = ticked ? 1 : 0;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_flashBase, m_flashDays, m_changeAlert, m_changeComp})
        control->setEnabled(ticked);
    m_barsTouched = true;
}

void OptionsDialog::ViewBarClicked(bool ticked) {
    m_context.State.Settings.ShowViewBar = ticked ? 1 : 0;
    if (ticked) {
        if (m_context.OpenViewBar)
            m_context.OpenViewBar();
    } else if (m_context.CloseViewBar) {
        m_context.CloseViewBar();
    }
}

void OptionsDialog::CaptionAssociate() {
    const bool present = m_context.FilesAssociated && m_context.FilesAssociated();
    m_associate->setText(present ? QStringLiteral("Disassociate") : QStringLiteral("Associate"));
}

void OptionsDialog::AssociateClicked() {
    if (m_associate->text() == QStringLiteral("Associate")) {
        if (m_context.AssociateFiles)
            m_context.AssociateFiles();
    } else if (m_context.DisassociateFiles) {
        m_context.DisassociateFiles();
    }
    CaptionAssociate();
}

void OptionsDialog::ChangeAlert() {
    ChangeColour(true);
}

void OptionsDialog::ChangeComp() {
    ChangeColour(false);
}

void OptionsDialog::ChangeColour(bool alert) {
    Settings& s = m_context.State.Settings;
    ColourPicker picker(this);
    if (alert)
        picker.Display(s.AlertRed, s.AlertGreen, s.AlertBlue);
    else
        picker.Display(s.CompleteRed, s.CompleteGreen, s.CompleteBlue);
    const ColourParts chosen = picker.Channels();
    const auto byte = [](std::int32_t value) {
        return static_cast<std::uint8_t>(value);
    };
    if (alert) {
        s.AlertRed = byte(chosen.Red);
        s.AlertGreen = byte(chosen.Green);
        s.AlertBlue = byte(chosen.Blue);
    } else {
        s.CompleteRed = byte(chosen.Red);
        s.CompleteGreen = byte(chosen.Green);
        s.CompleteBlue = byte(chosen.Blue);
    }
    SetColours();
    m_barsTouched = true;
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box != nullptr && event->type() == QEvent::FocusIn) {
        if (box == m_weeks)
            m_dispOpt[2]->setChecked(true);
        if (box == m_dueDays || box == m_flashBase || box == m_flashDays || box == m_weeks)
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (box != nullptr && event->type() == QEvent::FocusOut) {
        FocusLost(box);
    }
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::FocusLost(QLineEdit* box) {
    // Hiding the dialog takes the focus from its box too; Cancel has restored the address.
    if (m_closing)
        return;
    const std::string text = ToUtf8(box->text());
    if (box == m_dueDays) {
        box->setText(FromUtf8(DueDaysText(text)));
        m_barsTouched = true;
    } else if (box == m_slideWait) {
        box->setText(FromUtf8(SlideWaitText(text)));
    } else if (box == m_updateDays) {
        box->setText(FromUtf8(UpdateDaysText(text)));
    } else if (box == m_url) {
        const std::string url = UpdateURLText(text);
        box->setText(FromUtf8(url));
        Update().UpdateURL = url;
    }
}

OptionsFields OptionsDialog::ReadFields() const {
    OptionsFields f;
    f.SyncMode = m_valueV;
    f.BackupDrive = m_driveLet;
    f.StartAtLogIn = m_startupChk->isChecked();
    f.UpdateMode = m_updateCmb->currentIndex();
    f.UpdateDays = ToUtf8(m_updateDays->text());
    f.UpdateURL = ToUtf8(m_url->text());
    f.IncludePreRelease = m_preRelease->isChecked();
    f.MustSaveUpdate = m_mustSaveUpdate;
    f.UseNewDownloadSystem = m_useNewSystem->isChecked();
    f.UseProxy = m_useProxy->isChecked();
    f.ProxyHost = ToUtf8(m_proxy->text());
    f.ProxyPort = ToUtf8(m_proxyPort->text());

    f.FlashProjects = m_flashProjects->isChecked();
    f.DueDays = ToUtf8(m_dueDays->text());
    f.FlashBaseSeconds = ToUtf8(m_flashBase->text());
    f.FlashPerDaySeconds = ToUtf8(m_flashDays->text());
    f.SlideProjects = m_slideProjects->isChecked();
    f.SlideWaitSeconds = ToUtf8(m_slideWait->text());
    for (std::size_t i = 0; i < m_dispOpt.size(); ++i)
        if (m_dispOpt[i]->isChecked())
            f.TimeFormat = static_cast<TimeFormat>(i);
    f.WeeksThreshold = ToUtf8(m_weeks->text());
    f.InfoWindowOn = m_updateWnd;
    f.OnlyImportantMessages = m_showOnlyImp->isChecked();
    f.InfoOnTop = m_showModal->isChecked();
    f.AnimateInfo = m_animateInfo->isChecked();
    f.ShowViewBar = m_topBarChk->isChecked();
    const int view = std::max(0, m_viewCombo->currentIndex());
    if (view != LastViewItem)
        f.DefaultView = static_cast<ViewMode>(view);
    return f;
}

void OptionsDialog::ReportError(const FileError& error) {
    if (m_context.ShowErrorMessage)
        m_context.ShowErrorMessage(error);
    else
        m_context.Prompts.ShowMessage(FromUtf8(ErrorDetails(error)), QStringLiteral("Error"),
                                      MessageIcon::Stop);
}

void OptionsDialog::ApplyOptions() {
    AppState& state = m_context.State;
    m_oked = true;
    DriveLetterTick();
    const OptionsFields fields = ReadFields();

    if (ApplyUpdateFields(fields, m_oldURL, Update())) {
        if (m_context.SaveUpdateSettings) {
            m_context.SaveUpdateSettings();
        } else if (const auto error = SaveUpdateSettings(state.DataFolder, Update())) {
            ReportError(*error);
        }
    }

    const Settings before = state.Settings;
    ApplySettingsFields(fields, state);
    // The time texts and the flashing are drawn by the bars: a new format, threshold or
    // flash setting shows at once rather than at the next rebuild.
    if (ChangesTheBars(before, state.Settings))
        m_barsTouched = true;

    const bool entryExists = m_context.StartupEntryExists && m_context.StartupEntryExists();
    if (fields.StartAtLogIn && !entryExists && m_context.CreateStartupEntry)
        m_context.CreateStartupEntry();
    else if (!fields.StartAtLogIn && entryExists && m_context.RemoveStartupEntry)
        m_context.RemoveStartupEntry();

    if (state.Settings.SlideProjects == 1) {
        if (m_context.StartListWait)
            m_context.StartListWait();
    } else if (m_context.ReturnList) {
        m_context.ReturnList();
    }

    ApplyProxyFields(fields, state.Proxy);
    if (const auto error = SaveProxySettings(state.DataFolder, state.Proxy))
        ReportError(*error);

    for (const SettingsFile file : {SettingsFile::Local, SettingsFile::Portable})
        if (const auto error = SaveSettings(state, file))
            ReportError(*error);
    // Choosing the backup drive takes the stick now under it, even under the same letter.
    if (m_drivePicked)
        ForgetBackupStoreRecord(state.DataFolder);

    close();
}

void OptionsDialog::reject() {
    close();
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    m_driveTimer->stop();
    m_closing = true;
    if (!m_oked) {
        m_rememberedPage = m_page;
        Update().UpdateURL = m_oldURL;
    }
    // Only once: the list is rebuilt by the first close.
    const bool refresh = m_barsTouched;
    m_barsTouched = false;
    m_oked = false;
    // QDialog's own close would call reject() again; the dialog is only hidden and kept.
    event->accept();
    hide();
    if (refresh && m_context.RefreshDisplay)
        m_context.RefreshDisplay();
}

} // namespace vm
