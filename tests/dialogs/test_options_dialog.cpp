/*
 * Tests the options dialog by finding its controls by object name and using them as a user would.
 * The fixture builds a temporary store with four drive folders, writes the default local, portable
 * and update settings, and wires the OptionsContext callbacks to a recorded call list, a refresh
 * counter and a startup-entry flag. Each test opens the dialog, changes controls, and ends with
 * OK, Cancel or the close box. It then checks the settings in memory, the stored bytes, the proxy
 * and update files, and which callbacks ran in what order. The colour maker is driven through a
 * zero-delay timer that acts inside its modal showing, and the feed page, keyboard page and colour
 * picker are also tested on their own.
 */
#include "dialogs/options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/desktop/drive_table.h"
#include "core/http/proxy_settings.h"
#include "core/store/backup_store_record.h"
#include "core/store/settings_file.h"
#include "core/update/update_settings.h"
#include "dialogs/colour_picker.h"
#include "dialogs/feed_options_page.h"
#include "dialogs/keyboard_options_page.h"
#include "dialogs/options_context.h"
#include "dialogs/options_general_page.h"
#include "dialogs/subject_widgets.h"
#include "platform/global_shortcut.h"
#include "tests/support/find_control.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

using test::FindControl;
namespace fs = std::filesystem;

// A store on drive E with a few other drives, the two settings files written with the
// defaults, and an options context that records what the dialog asks of the program.
class OptionsFixture : public ::testing::Test {
protected:
    // Builds the drive folders first, then the drive table from them, then saves default settings,
    // and last connects the context callbacks that the tests read back.
    OptionsFixture() {
        const fs::path root = store.Root();
        for (const char* folder : {"home", "cd", "full", "disk"})
            fs::create_directory(root / folder);
        DriveSources sources;
        sources.UserDataHome = root / "home";
        // D is the disk folder marked fixed, E is the store root itself, F is the cd folder marked
        // cdrom, and G is the full folder; the drive list test expects F and G to be left out.
        sources.DrivesVariable = "D=" + (root / "disk").string() + ":fixed;E=" + root.string() +
                                 ";F=" + (root / "cd").string() +
                                 ":cdrom;G=" + (root / "full").string();
        drives = DriveTable::Build(sources);
        // Only G reports zero free space; every other letter reports 1u << 30 bytes (1 GiB), so G
        // counts as a full drive.
        context.Probe.FreeSpace = [](char letter) -> std::optional<std::uint64_t> {
            return letter == 'G' ? 0 : 1u << 30;
        };

        // The data drive letter E is what the local settings file is expected to hold after OK.
        State().DataDrive = "E:";
        State().Settings.BackupDrive = 'D';
        // These save functions return false when they succeed, as the expectations show. The
        // context's SaveUpdateSettings below negates the result, so it returns true on success.
        EXPECT_FALSE(SaveSettings(State(), SettingsFile::Local));
        EXPECT_FALSE(SaveSettings(State(), SettingsFile::Portable));
        update.UpdateURL = "https://updates.example.org/vm";
        EXPECT_FALSE(SaveUpdateSettings(store.Folder(), update));

        // Counts redraws of the bars, so tests can tell which changes asked for one.
        context.RefreshDisplay = [this] {
            ++refreshes;
        };
        context.UpdateSettingsOf = [this]() -> UpdateSettings& {
            return update;
        };
        context.SaveUpdateSettings = [this] {
            return !SaveUpdateSettings(store.Folder(), update);
        };
        // Each command callback only appends its name, so tests compare the exact sequence of
        // calls made.
        context.CheckNow = [this] {
            calls.push_back("CheckNow");
        };
        context.ViewVersions = [this] {
            calls.push_back("ViewVersions");
        };
        context.OpenViewBar = [this] {
            calls.push_back("OpenViewBar");
        };
        context.CloseViewBar = [this] {
            calls.push_back("CloseViewBar");
        };
        // The startup entry is a plain flag that Create and Remove set, so a later opening sees
        // what an earlier OK did.
        context.StartupEntryExists = [this] {
            return startupEntry;
        };
        context.CreateStartupEntry = [this] {
            calls.push_back("CreateStartupEntry");
            startupEntry = true;
        };
        context.RemoveStartupEntry = [this] {
            calls.push_back("RemoveStartupEntry");
            startupEntry = false;
        };
        context.StartListWait = [this] {
            calls.push_back("StartListWait");
        };
        context.ListFeeds = [this] {
            return feeds;
        };
        context.ShowCalendarFeeds = [this] {
            calls.push_back("ShowCalendarFeeds");
        };
        context.ExportCalendar = [this] {
            calls.push_back("ExportCalendar");
        };
        context.ReturnList = [this] {
            calls.push_back("ReturnList");
        };
    }

    AppState& State() { return store.State(); }

