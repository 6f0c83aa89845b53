/*
 * Tests the update check and its windows. UpdateCheckTest builds UpdateServices from lambdas that
 * record each call: downloads, info messages, installs, program ends, dialogs, offers and version
 * lists. The lambdas answer from fixture fields, so changing a field before a call steers the
 * checker's path. The settings file lives in a temporary store, and a FileServer serves the update
 * list through a real Downloader. The remaining tests drive VersionsWindow, UpdatePrompt,
 * UpdateModeDialog and the message boxes by their named controls, and IsPackagedProgramFolder by
 * paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/http/proxy_settings.h"
#include "core/update/update_settings.h"
#include "net/download.h"
#include "net/update_check.h"
#include "net/update_mode_dialog.h"
#include "net/update_progress_window.h"
#include "net/update_prompt.h"
#include "net/version_menu.h"
#include "net/versions_window.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "tests/net/update_test_support.h"
#include "tests/support/find_control.h"
#include "tests/support/scripted_credentials_prompt.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

// The day number the Today service returns; the tests shift m_today against it to make a check due
// or not due.
constexpr std::int32_t Today = 45000;

const std::string OneUpdate = "<ITEM>\r\nPlatform=Linux\r\nVersion=1.14\r\nTitle=Vellumark 1.14\r\n"
                              "Text=New|Better\r\nURL=http://host/v114.dld\r\n<END>\r\n";

// One ShowInfo call: the message and its InfoLevel as an int, so that tests can compare it with
// plain numbers.
struct Info {
    QString Message;
    int Critical;
};

class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateCheckTest() {
        m_services.Prompts = &m_prompts;
        m_services.DataFolder = m_store.Folder();
        m_services.ProgramFolder = m_store.Root();
        // Downloads are recorded by URL and then really made, so the requests reach m_server and
        // its RequestedPaths can be checked.
        m_services.Download = [this](const std::string& url, const std::filesystem::path& path,
                                     std::uintmax_t limit) {
            m_downloads.push_back(url);
            return m_downloader.DownloadToFile(url, path, limit);
        };
        m_services.ShowInfo = [this](const QString& message, InfoLevel critical) {
            m_info.push_back({message, static_cast<int>(critical)});
        };
        // Installing only records the item's download address and reports success.
        m_services.InstallUpdate = [this](const UpdateItem& item) {
            m_installed.push_back(item.DownloadURL);
            return true;
        };
        m_services.EndProgram = [this] {
            ++m_ended;
        };
        m_services.Today = [this] {
            return m_today;
        };
        m_services.Running = {1, 13, 1, 3};
        // The update-mode dialog's choice, which the checker stores as UpdateMode.
        m_services.ShowUpdateDialog = [this] {
            ++m_dialogs;
            return m_dialogChoice;
        };
        // The update prompt's answer, as the tests below use it: 2 installs at once, 1 opens the
        // version list and 0 declines.
        m_services.AskToUpdate = [this](const QString& title) {
            m_offered.push_back(title);
            return m_promptValue;
        };
        // Records how many items were listed and the index picked as best.
        m_services.ShowVersions = [this](const std::vector<UpdateItem>& items, int best, bool) {
            m_listed.push_back({items.size(), best});
        };
    }

    void WriteSettings(UpdateSettings settings) {
        // SaveUpdateSettings gives a false value on success, so the assertion fails the test when
        // writing the settings failed.
        ASSERT_FALSE(SaveUpdateSettings(m_store.Folder(), settings));
    }
    UpdateSettings StoredSettings() {
        // A missing or unreadable file reads as URL "missing" and mode -9, values no test expects,
        // so such a file makes the comparisons fail.
        return LoadUpdateSettings(m_store.Folder()).value_or(UpdateSettings{"missing", -9});
    }
    UpdateSettings Due(std::int32_t mode) {
        // Settings with the served list's address, the given mode, the last check 30 days before
        // Today and a 30-day period. A check is therefore due at once: 45000 - 44970 = 30 days.
        return {m_server.Url("/updates/vm_update"), mode, Today - 30, 0, 30};
    }
    std::vector<QString> InfoTexts() const {
        std::vector<QString> texts;
        // Collects only the messages, in order, for comparing without the levels.
        for (const Info& info : m_info)
            texts.push_back(info.Message);
        return texts;
    }

    test::TempStore m_store;
    test::FileServer m_server;
    ProxySettings m_proxy;
    ScriptedCredentialsPrompt m_credentials;
    Downloader m_downloader{m_proxy, m_credentials};
    ScriptedPromptService m_prompts;
    UpdateServices m_services;
    std::vector<std::string> m_downloads;
    std::vector<Info> m_info;
    std::vector<std::string> m_installed;
    std::vector<QString> m_offered;
    std::vector<std::pair<std::size_t, int>> m_listed;
    int m_ended = 0;
    int m_dialogs = 0;
    int m_dialogChoice = 2;
    int m_promptValue = 2;
    std::int32_t m_today = Today;
};

TEST_F(UpdateCheckTest, TheFirstStartCreatesUpdateIniAndChecksNothing) {
    UpdateChecker checker(m_services);
    // With no Update.ini the checker writes the defaults, mode 1 and last check 0, and checks
    // nothing on this first start.
    checker.CheckForUpdatesAtStart();
    EXPECT_EQ(m_store.Read("Update.ini"),
              "\"https://updates.vellumark.org/updates/vm_update\",1,0,0,30\r\n");
    EXPECT_TRUE(checker.UpdateCheckDone());
    EXPECT_TRUE(m_downloads.empty());
    EXPECT_EQ(m_dialogs, 0);
}

TEST_F(UpdateCheckTest, TheSecondStartShowsTheDialogOnceAndTheThirdUsesTheChosenMode) {
    // Mode 1 with last check 0 is the state the first start left, which makes this the second
    // start.
    WriteSettings({m_server.Url("/updates/vm_update"), 1, 0, 0, 30});
    m_server.Put("/updates/vm_update", OneUpdate);
    m_dialogChoice = 2;
    {
        UpdateChecker checker(m_services);
        checker.CheckForUpdatesAtStart();
        checker.CheckForUpdatesAtStart(); // once per run
    }
    // The dialog appeared once although the check ran twice, and nothing was downloaded on this
    // start.
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_TRUE(m_downloads.empty());
    EXPECT_EQ(StoredSettings().UpdateMode, 2);
    // The last check becomes 1 rather than Today, so the next start, now in mode 2, finds a check
    // due.
    EXPECT_EQ(StoredSettings().LastUpdateCheck, 1);

    UpdateChecker third(m_services);
    // Mode 2 downloads the list without asking, and a completed check stores Today.
    third.CheckForUpdatesAtStart();
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_TRUE(m_prompts.Questions().empty()); // automatic: no question
    EXPECT_EQ(m_downloads.size(), 1u);
    EXPECT_EQ(StoredSettings().LastUpdateCheck, Today);
}

TEST_F(UpdateCheckTest, NoToTheQuestionPostponesTheCheckByUpdateDays) {
    WriteSettings(Due(1));
    // Mode 1 asks first, and answering no still stores Today as the last check.
    m_prompts.QueueAnswer(false);
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_EQ(m_prompts.Prompts()[0].Text,
              QStringLiteral("Would you like to check for updates to Vellumark online now?"));
    EXPECT_EQ(m_prompts.Prompts()[0].Title, QStringLiteral("Check For Updates?"));
    EXPECT_TRUE(m_downloads.empty());
    EXPECT_EQ(StoredSettings().LastUpdateCheck, Today);

    // Day 45029 is 29 days after the refusal, inside the 30-day period, so no question comes. Day
    // 45030 reaches the period and the question is asked again.
    m_today = Today + 29;
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    EXPECT_EQ(m_prompts.Prompts().size(), 1u);

    m_today = Today + 30;
    m_prompts.QueueAnswer(true);
    m_server.Put("/updates/vm_update", OneUpdate);
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    EXPECT_EQ(m_prompts.Prompts().size(), 2u);
    EXPECT_EQ(m_downloads.size(), 1u);
}

TEST_F(UpdateCheckTest, NeverCheckAndAnUnreadableFileCheckNothing) {
    // Mode 0 never checks and asks nothing.
    WriteSettings(Due(0));
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    EXPECT_TRUE(m_downloads.empty());
    EXPECT_TRUE(m_prompts.Prompts().empty());

    // The checker cannot parse this line; it reports it at info level 0 and downloads nothing.
    m_store.Write("Update.ini", "\"http://x\",2,damaged\r\n");
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    EXPECT_TRUE(m_downloads.empty());
    ASSERT_EQ(m_info.size(), 1u);
    EXPECT_EQ(m_info[0].Message, QStringLiteral("Error reading update information."));
    EXPECT_EQ(m_info[0].Critical, 0);
}

TEST_F(UpdateCheckTest, OldAddressesAreRewrittenAtStart) {
    // Even in mode 0 the stored address is rewritten, here to the lowercase name of the list.
    WriteSettings({"http://h/files/VM_UPDATE_WIN", 0, Today, 0, 30});
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    EXPECT_EQ(StoredSettings().UpdateURL, "http://h/files/vm_update");

    WriteSettings({"http://www.harrowmere.net/vellumark/update.dat", 2, Today - 30, 0, 30});
    // Downloads fail here, so the rewritten address is recorded without any real request leaving
    // the test.
    m_services.Download = [this](const std::string& url, const std::filesystem::path&,
                                 std::uintmax_t) {
        m_downloads.push_back(url);
        return false;
    };
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    // The old address is replaced by DefaultUpdateURL, which the check then tries.
    EXPECT_EQ(m_downloads, std::vector<std::string>{std::string(DefaultUpdateURL)});
}

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedAndInstalledOnUpdateNow) {
    WriteSettings(Due(2));
    // The list holds the running version first and then 1.14, and only the newer one is offered.
    // This list uses LF line ends where OneUpdate uses CRLF.
    m_server.Put("/updates/vm_update", "<ITEM>\nPlatform=Linux\nVersion=1.13.1.3\nTitle=same\n"
                                       "URL=http://host/same.dld\n<END>\n" +
                                           OneUpdate);
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    EXPECT_EQ(m_offered, std::vector<QString>{QStringLiteral("Vellumark 1.14")});
    EXPECT_EQ(m_installed, std::vector<std::string>{"http://host/v114.dld"});
    // After installing, the program is ended once through EndProgram.
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(InfoTexts(),
              std::vector<QString>{QStringLiteral("Retrieving online update info...")});
    // No file named UpdateInfoFileName remains in the program folder afterwards.
    EXPECT_FALSE(std::filesystem::exists(m_store.Root() / UpdateInfoFileName));
}

TEST_F(UpdateCheckTest, UpdateNowAtStartEndsTheStartUp) {
    WriteSettings(Due(2));
    m_server.Put("/updates/vm_update", OneUpdate);
    // Without EndProgram the checker cannot end the program itself, so it returns false and raises
    // EndRequested for the caller to stop the start-up.
    m_services.EndProgram = nullptr; // the program's own ending, before any event loop runs
    UpdateChecker checker(m_services);
    EXPECT_FALSE(checker.CheckForUpdatesAtStart());
    EXPECT_TRUE(checker.EndRequested());
    EXPECT_EQ(m_installed, std::vector<std::string>{"http://host/v114.dld"});

    // Declining the prompt lets start-up go on: the check returns true and makes no end request.
    m_promptValue = 0;
    UpdateChecker declined(m_services);
    EXPECT_TRUE(declined.CheckForUpdatesAtStart());
    EXPECT_FALSE(declined.EndRequested());
}

// The version list installs an older version (or the running one again) only after a
// question that says so; a newer one needs no question.
TEST_F(UpdateCheckTest, TheVersionListAsksBeforeGoingBack) {
    const auto item = [](std::uint8_t minor, std::uint8_t revision, std::uint8_t release) {
        UpdateItem made;
        made.Platform = "Linux";
        made.Major = 1;
        made.Minor = minor;
        made.Revision = revision;
        made.Release = release;
        made.DownloadURL = "http://host/v" + std::to_string(minor) + std::to_string(revision);
        return made;
    };
    UpdateChecker checker(m_services);
    m_prompts.QueueAnswer(false);
    checker.InstallChosenVersion(item(12, 0, 0));
    EXPECT_TRUE(m_installed.empty());
    ASSERT_EQ(m_prompts.Questions().size(), 1u);
    EXPECT_EQ(m_prompts.Questions()[0],
              QStringLiteral("Version 1.12.0.0 is not newer than the version running now "
                             "(1.13.1.3). Installing it goes back to an older version of "
                             "Vellumark. Would you like to install it anyway?"));
    EXPECT_EQ(m_prompts.Prompts()[0].Title, QStringLiteral("Older Version"));

    m_prompts.QueueAnswer(true);
    checker.InstallChosenVersion(item(13, 1, 3)); // the running version is not newer either
    EXPECT_EQ(m_installed, std::vector<std::string>{"http://host/v131"});
    EXPECT_EQ(m_prompts.Questions().size(), 2u);

    checker.InstallChosenVersion(item(13, 2, 0));
    EXPECT_EQ(m_installed, (std::vector<std::string>{"http://host/v131", "http://host/v132"}));
    EXPECT_EQ(m_prompts.Questions().size(), 2u);
}

TEST(PackagedProgramFolder, BelowUsrOrNotWritableMeansAPackage) {
    test::TempStore store;
    // A path under /usr counts as packaged at any depth.
    EXPECT_TRUE(IsPackagedProgramFolder("/usr/bin"));
    EXPECT_TRUE(IsPackagedProgramFolder("/usr/local/lib/vellumark"));
    EXPECT_TRUE(IsPackagedProgramFolder(store.Root() / "missing")); // access() refuses it
    EXPECT_FALSE(IsPackagedProgramFolder(store.Root()));
    std::filesystem::create_directories(store.Root() / "usr" / "bin");
    EXPECT_FALSE(IsPackagedProgramFolder(store.Root() / "usr" / "bin")); // not /usr itself
}

// A program the package manager installed tells of the new version and downloads nothing
// but the information, which goes to the data folder.
TEST_F(UpdateCheckTest, APackagedProgramTellsOfTheNewVersionAndDownloadsNothing) {
    WriteSettings(Due(2));
    m_server.Put("/updates/vm_update", OneUpdate);
    // A program folder under /usr makes the program packaged, so the check only tells of 1.14.
    m_services.ProgramFolder = "/usr/lib/vellumark-test-missing";
    UpdateChecker checker(m_services);
    EXPECT_TRUE(checker.CheckForUpdatesAtStart());
    EXPECT_TRUE(m_offered.empty());
    EXPECT_TRUE(m_installed.empty());
    // Only the list was requested; the item's own file was not downloaded.
    EXPECT_EQ(m_server.RequestedPaths(), std::vector<std::string>{"/updates/vm_update"});
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0],
              QStringLiteral("A newer version of Vellumark is available, namely \r\nVellumark "
                             "1.14\r\nThis copy of Vellumark was installed by your system's "
                             "package manager, so the new version comes through it. Nothing has "
                             "been downloaded."));
    // The list's file is not left in the data folder afterwards either.
    EXPECT_FALSE(std::filesystem::exists(m_store.Folder() / UpdateInfoFileName));

    // The version list's button says the same.
    m_services.PackagedProgram = [] {
        return true;
    };
    // PackagedProgram now answers directly, and choosing version 2 from the list shows the message
    // again instead of installing.
    UpdateChecker listing(m_services);
    UpdateItem item;
    item.Platform = "Linux";
    item.Major = 2;
    item.Title = "Vellumark 2";
    listing.InstallChosenVersion(item);
    EXPECT_TRUE(m_installed.empty());
    EXPECT_EQ(m_prompts.Messages().size(), 2u);
}

TEST_F(UpdateCheckTest, ThePromptsOtherAnswers) {
    m_server.Put("/updates/vm_update", OneUpdate);
    WriteSettings(Due(2));
    m_promptValue = 1;
    UpdateChecker checker(m_services);
    // Answer 1 opens the version list with the one item, and index 0 as the best.
    ASSERT_TRUE(checker.RunUpdateCheck(false));
    EXPECT_EQ(m_listed, (std::vector<std::pair<std::size_t, int>>{{1u, 0}}));
    m_promptValue = 0;
    // Answer 0 neither installs nor lists.
    ASSERT_TRUE(checker.RunUpdateCheck(false));
    EXPECT_TRUE(m_installed.empty());
    EXPECT_EQ(m_listed.size(), 1u);
}

TEST_F(UpdateCheckTest, NoNewerVersionSaysSoOnTop) {
    WriteSettings(Due(2));
    // The only item is for another platform, so nothing qualifies.
    m_server.Put("/updates/vm_update", "<ITEM>\nPlatform=Windows\nVersion=9.0\n<END>\n");
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    // The first message is the retrieval notice; the second, at level 1, says that no update
    // exists.
    ASSERT_EQ(m_info.size(), 2u);
    EXPECT_EQ(m_info[1].Message, QStringLiteral("No updates are available"));
    EXPECT_EQ(m_info[1].Critical, 1);
    EXPECT_TRUE(m_offered.empty());
}

TEST_F(UpdateCheckTest, AFailedRetrievalKeepsTheCheckDue) {
    // Nothing is served at the list's address, so retrieval fails.
    WriteSettings(Due(2));
    UpdateChecker checker(m_services);
    checker.CheckForUpdatesAtStart();
    EXPECT_EQ(InfoTexts(), (std::vector<QString>{QStringLiteral("Retrieving online update info..."),
                                                 QStringLiteral("Retrieval failed.")}));
    // A failed retrieval does not store Today, so the check stays due, and a later run reports the
    // failure with false.
    EXPECT_EQ(StoredSettings().LastUpdateCheck, Today - 30);
    EXPECT_FALSE(checker.RunUpdateCheck(false));
}

TEST_F(UpdateCheckTest, ChurlBeforeAnyItemIsStoredAtOnceAndUsedNextTime) {
    // A CHURL line before the first item names a new list address, and the served /moved holds the
    // same list.
    m_server.Put("/updates/vm_update", "CHURL=" + m_server.Url("/moved") + "\n" + OneUpdate);
    m_server.Put("/moved", OneUpdate);
    WriteSettings(Due(2));
    UpdateChecker checker(m_services);
    ASSERT_TRUE(checker.RunUpdateCheck(true));
    // The new address is saved during this run, before the next check reads it.
    EXPECT_EQ(StoredSettings().UpdateURL, m_server.Url("/moved"));
    EXPECT_EQ(StoredSettings().LastUpdateCheck, Today - 30); // viewing does not count
    EXPECT_EQ(m_listed, (std::vector<std::pair<std::size_t, int>>{{1u, 0}}));
    // The second run fetches from /moved, so the server saw the two paths in that order.
    ASSERT_TRUE(checker.RunUpdateCheck(true));
    EXPECT_EQ(m_server.RequestedPaths(),
              (std::vector<std::string>{"/updates/vm_update", "/moved"}));
}

TEST_F(UpdateCheckTest, AnAddressWithoutSchemeKeepsTheAddedHttp) {
    const std::string bare = m_server.Url("/updates/vm_update").substr(7);
    WriteSettings({bare, 2, Today - 30, 0, 30});
    m_server.Put("/updates/vm_update", OneUpdate);
    UpdateChecker(m_services).CheckForUpdatesAtStart();
    EXPECT_EQ(StoredSettings().UpdateURL, "http://" + bare);
}

TEST_F(UpdateCheckTest, AFailedSaveIsReportedWithTheErrorNumberAndDescriptionApart) {
    // A data folder that does not exist makes the save fail.
    m_services.DataFolder = m_store.Folder() / "missing";
    UpdateChecker checker(m_services);
    EXPECT_FALSE(checker.SaveUpdateSettings());
    // The message puts the errno value and its text side by side: 2 is ENOENT, "No such file or
    // directory".
    EXPECT_EQ(m_prompts.Messages(),
              std::vector<QString>{QStringLiteral("Error 2 No such file or directory")});
}

// --- Windows ------------------------------------------------------------------------------

UpdateItem MakeItem(const char* title, const char* platform, bool preRelease, bool news,
                    const char* url) {
    // Every item gets version 1.14.2 and a two-line text; only the title, platform, flags and
    // address differ.
    UpdateItem item;
    item.Title = title;
    item.Platform = platform;
    item.PreRelease = preRelease;
    item.News = news;
    item.DownloadURL = url;
    item.Major = 1;
    item.Minor = 14;
    item.Revision = 2;
    item.Text = "First\r\nSecond";
    return item;
}

class UpdateScreenTest : public ::testing::Test {
protected:
    // The first callback receives the items to install, the second the addresses to open.
    UpdateScreenTest()
        : m_screen([this](const UpdateItem& item) { m_installed.push_back(item.DownloadURL); },
                   [this](const QString& url) { m_opened.push_back(url); }) {
        // Index 0 is a pre-release, 1 a normal release for this platform, 2 a release for another
        // platform and 3 a news entry.
        m_items = {MakeItem("Beta", "Linux", true, false, "http://h/beta.dld"),
                   MakeItem("Stable", "Linux", false, false, "http://h/v.dld"),
                   MakeItem("For Mac", "Mac", false, false, "http://h/mac.dmg"),
                   MakeItem("News", "Web", false, true, "abc")};
    }
    void ReleaseMouseAt(int yPixels) {
        // Sends a left-button release at x 10 and the given y in pixels to the version menu
        // control, and the row under y becomes the selection.
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(10, yPixels), QPointF(10, yPixels),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(test::FindControl<VersionMenu>(m_screen, QStringLiteral("picMenu")),
                                &event);
    }

    VersionsWindow m_screen;
    std::vector<UpdateItem> m_items;
    std::vector<std::string> m_installed;
    std::vector<QString> m_opened;
};

TEST_F(UpdateScreenTest, ListsAllButExcludedPreReleasesAndFillsTheRightSide) {
    // The last argument false hides pre-releases, so item 0 is left out of the shown list and item
    // 1 is selected.
    m_screen.Display(m_items, 1, false);
    EXPECT_EQ(m_screen.ShownItems(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_screen.SelectedItem(), 1);
    EXPECT_EQ(test::FindControl<QLabel>(m_screen, QStringLiteral("lblTitle"))->text(),
              QStringLiteral("Stable"));
    EXPECT_EQ(test::FindControl<QLabel>(m_screen, QStringLiteral("lblVersion"))->text(),
              QStringLiteral("1.14.2"));
    EXPECT_EQ(test::FindControl<QLabel>(m_screen, QStringLiteral("lblPlatform"))->text(),
              QStringLiteral("Linux"));
    EXPECT_EQ(test::FindControl<QLabel>(m_screen, QStringLiteral("lblURL"))->text(),
              QStringLiteral("Downloading from: http://h/v.dld"));
    // The text "First\r\nSecond" shows as two blocks.
    EXPECT_EQ(test::FindControl<QPlainTextEdit>(m_screen, QStringLiteral("txtText"))
                  ->document()
                  ->blockCount(),
              2);
    // An item for this platform gets the Update button.
    EXPECT_EQ(test::FindControl<QPushButton>(m_screen, QStringLiteral("cmdDownload"))->text(),
              QStringLiteral("Update"));
    EXPECT_FALSE(
        test::FindControl<QPushButton>(m_screen, QStringLiteral("cmdDownload"))->isHidden());

    ReleaseMouseAt(TwipsToPixels(60 + 300 + 10)); // second row
    EXPECT_EQ(m_screen.SelectedItem(), 2);
    // 60 + 300 + 10 twips lands 10 twips into the second shown row, item 2, whose other platform
    // gets Download.
    EXPECT_EQ(test::FindControl<QPushButton>(m_screen, QStringLiteral("cmdDownload"))->text(),
              QStringLiteral("Download"));
    ReleaseMouseAt(TwipsToPixels(4000)); // below the rows: the last one
    EXPECT_EQ(m_screen.SelectedItem(), 3);
    // The news entry shows no version or address and has no button.
    EXPECT_EQ(test::FindControl<QLabel>(m_screen, QStringLiteral("lblVersion"))->text(), QString());
    EXPECT_EQ(test::FindControl<QLabel>(m_screen, QStringLiteral("lblURL"))->text(), QString());
    EXPECT_TRUE(
        test::FindControl<QPushButton>(m_screen, QStringLiteral("cmdDownload"))->isHidden());

    // With pre-releases included all four items show, and the passed index 0 is selected.
    m_screen.Display(m_items, 0, true);
    EXPECT_EQ(m_screen.ShownItems(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(m_screen.SelectedItem(), 0);
}

TEST_F(UpdateScreenTest, TheSelectedRowIsDrawnWhiteOnTheShadowColour) {
    m_screen.Display(m_items, 2, false); // row 1
    const QImage image =
        test::FindControl<VersionMenu>(m_screen, QStringLiteral("picMenu"))->grab().toImage();
    // Reads the menu's pixel at column x and at a y given in twips.
    const auto at = [&](int x, int yTwips) {
        return image.pixel(x, TwipsToPixels(yTwips));
    };
    const QRgb white = QColor(Qt::white).rgb();
    const QRgb shadow = ButtonShadowColour().rgb();
    // By the same 60-twip top and 300-twip rows, y 370 and 610 fall in the selected row and 70 and
    // 800 in the rows around it. The right edge at 3000 twips has the 3D highlight colour.
    EXPECT_EQ(at(150, 300 + 70), white);
    EXPECT_EQ(at(150, 300 + 310), white);
    EXPECT_EQ(at(150, 70), shadow);
    EXPECT_EQ(at(150, 600 + 200), shadow);
    EXPECT_EQ(at(image.width() - 1, 3000), HighlightColour3D().rgb());
}

TEST_F(UpdateScreenTest, TheButtonInstallsOurVersionsAndOpensOtherLinks) {
    m_screen.Display(m_items, 1, false);
    test::FindControl<QPushButton>(m_screen, QStringLiteral("cmdDownload"))->click();
    EXPECT_EQ(m_installed, std::vector<std::string>{"http://h/v.dld"});
    // Installing an item also hides the window.
    EXPECT_FALSE(m_screen.isVisible());

    m_screen.Display(m_items, 2, false);
    test::FindControl<QPushButton>(m_screen, QStringLiteral("cmdDownload"))->click();
    // An item for another platform opens its address instead of installing.
    EXPECT_EQ(m_opened, std::vector<QString>{QStringLiteral("http://h/mac.dmg")});
    EXPECT_EQ(m_installed.size(), 1u);
}

// Titles, platforms, texts and addresses come from the update server or a link: markup in
// them is shown as written, never rendered (no links, no pictures, no hidden text).
TEST_F(UpdateScreenTest, OutsideTextIsShownAsPlainText) {
    const std::string markup = "<b>Vellumark</b> <a href=\"http://evil\">2.0</a>";
    // Markup goes into the title and address and a tag into the platform. The platform is then set
    // back to Linux, so the item belongs to this platform.
    UpdateItem item =
        MakeItem(markup.c_str(), "<img src=x>", false, false, "http://h/<i>v</i>.dld");
    item.Platform = "Linux";
    m_screen.Display({item}, 0, false);
    for (QLabel* label : {test::FindControl<QLabel>(m_screen, QStringLiteral("lblTitle")),
                          test::FindControl<QLabel>(m_screen, QStringLiteral("lblPlatform")),
                          test::FindControl<QLabel>(m_screen, QStringLiteral("lblURL"))}) {
        // Each label must show plain text and must not open links.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        EXPECT_FALSE(label->openExternalLinks());
    }
    EXPECT_EQ(test::FindControl<QLabel>(m_screen, QStringLiteral("lblTitle"))->text(),
              QString::fromStdString(markup));

    UpdatePrompt prompt;
    // The prompt's welcome label must keep the markup as literal text.
    prompt.Prepare(QString::fromStdString(markup));
    EXPECT_EQ(test::FindControl<QLabel>(prompt, QStringLiteral("lblWelcome"))->textFormat(),
              Qt::PlainText);
    EXPECT_TRUE(test::FindControl<QLabel>(prompt, QStringLiteral("lblWelcome"))
                    ->text()
                    .contains(QString::fromStdString(markup)));

    UpdateProgressWindow progress;
    EXPECT_EQ(test::FindControl<QLabel>(progress, QStringLiteral("MessageLbl"))->textFormat(),
              Qt::PlainText);

    // Both the information box and the question box from MakeMessageBox must show the message as
    // plain text.
    for (const bool question : {false, true}) {
        const auto box = MakeMessageBox(QStringLiteral("The file could not be downloaded from "
                                                       "http://h/<b>x</b>.vmst"),
                                        QStringLiteral("Download Error"), question);
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << question;
    }
}

TEST_F(UpdateScreenTest, AnEmptyListShowsNoItem) {
    // The only item is a pre-release and is hidden, so nothing is selected and the button is
    // hidden.
    m_screen.Display({m_items[0]}, 0, false);
    EXPECT_EQ(m_screen.SelectedItem(), -1);
    EXPECT_TRUE(
        test::FindControl<QPushButton>(m_screen, QStringLiteral("cmdDownload"))->isHidden());
    // A click over the empty menu keeps the selection at -1.
    ReleaseMouseAt(5);
    EXPECT_EQ(m_screen.SelectedItem(), -1);
}

TEST(UpdatePromptWindow, ShowsTheVersionAndGivesTheButtonsIndex) {
    UpdatePrompt prompt;
    prompt.Prepare(QStringLiteral("Vellumark 1.14"));
    EXPECT_EQ(test::FindControl<QLabel>(prompt, QStringLiteral("lblWelcome"))->text(),
              QStringLiteral("A newer version of Vellumark is available, namely \r\nVellumark "
                             "1.14\r\nWould you like to download it?"));
    // Update now, cmdUpdate(2), is the default button.
    EXPECT_TRUE(
        test::FindControl<QPushButton>(prompt, QStringLiteral("cmdUpdate(2)"))->isDefault());
    // Each button sets Value to the index in its name and hides the prompt.
    for (int index : {2, 1, 0}) {
        prompt.Prepare(QStringLiteral("x"));
        prompt.show();
        test::FindControl<QPushButton>(prompt, QStringLiteral("cmdUpdate(%1)").arg(index))->click();
        EXPECT_EQ(prompt.Value(), index);
        EXPECT_FALSE(prompt.isVisible());
    }
    prompt.Prepare(QStringLiteral("x"));
    prompt.show();
    // Closing without a button gives 0, the same as declining.
    prompt.close();
    EXPECT_EQ(prompt.Value(), 0);
}

TEST(UpdateDialogWindow, StartsAtAutomaticAndOnlyOkCloses) {
    UpdateModeDialog dialog;
    // The dialog starts at mode 2, automatic.
    EXPECT_EQ(dialog.SelectedMode(), 2);
    dialog.show();
    // reject, as Escape would send, leaves the dialog open; only OK closes it.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    test::FindControl<QRadioButton>(dialog, QStringLiteral("optUpdate(0)"))->setChecked(true);
    test::FindControl<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.SelectedMode(), 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Check For Updates?"));
}

TEST(UpdateDialogWindow, NamesThePeriodTheSettingsHold) {
    struct Case {
        std::int32_t Days;
        QString Automatic, Asking;
    };
    // Both texts name the period from the settings, 30 days by default; 1 day and 0 days get their
    // own wording.
    const Case cases[] = {
        {UpdateSettings{}.UpdateDays, QStringLiteral("checks for updates once every 30 days, and"),
         QStringLiteral("you will not be asked again for another 30 days.")},
        {7, QStringLiteral("once every 7 days,"), QStringLiteral("again for another 7 days.")},
        {1, QStringLiteral("checks for updates once a day,"),
         QStringLiteral("again until tomorrow.")},
        {0, QStringLiteral("checks for updates at every start,"),
         QStringLiteral("again until the next start.")},
    };
    for (const Case& c : cases) {
        UpdateModeDialog dialog(c.Days);
        const QString automatic =
            test::FindControl<QLabel>(dialog, QStringLiteral("Label3"))->text();
        const QString asking = test::FindControl<QLabel>(dialog, QStringLiteral("Label4"))->text();
        EXPECT_TRUE(automatic.contains(c.Automatic)) << automatic.toStdString();
        EXPECT_TRUE(asking.contains(c.Asking)) << asking.toStdString();
        EXPECT_FALSE(automatic.contains(QStringLiteral("45"))) << automatic.toStdString();
    }
}

} // namespace
} // namespace vm