    // Looks a control up by object name in the current dialog; Open must have run first, since
    // dialog is dereferenced.
    template <class T> T* Control(const char* name) {
        return FindControl<T>(*dialog, QString::fromLatin1(name));
    }
    // The dialog is created once and reused, so each later Open shows the same widgets filled
    // again from the current state and keeps what the dialog itself remembers, such as the page
    // last shown.
    void Open() {
        if (!dialog)
            dialog = std::make_unique<OptionsDialog>(context);
        dialog->ShowOptions();
    }
    // Types into a box and moves the focus away, as a user tabbing on would.
    void Type(const char* box, const QString& text) {
        QLineEdit* edit = Control<QLineEdit>(box);
        edit->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    // QAbstractButton covers push buttons, check boxes and radio buttons alike, so one helper
    // clicks all three.
    void Click(const char* button) { Control<QAbstractButton>(button)->click(); }
    // The drive list's entries in full (the list shows them shortened to fit).
    std::vector<std::string> EntryTexts() {
        // The full text of each entry is read from its ToolTipRole data, because the shown text
        // may be shortened.
        auto* list = Control<QComboBox>("Drives");
        std::vector<std::string> entries;
        for (int i = 0; i < list->count(); ++i)
            entries.push_back(list->itemData(i, Qt::ToolTipRole).toString().toStdString());
        return entries;
    }
    // The full entry for drive D: the folder name, then its path in brackets.
    QString DiskEntry() {
        return QStringLiteral("disk (") + QString::fromStdString((store.Root() / "disk").string()) +
               QStringLiteral(")");
    }
    // The full entry for drive E, which is the store root: its folder name, then its path in
    // brackets.
    QString StickEntry() {
        return QString::fromStdString(store.Root().filename().string() + " (" +
                                      store.Root().string() + ")");
    }
    std::string PortableBytes() { return store.Read(PortableSettingsFileName); }
    std::string LocalBytes() { return store.Read(LocalSettingsFileName); }
    ProxySettings StoredProxy() {
        ProxySettings proxy;
        LoadProxySettings(store.Folder(), proxy);
        return proxy;
    }

    // store, drives and prompts are declared before context, so they are built before it; dialog
    // is declared last, so it is destroyed first, before the context it was given.
    test::TempStore store;
    DriveTable drives;
    ScriptedPromptService prompts;
    OptionsContext context{store.State(), prompts, drives};
    UpdateSettings update;
    bool startupEntry = false;
    std::vector<FeedSettings> feeds;
    int refreshes = 0;
    std::vector<std::string> calls;
    std::unique_ptr<OptionsDialog> dialog;
};

// Runs the action on the colour maker once its modal showing has begun and presses Done;
// a maker that did not appear fails the test instead of waiting.
void WhenColourMakerShown(std::function<void(ColourPicker&)> action) {
    // A zero-delay timer fires only once the event loop runs again. That happens inside the modal
    // loop the Change button starts, so activeModalWidget is the picker by then.
    QTimer::singleShot(0, [action] {
        auto* picker = qobject_cast<ColourPicker*>(QApplication::activeModalWidget());
        if (picker == nullptr) {
            ADD_FAILURE() << "no colour maker";
            return;
        }
        action(*picker);
        // Pressing Done ends the modal showing, so the click that opened the maker returns and the
        // test goes on.
        picker->findChild<QPushButton*>(QStringLiteral("DoneBut"))->click();
    });
}

// Sets each channel through its scroll bar, which runs upside down: channel value 11 puts the bar
// at 255 - 11 = 244.
void SetChannels(ColourPicker& picker, int red, int green, int blue) {
    const std::array<std::pair<const char*, int>, 3> bars = {
        {{"redb", red}, {"greenb", green}, {"blueb", blue}}};
    for (const auto& [name, value] : bars)
        picker.findChild<QScrollBar*>(QString::fromLatin1(name))->setValue(255 - value);
}

// Each setting chosen here maps to one control: StartAndExit to Option11, WeeksFromThreshold to
// DispOpt2, and ShowAllMessages 0 to ShowOnlyImp ticked.
TEST_F(OptionsFixture, FillsEveryControlFromTheSettings) {
    State().Settings.SyncMode = SyncMode::StartAndExit;
    State().Settings.TimeFormat = TimeFormat::WeeksFromThreshold;
    State().Settings.ShowAllMessages = 0;
    // Host, port and two flags: the proxy box ends up ticked and the new download system box
    // unticked.
    State().Proxy = {"proxy.example.org", 3128, true, true};
    startupEntry = true;
    Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(dialog->objectName(), QStringLiteral("OptionsF"));
    EXPECT_TRUE(Control<QRadioButton>("Option11")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("DispOpt2")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("ShowOnlyImp")->isChecked());
    EXPECT_EQ(Control<QLabel>("CurrDrivelbl")->toolTip(),
              QStringLiteral("Current backup drive is ") + DiskEntry());
    EXPECT_EQ(Control<QComboBox>("Drives")->currentData(Qt::ToolTipRole).toString(), DiskEntry());
    EXPECT_EQ(Control<QLineEdit>("DueDays")->text(), QStringLiteral("14"));
    EXPECT_EQ(Control<QLineEdit>("URLTxt")->text(),
              QStringLiteral("https://updates.example.org/vm"));
    EXPECT_EQ(Control<QLineEdit>("txtProxy")->text(), QStringLiteral("proxy.example.org"));
    EXPECT_EQ(Control<QLineEdit>("txtProxyPort")->text(), QStringLiteral("3128"));
    EXPECT_TRUE(Control<QCheckBox>("chkUseProxy")->isChecked());
    // The old download system: the proxy belongs to the own client only.
    EXPECT_FALSE(Control<QCheckBox>("chkUseNewSystem")->isChecked());
    // With the new system unticked the host box is disabled, as the comment above says.
    EXPECT_FALSE(Control<QLineEdit>("txtProxy")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>("StartupChk")->isChecked());
    // These are the default alert and completion colours held by the settings written in the
    // fixture.
    EXPECT_EQ(Control<FilledShape>("AlertCol")->Colour(), Rgb(230, 96, 96));
    EXPECT_EQ(Control<FilledShape>("CompCol")->Colour(), Rgb(64, 200, 64));
}

// Each case gives the text typed and the text the box holds after losing the focus. For example, 0
// waiting seconds rises to 1, 90 falls to 60, and text that is not a number gives 6 for the slide
// wait and 0 for the update days.
TEST_F(OptionsFixture, BoxesKeepTheirLimitsWhenTheyLoseTheFocus) {
    struct Case {
        const char* Box;
        QString Typed;
        QString Kept;
    };
    const std::vector<Case> cases = {
        {"txtSlideProjectsWait", QStringLiteral("0"), QStringLiteral("1")},
        {"txtSlideProjectsWait", QStringLiteral("soon"), QStringLiteral("6")},
        {"txtSlideProjectsWait", QStringLiteral("90"), QStringLiteral("60")},
        {"DueDays", QStringLiteral("75"), QStringLiteral("60")},
        {"UpdateDaysTxt", QStringLiteral("400"), QStringLiteral("365")},
        {"UpdateDaysTxt", QStringLiteral("weekly"), QStringLiteral("0")},
        {"URLTxt", QStringLiteral("updates.example.org/vm"),
         QStringLiteral("http://updates.example.org/vm")},
    };
    Open();
    for (const Case& c : cases) {
        // All cases run in one opening, so a box typed twice keeps the last corrected text.
        Type(c.Box, c.Typed);
        EXPECT_EQ(Control<QLineEdit>(c.Box)->text(), c.Kept)
            << c.Box << " " << c.Typed.toStdString();
    }
    // The address is taken at once.
    EXPECT_EQ(update.UpdateURL, "http://updates.example.org/vm");
}

// Changes nearly every control in one opening, presses OK, and then reads each stored byte. The
// order of the clicks matters wherever a check box disables the controls clicked before it.
TEST_F(OptionsFixture, EveryFieldLandsInItsByteAfterOK) {
    Open();
    WhenColourMakerShown([](ColourPicker& picker) { SetChannels(picker, 11, 22, 33); });
    Click("ChangeAlert");
    WhenColourMakerShown([](ColourPicker& picker) { SetChannels(picker, 44, 55, 66); });
    Click("ChangeComp");
    Click("Option12");
    auto* list = Control<QComboBox>("Drives");
    list->setCurrentIndex(list->findData(StickEntry(), Qt::ToolTipRole));
    Click("ShowOnlyImp"); // only important messages
    Click("ShowModal");   // on top
    Click("AnimateInfo"); // no animation
    Click("UpdateChk");   // the information window off, last, since it disables those three
    Type("DueDays", QStringLiteral("21"));
    Type("FlashDaystxt", QStringLiteral("3"));
    Type("FlashBasetxt", QStringLiteral("300"));
    Click("DispOpt2");
    Type("WeeksTxt", QStringLiteral("3"));
    Control<QComboBox>("ViewCombo")->setCurrentIndex(1);
    Click("chkSlideProjects");
    Type("txtSlideProjectsWait", QStringLiteral("0"));
    Click("FlashProjects"); // flashing off, last, since it disables the flash boxes
    Control<QComboBox>("UpdateCmb")->setCurrentIndex(2);
    Type("UpdateDaysTxt", QStringLiteral("45"));
    Type("URLTxt", QStringLiteral("mirror.example.org/vm"));
    Click("PreReleaseChk");
    Control<QLineEdit>("txtProxy")->setText(QStringLiteral("proxy.example.org"));
    // 70000 is beyond the port range, so the stored port is expected to be 80.
    Type("txtProxyPort", QStringLiteral("70000"));
    Click("chkUseNewSystem");
    Click("OKBut");
    EXPECT_FALSE(dialog->isVisible());

    // The local file holds two bytes: 2 after choosing Option12, then the data drive letter E.
    const std::string local = LocalBytes();
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0], 2);
    EXPECT_EQ(local[1], 'E');

    const std::string portable = PortableBytes();
    // The size check keeps the indexing below inside the string.
    ASSERT_GE(portable.size(), 23u);
    struct Byte {
        int Position;
        int Value;
        const char* Field;
    };
    // Positions count from 1. Worked values: 300 typed for the flash base lands as 255, the slide
    // wait 0 typed lands as 1 after its focus-out correction, and 3 typed in WeeksTxt lands as 6.
    const std::vector<Byte> bytes = {
        {1, 11, "AlertRed"},           {2, 22, "AlertGreen"},         {3, 33, "AlertBlue"},
        {4, 44, "CompleteRed"},        {5, 55, "CompleteGreen"},      {6, 66, "CompleteBlue"},
        {7, 0, "InfoWindowOn"},        {8, 0, "FlashProjects"},       {9, 21, "FlashDueDays"},
        {10, 0, "ShowAllMessages"},    {11, 1, "InfoOnTop"},          {12, 0, "AnimateInfo"},
        {13, 3, "FlashPerDaySeconds"}, {14, 255, "FlashBaseSeconds"}, {15, 1, "ShowViewBar"},
        {16, 255, "ViewBarTop"},       {17, 2, "TimeFormat"},         {18, 6, "WeeksThreshold"},
        {19, 1, "DefaultView"},        {20, 0, "LastView"},           {21, 0, "MonthsPerPage"},
        {22, 1, "SlideProjects"},      {23, 1, "SlideWaitSeconds"},
    };
    for (const Byte& b : bytes)
        EXPECT_EQ(static_cast<unsigned char>(portable[static_cast<std::size_t>(b.Position - 1)]),
                  b.Value)
            << "byte " << b.Position << " " << b.Field;

    const ProxySettings proxy = StoredProxy();
    EXPECT_EQ(proxy.ProxyHost, "proxy.example.org");
    EXPECT_EQ(proxy.ProxyPort, 80);
    EXPECT_TRUE(proxy.UseProxy) << "an address ticks the proxy box";
    // Clicking chkUseNewSystem, which the default store shows ticked, leaves OldDownloadSystem
    // true.
    EXPECT_TRUE(proxy.OldDownloadSystem);

    const auto stored = LoadUpdateSettings(store.Folder());
    ASSERT_TRUE(stored);
    // The address corrected at focus-out is the one written to the update settings file.
    EXPECT_EQ(stored->UpdateURL, "http://mirror.example.org/vm");
    EXPECT_EQ(stored->UpdateMode, 2);
    EXPECT_EQ(stored->UpdateDays, 45);
    EXPECT_EQ(stored->IncludePreRelease, 1);

    // OK made exactly one command call; the startup entry was neither created nor removed, since
    // its box was left as found.
    EXPECT_EQ(calls, std::vector<std::string>{"StartListWait"});
    EXPECT_EQ(refreshes, 1) << "the flash settings changed the bars";
    EXPECT_TRUE(prompts.Prompts().empty());
}

// Resets the settings and the counter before each case, and reopens the same dialog. Changing the
// time format or the weeks threshold redraws once; changing the default view does not redraw.
TEST_F(OptionsFixture, OKRedrawsTheBarsOnlyWhenTheirSettingsChanged) {
    struct Case {
        const char* What;
        std::function<void()> Change;
        int Refreshes;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, 0},
        {"the time format", [this] { Click("DispOpt0"); }, 1},
        {"the weeks threshold",
         [this] { Control<QLineEdit>("WeeksTxt")->setText(QStringLiteral("20")); }, 1},
        {"the default view", [this] { Control<QComboBox>("ViewCombo")->setCurrentIndex(0); }, 0},
    };
    for (const Case& c : cases) {
        State().Settings = Settings{};
        refreshes = 0;
        Open();
        c.Change();
        Click("OKBut");
        EXPECT_EQ(refreshes, c.Refreshes) << c.What;
    }
}

// A port over the range, a zero and a non-number each fall back to 80, while 8080 is stored as
// typed; each case reopens the dialog and saves with OK.
TEST_F(OptionsFixture, ProxyPortOutsideThePortsBecomes80) {
    for (const QString& typed : {QStringLiteral("70000"), QStringLiteral("0"),
                                 QStringLiteral("proxy"), QStringLiteral("8080")}) {
        Open();
        Type("txtProxyPort", typed);
        Click("OKBut");
        EXPECT_EQ(StoredProxy().ProxyPort, typed == QStringLiteral("8080") ? 8080 : 80)
            << typed.toStdString();
    }
}

// A colour picked in the maker goes into the settings in memory at once and redraws the bars, but
// the portable file keeps its bytes after Cancel.
TEST_F(OptionsFixture, CancelKeepsANewColourInMemoryButNotInTheFile) {
    const std::string before = PortableBytes();
    Open();
    WhenColourMakerShown([](ColourPicker& picker) { SetChannels(picker, 0, 0, 255); });
    Click("ChangeAlert");
    EXPECT_EQ(Control<FilledShape>("AlertCol")->Colour(), Rgb(0, 0, 255));
    Click("CancelBut");
    EXPECT_FALSE(dialog->isVisible());
    const Settings& s = State().Settings;
    EXPECT_EQ(Rgb(s.AlertRed, s.AlertGreen, s.AlertBlue), Rgb(0, 0, 255));
    EXPECT_EQ(refreshes, 1) << "the bars are shown with the new colour";
    EXPECT_EQ(PortableBytes(), before);
}

// Cancel puts back the update address that focus-out had already stored in memory, leaves
// FlashDueDays and SyncMode as they were, writes neither settings file, and creates no proxy file.
TEST_F(OptionsFixture, CancelStoresNothingAndRestoresTheUpdateAddress) {
    const std::string local = LocalBytes();
    const std::string portable = PortableBytes();
    Open();
    Type("URLTxt", QStringLiteral("mirror.example.org"));
    Type("DueDays", QStringLiteral("3"));
    Click("Option12");
    Click("CancelBut");
    EXPECT_EQ(update.UpdateURL, "https://updates.example.org/vm");
    EXPECT_EQ(State().Settings.FlashDueDays, 14);
    EXPECT_EQ(State().Settings.SyncMode, SyncMode::Never);
    EXPECT_EQ(LocalBytes(), local);
    EXPECT_EQ(PortableBytes(), portable);
    EXPECT_FALSE(store.Exists(ProxyFileName));
}

// Unticking the view bar box closes the bar and sets ShowViewBar at once; Cancel keeps that, and
// ticking it in a later opening calls OpenViewBar.
TEST_F(OptionsFixture, TheViewBarFollowsItsBoxAtOnceEvenWhenCancelled) {
    Open();
    Click("TopBarChk");
    EXPECT_EQ(calls, std::vector<std::string>{"CloseViewBar"});
    EXPECT_EQ(State().Settings.ShowViewBar, 0);
    Click("CancelBut");
    EXPECT_EQ(State().Settings.ShowViewBar, 0);
    Open();
    Click("TopBarChk");
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseViewBar", "OpenViewBar"}));
    EXPECT_EQ(State().Settings.ShowViewBar, 1);
}

// Each case copies the fixture's context, empties one callback, and builds a separate dialog from
// the copy. The control that uses that callback must then be disabled.
TEST_F(OptionsFixture, ControlsOfCommandsThatAreNotConnectedAreDisabled) {
    struct Case {
        const char* Control;
        std::function<void(OptionsContext&)> Disconnect;
    };
    const std::vector<Case> cases = {
        {"TopBarChk",
         [](OptionsContext& c) {
             c.CloseViewBar = {};
         }},
        {"UpdateNowBut",
         [](OptionsContext& c) {
             c.CheckNow = {};
         }},
        {"cmdViewNow",
         [](OptionsContext& c) {
             c.ViewVersions = {};
         }},
        {"StartupChk",
         [](OptionsContext& c) {
             c.RemoveStartupEntry = {};
         }},
        {"cmdAssociate",
         [](OptionsContext&) {
         }}, // the association is not connected here
        {"FeedsButton",
         [](OptionsContext& c) {
             c.ShowCalendarFeeds = {};
         }},
        {"ExportCalendarButton",
         [](OptionsContext& c) {
             c.ExportCalendar = {};
         }},
    };
    for (const Case& c : cases) {
        OptionsContext copy = context;
        c.Disconnect(copy);
        OptionsDialog options(copy);
        options.ShowOptions();
        auto* control = FindControl<QWidget>(options, QString::fromLatin1(c.Control));
        EXPECT_FALSE(control->isEnabled()) << c.Control;
        options.close();
    }
}

// The association is followed both ways: each click calls the matching callback, and the button's
// label then reads the new state from FilesAssociated.
TEST_F(OptionsFixture, TheAssociateButtonRunsTheAssociationAndFollowsIt) {
    bool associated = false;
    bool onFixedDrive = true;
    context.FilesAssociated = [&] {
        return associated;
    };
    context.ProgramOnFixedDrive = [&] {
        return onFixedDrive;
    };
    context.AssociateFiles = [&] {
        associated = true;
    };
    context.DisassociateFiles = [&] {
        associated = false;
    };
    Open();
    auto* button = Control<QPushButton>("cmdAssociate");
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Associate"));
    button->click();
    EXPECT_TRUE(associated);
    EXPECT_EQ(button->text(), QStringLiteral("Disassociate"));
    button->click();
    EXPECT_FALSE(associated);
    EXPECT_EQ(button->text(), QStringLiteral("Associate"));
    Click("CancelBut");

    // The same button pointer stays valid after reopening, because Open reuses the dialog;
    // ProgramOnFixedDrive returning false disables the button.
    onFixedDrive = false;
    Open();
    EXPECT_FALSE(button->isEnabled()) << "a program on a removable drive cannot associate";
}

// On OK the startup entry is created only when the box is ticked and no entry exists, and removed
// only when the box is unticked and one exists.
TEST_F(OptionsFixture, TheStartupEntryFollowsTheBoxOnOK) {
    struct Case {
        bool Exists;
        bool Ticked;
        std::vector<std::string> Calls;
    };
    const std::vector<Case> cases = {
        {false, true, {"CreateStartupEntry"}},
        {true, false, {"RemoveStartupEntry"}},
        {true, true, {}}, // an existing entry is left as it is
        {false, false, {}},
    };
    for (const Case& c : cases) {
        startupEntry = c.Exists;
        calls.clear();
        Open();
        Control<QCheckBox>("StartupChk")->setChecked(c.Ticked);
        Click("OKBut");
        // ReturnList is dropped so that only the startup calls are compared.
        std::erase(calls, "ReturnList");
        EXPECT_EQ(calls, c.Calls) << c.Exists << c.Ticked;
    }
}

// These controls act as soon as they are used, without OK. Unticking flashing disables its boxes
// and colour buttons, and unticking the information window disables its three options. Typing or
// clearing a proxy host ticks or unticks the proxy box, and switching the download system disables
// the proxy controls.
TEST_F(OptionsFixture, ClicksThatActAtOnce) {
    Open();
    Click("FlashProjects");
    EXPECT_EQ(State().Settings.FlashProjects, 0);
    for (const char* control : {"FlashBasetxt", "FlashDaystxt", "ChangeAlert", "ChangeComp"})
        EXPECT_FALSE(Control<QWidget>(control)->isEnabled()) << control;
    Click("UpdateChk");
    for (const char* control : {"ShowOnlyImp", "ShowModal", "AnimateInfo"})
        EXPECT_FALSE(Control<QWidget>(control)->isEnabled()) << control;
    Click("PreReleaseChk");
    EXPECT_EQ(update.IncludePreRelease, 1);
    Control<QLineEdit>("txtProxy")->setText(QStringLiteral("proxy.example.org"));
    EXPECT_TRUE(Control<QCheckBox>("chkUseProxy")->isChecked());
    Control<QLineEdit>("txtProxy")->setText({});
    EXPECT_FALSE(Control<QCheckBox>("chkUseProxy")->isChecked());
    Click("chkUseNewSystem");
    for (const char* control : {"chkUseProxy", "txtProxy", "txtProxyPort"})
        EXPECT_FALSE(Control<QWidget>(control)->isEnabled()) << control;
    Click("UpdateNowBut");
    Click("cmdViewNow");
    EXPECT_EQ(calls, (std::vector<std::string>{"CheckNow", "ViewVersions"}));
    Click("CancelBut");
    // The one redraw counted comes from the flashing change, which also stays in memory after
    // Cancel.
    EXPECT_EQ(State().Settings.FlashProjects, 0) << "kept in memory after Cancel";
    EXPECT_EQ(refreshes, 1);
}

TEST_F(OptionsFixture, TheDriveListLeavesOutFullAndCdDrives) {
    Open();
    auto* list = Control<QComboBox>("Drives");
    // Shown shortened in the middle where a folder is too long for the list.
    for (int i = 0; i < list->count(); ++i) {
        const QString shown = list->itemText(i);
        const QString full = list->itemData(i, Qt::ToolTipRole).toString();
        EXPECT_TRUE(shown == full || (shown.contains(QChar(0x2026)) &&
                                      full.startsWith(shown.section(QChar(0x2026), 0, 0)) &&
                                      full.endsWith(shown.section(QChar(0x2026), 1))))
            << shown.toStdString();
    }
    // F (cdrom) and G (no free space) are absent, leaving the home folder, D and E in that order.
    EXPECT_EQ(EntryTexts(),
              (std::vector<std::string>{"Home folder (" + FolderText(store.Root() / "home") + ")",
                                        DiskEntry().toStdString(), StickEntry().toStdString()}));

    // Index 2 is E; the choice is read only on a drive timer tick, and index -1 keeps the current
    // drive D.
    list->setCurrentIndex(2);
    dialog->General().DriveTimerTicked();
    EXPECT_EQ(dialog->General().ChosenDriveLetter(), 'E');
    list->setCurrentIndex(-1);
    dialog->General().DriveTimerTicked();
    EXPECT_EQ(dialog->General().ChosenDriveLetter(), 'D') << "no choice keeps the current drive";
}

// Rebuilds the fixture's table with a mounted stick, a remembered entry on F, and H mapped to the
// new STICK folder. The next timer tick adds two entries to the list and leaves the current choice
// alone.
TEST_F(OptionsFixture, AStickPluggedInWhileTheDialogIsOpenJoinsTheList) {
    Open();
    auto* list = Control<QComboBox>("Drives");
    const int before = list->count();
    const fs::path stick = store.Root() / "STICK";
    fs::create_directory(stick);

    // The program's table after the mount watcher saw the stick mounted.
    DriveSources sources;
    sources.UserDataHome = store.Root() / "home";
    sources.UserName = "student";
    sources.Mounts = ParseMountInfo("27 1 254:0 / / rw - ext4 /dev/vda rw\n"
                                    "90 27 8:17 / /media/student/STICK rw - vfat /dev/sdb1 rw\n");
    sources.Remembered = {{'F', "", "", "/media/student/STICK", 46000}};
    sources.DrivesVariable = "D=" + (store.Root() / "disk").string() +
                             ":fixed;E=" + store.Root().string() + ";H=" + stick.string();
    // The dialog does not read the new table until DriveTimerTicked is called below.
    drives = DriveTable::Build(sources);
    ASSERT_NE(drives.Find('F'), nullptr);

    dialog->General().DriveTimerTicked();
    const std::vector<std::string> entries = EntryTexts();
    EXPECT_EQ(list->count(), before + 2);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "STICK (" + stick.string() + ")"),
              entries.end());
    EXPECT_EQ(list->currentData(Qt::ToolTipRole).toString(), DiskEntry()) << "the choice stays";
    EXPECT_EQ(dialog->General().ChosenDriveLetter(), 'D');

    list->setCurrentIndex(
        list->findData(QString::fromStdString("STICK (" + stick.string() + ")"), Qt::ToolTipRole));
    dialog->General().DriveTimerTicked();
    EXPECT_EQ(dialog->General().ChosenDriveLetter(), 'H');
}

// A stored backup record survives an OK where no drive was picked. Emitting activated on the
// current entry, as picking the same drive again would, makes OK clear the record and keep drive
// D.
TEST_F(OptionsFixture, ABackupDriveChosenAgainTakesTheStickUnderIt) {
    ASSERT_FALSE(SaveBackupStoreRecord(store.Folder(), {'D', "OLDSTICK", "NEWSTICK"}));
    Open();
    Click("OKBut");
    EXPECT_TRUE(LoadBackupStoreRecord(store.Folder()).has_value()) << "nothing chosen";

    Open();
    auto* list = Control<QComboBox>("Drives");
    list->activated(list->currentIndex()); // the same drive picked again
    Click("OKBut");
    EXPECT_FALSE(LoadBackupStoreRecord(store.Folder()).has_value());
    EXPECT_EQ(State().Settings.BackupDrive, 'D');
}

// With the settings' default backup drive, the label reports no choice and the list has no current
// entry.
TEST_F(OptionsFixture, NoBackupDriveChosenOnAFreshStore) {
    State().Settings.BackupDrive = Settings{}.BackupDrive;
    Open();
    EXPECT_EQ(Control<QLabel>("CurrDrivelbl")->text(), QStringLiteral("No backup drive chosen"));
    EXPECT_EQ(Control<QComboBox>("Drives")->currentIndex(), -1);
}

// A mouse release on a tile shows its page, and the tile shown is drawn wider than the others. The
// page left is shown again at the next opening, whether the dialog was ended by Cancel or by the
// close box.
TEST_F(OptionsFixture, TheNextOpeningShowsThePageLeftByCancel) {
    auto clickTile = [this](const char* tile) {
        QWidget* widget = Control<QWidget>(tile);
        const QPointF at(5, 5);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    };
    Open();
    EXPECT_EQ(dialog->ShownPage(), OptionsDialog::ViewPage);
    EXPECT_TRUE(Control<QWidget>("Backings0")->isVisible());
    clickTile("CatFrame1");
    EXPECT_EQ(dialog->ShownPage(), OptionsDialog::GeneralPage);
    EXPECT_FALSE(Control<QWidget>("Backings0")->isVisible());
    EXPECT_TRUE(Control<QWidget>("Backings1")->isVisible());
    EXPECT_GT(Control<QWidget>("CatFrame1")->width(), Control<QWidget>("CatFrame0")->width());
    Click("CancelBut");
    Open();
    EXPECT_EQ(dialog->ShownPage(), OptionsDialog::GeneralPage);
    clickTile("CatFrame0");
    dialog->close(); // the window's close box
    Open();
    EXPECT_EQ(dialog->ShownPage(), OptionsDialog::ViewPage);
}

// The window must be active before focus is drawn, hence the wait. dots() counts pixels along row
// 2 of the General tile that match the text colour; more than 10 means the dotted focus frame is
// drawn, and none means it is not.
TEST_F(OptionsFixture, TheTilesTakeTheFocusShowItAndOpenTheirPageWithSpaceOrEnter) {
    Open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* general = Control<QWidget>("CatFrame1");
    const auto dots = [general] {
        const QImage shown = general->grab().toImage();
        int count = 0;
        for (int x = 2; x < shown.width() - 3; ++x) {
            if (shown.pixel(x, 2) == general->palette().color(QPalette::WindowText).rgb())
                ++count;
        }
        return count;
    };
    EXPECT_EQ(dots(), 0);
    general->setFocus();
    EXPECT_GT(dots(), 10);
    // Space on the focused General tile opens its page; Return on the Reminders tile opens the
    // Reminders page.
    QTest::keyClick(general, Qt::Key_Space);
    EXPECT_EQ(dialog->ShownPage(), OptionsDialog::GeneralPage);
    auto* reminders = Control<QWidget>("CatFrame2");
    reminders->setFocus();
    EXPECT_EQ(dots(), 0);
    QTest::keyClick(reminders, Qt::Key_Return);
    EXPECT_EQ(dialog->ShownPage(), OptionsDialog::RemindersPage);
    Click("CancelBut");
}

// Whatever the number of pages: each tile shows its own page and hides the others, and
// stands whole inside the dialog beside the pages.
TEST_F(OptionsFixture, EachTileShowsItsOwnPageAlone) {
    Open();
    const QRect pagePlace = Control<QWidget>("Backings0")->geometry();
    int tiles = 0;
    while (auto* tile =
               dialog->findChild<QWidget*>(QStringLiteral("CatFrame") + QString::number(tiles))) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                            tile->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(tile, &release);
        EXPECT_EQ(dialog->ShownPage(), tiles);
        // The tile's rectangle is mapped into dialog coordinates so it can be checked to lie
        // inside the dialog and to the left of the pages.
        const QRect tilePlace(tile->mapTo(dialog.get(), QPoint(0, 0)), tile->size());
        EXPECT_TRUE(dialog->rect().contains(tilePlace)) << "tile " << tiles;
        EXPECT_LE(tilePlace.right(), pagePlace.left()) << "tile " << tiles;
        for (int page = 0;; ++page) {
            auto* backing =
                dialog->findChild<QWidget*>(QStringLiteral("Backings") + QString::number(page));
            if (backing == nullptr)
                break;
            EXPECT_EQ(backing->isVisible(), page == tiles) << "tile " << tiles << " page " << page;
            EXPECT_EQ(backing->geometry(), pagePlace) << "page " << page;
        }
        ++tiles;
    }
    EXPECT_GE(tiles, 2);
}

// Builds a feed with only the fields that the status text reads.
FeedSettings FeedAt(const char* address, std::int64_t lastRefresh, const char* result) {
    FeedSettings feed;
    feed.Address = address;
    feed.LastRefresh = lastRefresh;
    feed.LastResult = result;
    return feed;
}

// The feed page states how the list stands and passes its two buttons to their callbacks. Because
// the list is read at each opening, clearing it shows the empty text the next time.
TEST_F(OptionsFixture, TheFeedsPageSaysHowTheFeedsStandAndOpensTheirWindow) {
    feeds = {FeedAt("https://school.example/feed.ics", 1, "OK")};
    Open();
    dialog->ShowPage(OptionsDialog::FeedsPage);
    EXPECT_EQ(Control<QLabel>("FeedStatusLabel")->text(), QStringLiteral("1 feed, refreshed."));
    Click("FeedsButton");
    Click("ExportCalendarButton");
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowCalendarFeeds", "ExportCalendar"}));

    // The next opening reads the list again.
    dialog->close();
    feeds.clear();
    Open();
    EXPECT_EQ(Control<QLabel>("FeedStatusLabel")->text(), QStringLiteral("No calendar feeds yet."));
}

// One line sums up the feeds: an empty list, all refreshed, a count still not refreshed
// (LastRefresh 0 with no result), or, for a failure, the feed's host followed by its last result.
TEST(FeedOptionsPage, TheStatusNamesEachFeedThatFailed) {
    const FeedSettings fine = FeedAt("https://a.example/1.ics", 5, "OK");
    const FeedSettings failed = FeedAt("https://b.example/private/8f3a/2.ics?token=secret", 5,
                                       "The server answered 404 Not Found.");
    const FeedSettings waiting = FeedAt("https://c.example/3.ics", 0, "");
    struct Case {
        std::vector<FeedSettings> Feeds;
        const char* Expected;
    };
    const std::vector<Case> cases = {
        {{}, "No calendar feeds yet."},
        {{fine, fine}, "2 feeds, all refreshed."},
        {{fine, waiting}, "2 feeds, 1 not refreshed yet."},
        {{fine, failed},
         "2 feeds. The last refresh failed for b.example: The server answered 404 Not Found."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeedOptionsPage::StatusText(c.Feeds).toStdString(), c.Expected);
}

// The Keyboard page: a shortcut another program holds is named on the page, OK keeps the
// dialog open on it, and a free one is taken; an unchanged shortcut is not taken again.
TEST_F(OptionsFixture, TheKeyboardPageSaysWhenAnotherProgramHoldsTheShortcut) {
    const QString takenText =
        QStringLiteral(" is taken by another program. Choose another shortcut.");
    QString held = QStringLiteral("Super+Shift+A");
    QString problem = held + takenText;
    std::vector<QString> asked;
    // Simulates the system's shortcut holder: applying Super+F9 fails with the taken message, and
    // any other shortcut is held and clears the problem text.
    context.AddProjectShortcutOf = [&] {
        return held;
    };
    context.AddProjectShortcutProblem = [&] {
        return problem;
    };
    context.ApplyAddProjectShortcut = [&](const QString& shortcut) {
        asked.push_back(shortcut);
        if (shortcut == QStringLiteral("Super+F9"))
            return shortcut + takenText;
        held = shortcut;
        problem.clear();
        return QString();
    };
    Open();
    auto* page = dialog->findChild<KeyboardOptionsPage*>();
    ASSERT_NE(page, nullptr);
    auto* box = Control<QKeySequenceEdit>("AddProjectShortcutEdit");
    // The page starts from the shortcut held and shows the problem reported for it.
    EXPECT_EQ(page->Read(), QStringLiteral("Super+Shift+A"));
    EXPECT_EQ(page->StatusText(), QStringLiteral("Super+Shift+A") + takenText);

    const struct {
        const char* Chosen;
        bool StaysOpen;
        QString Status;
    } steps[] = {
        {"Super+F9", true, QStringLiteral("Super+F9") + takenText},
        {"Ctrl+Alt+P", false, QStringLiteral("Press Ctrl+Alt+P anywhere to add a project.")},
    };
    // Each step picks a shortcut, finishes the edit, and presses OK. A taken shortcut keeps the
    // dialog open on the Keyboard page with the message; a free one closes it and shows how to use
    // it.
    for (const auto& step : steps) {
        box->setKeySequence(ShortcutFromText(QString::fromLatin1(step.Chosen)));
        page->ShortcutEditFinished();
        Click("OKBut");
        EXPECT_EQ(dialog->isVisible(), step.StaysOpen) << step.Chosen;
        if (step.StaysOpen) {
            EXPECT_EQ(dialog->ShownPage(), OptionsDialog::KeyboardPage);
        }
        EXPECT_EQ(page->StatusText(), step.Status) << step.Chosen;
    }
    EXPECT_EQ(asked,
              (std::vector<QString>{QStringLiteral("Super+F9"), QStringLiteral("Ctrl+Alt+P")}));
    // Reopening and pressing OK with the held shortcut unchanged does not apply it again, so asked
    // stays at two.
    Open();
    Click("OKBut");
    EXPECT_EQ(asked.size(), 2u) << "the shortcut held was taken again";

    // No shortcut at all.
    Open();
    // Clearing empties the box, and OK then applies an empty shortcut.
    Click("ClearShortcutBut");
    EXPECT_EQ(page->Read(), QString());
    Click("OKBut");
    EXPECT_EQ(asked.back(), QString());
}

// Each bar runs upside down from its channel: bar value v gives channel 255 - v. For example,
// blueb at 55 gives 200. Its strip shows that channel alone, its label shows the number, and
// Shape4 shows the three channels mixed.
TEST(ColourMaker, BarsStandForTheirChannelUpsideDown) {
    ColourPicker picker;
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Colour Maker"));
    picker.SetChannels(Rgb(230, 96, 96));
    struct Case {
        const char* Bar;
        int Value;
        const char* Strip;
        const char* Label;
        Colour StripColour;
        QString Shown;
        Colour Mixed;
    };
    const std::vector<Case> cases = {
        {"redb", 0, "Shape1", "redl", Rgb(255, 0, 0), QStringLiteral("255"), Rgb(255, 96, 96)},
        {"greenb", 255, "Shape2", "greenl", Rgb(0, 0, 0), QStringLiteral("0"), Rgb(255, 0, 96)},
        {"blueb", 55, "Shape3", "bluel", Rgb(0, 0, 200), QStringLiteral("200"), Rgb(255, 0, 200)},
    };
    for (const Case& c : cases) {
        FindControl<QScrollBar>(picker, QString::fromLatin1(c.Bar))->setValue(c.Value);
        EXPECT_EQ(FindControl<FilledShape>(picker, QString::fromLatin1(c.Strip))->Colour(),
                  c.StripColour)
            << c.Bar;
        EXPECT_EQ(FindControl<QLabel>(picker, QString::fromLatin1(c.Label))->text(), c.Shown)
            << c.Bar;
        EXPECT_EQ(FindControl<FilledShape>(picker, QStringLiteral("Shape4"))->Colour(), c.Mixed)
            << c.Bar;
    }
    // After the three cases the channels read back as red 255, green 0 and blue 200; the bars page
    // in steps of 25 up to 255.
    EXPECT_EQ(picker.Channels(), Rgb(255, 0, 200));
    auto* red = FindControl<QScrollBar>(picker, QStringLiteral("redb"));
    EXPECT_EQ(red->pageStep(), 25);
    EXPECT_EQ(red->maximum(), 255);
}

} // namespace
} // namespace vm
