#include "sharing/backup_drive_identity.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/backup/sync_state.h"
#include "core/desktop/drive_table.h"
#include "core/store/backup_store_record.h"
#include "core/store/data_files.h"
#include "sharing/backup_sync.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t BaseTime = 1700000000;

// A data folder on drive E and two sticks, each with a backup store of its own; drive F is
// whichever stick is plugged in.
class BackupDriveIdentityTest : public ::testing::Test {
protected:
    BackupDriveIdentityTest() {
        fs::create_directories(m_local.Root() / "home");
        AppState& state = m_local.State();
        state.Settings.BackupDrive = 'F';
        state.Settings.ShowAllMessages = 1;
        m_local.Write("Projects.txt", "3\r\n1,\"Essay\",\"Maths\",45000,0,-1,\"\"\r\n");
        for (test::TempStore* stick : {&m_stickA, &m_stickB})
            stick->Write("Projects.txt", "3\r\n1,\"Other\",\"Maths\",45000,0,-1,\"\"\r\n");
        EXPECT_FALSE(SaveSyncState(m_stickA.Folder(), {"STICKA", {}, {}}));
        EXPECT_FALSE(SaveSyncState(m_stickB.Folder(), {"STICKB", {}, {}}));
        // This store has synchronised with both before.
        const std::map<std::string, SyncRecord> files{{"Projects.txt", {6, BaseTime, 1}}};
        EXPECT_FALSE(
            SaveSyncState(m_local.Folder(), {"LOCAL", {{"STICKA", files}, {"STICKB", files}}, {}}));
        PlugIn(m_stickA);
    }

    void PlugIn(const test::TempStore& stick) {
        DriveSources sources;
        sources.UserDataHome = m_local.Root() / "home";
        sources.DrivesVariable =
            "E=" + m_local.Root().string() + ";F=" + stick.Root().string() + ":removable";
        m_drives = DriveTable::Build(sources);
    }

    SharingContext Context() {
        SharingContext context{m_local.State(), m_prompts, m_drives};
        context.ShowMessage = [this](const QString& text, InfoLevel) {
            m_messages.push_back(text);
        };
        context.ReloadStore = [this] {
            LoadProjects(m_local.State());
        };
        context.Beep = [] {
        };
        return context;
    }

    // The check on the two state files as a synchronisation reads them.
    bool Confirm() {
        SharingContext context = Context();
        return ConfirmBackupDriveIdentity(context, ReadSyncState(m_local.Folder()).State,
                                          ReadSyncState(m_drives.DataFolderOn('F'), false).State);
    }

    std::size_t Questions() const { return m_prompts.Questions().size(); }

    test::TempStore m_local;
    test::TempStore m_stickA;
    test::TempStore m_stickB;
    DriveTable m_drives;
    ScriptedPromptService m_prompts;
    std::vector<QString> m_messages;
};

TEST_F(BackupDriveIdentityTest, TheSameStickGoesOnWithoutAQuestion) {
    EXPECT_TRUE(Confirm());
    EXPECT_TRUE(Confirm());
    EXPECT_EQ(Questions(), 0U);
    const auto record = LoadBackupStoreRecord(m_local.Folder());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Letter, 'F');
    EXPECT_EQ(record->StoreID, "STICKA");
}

TEST_F(BackupDriveIdentityTest, AnotherStickUnderTheLetterAsksAndNoIsKept) {
    EXPECT_TRUE(Confirm());
    PlugIn(m_stickB);
    m_prompts.QueueAnswer(false);
    EXPECT_FALSE(Confirm());
    ASSERT_EQ(Questions(), 1U);
    const QString question = m_prompts.Questions().front();
    EXPECT_TRUE(question.contains(QString::fromStdString(m_stickB.Root().string())))
        << question.toStdString();
    ASSERT_EQ(m_messages.size(), 1U);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("Not synchronised")));

    // Refused once: passed over with the message, not asked every 90 seconds.
    EXPECT_FALSE(Confirm());
    EXPECT_EQ(Questions(), 1U);
    EXPECT_EQ(m_messages.size(), 2U);

    // The right stick back: on as before.
    PlugIn(m_stickA);
    EXPECT_TRUE(Confirm());
    EXPECT_EQ(Questions(), 1U);
}

TEST_F(BackupDriveIdentityTest, YesTakesTheOtherStickFromNowOn) {
    EXPECT_TRUE(Confirm());
    PlugIn(m_stickB);
    m_prompts.QueueAnswer(true);
    EXPECT_TRUE(Confirm());
    EXPECT_TRUE(Confirm());
    EXPECT_EQ(Questions(), 1U);
    EXPECT_EQ(LoadBackupStoreRecord(m_local.Folder())->StoreID, "STICKB");
    // And the first stick is now the other one.
    PlugIn(m_stickA);
    EXPECT_FALSE(Confirm());
    EXPECT_EQ(Questions(), 2U);
}

// A stick whose state names no store (a new one, or one whose state was lost) names no
// other store either: it is merged as an unrelated store, which loses nothing, so nothing
// is asked. A state written anew by a computer that knew the stick names its former ID, by
// which the other computers still know it.
TEST_F(BackupDriveIdentityTest, AStickWithoutAStoreIDIsTakenAndKnownByItsFormerID) {
    EXPECT_TRUE(Confirm());
    test::TempStore fresh;
    PlugIn(fresh);
    EXPECT_TRUE(Confirm());
    EXPECT_EQ(Questions(), 0U);
    EXPECT_FALSE(SaveSyncState(fresh.Folder(), {"RENEWED", {}, "STICKA"}));
    EXPECT_TRUE(Confirm());
    EXPECT_EQ(Questions(), 0U);
    EXPECT_EQ(LoadBackupStoreRecord(m_local.Folder())->StoreID, "RENEWED");
}

TEST_F(BackupDriveIdentityTest, ANewLetterOrAForgottenRecordTakesTheStickThere) {
    EXPECT_TRUE(Confirm());
    PlugIn(m_stickB);
    m_local.State().Settings.BackupDrive = 'G'; // chosen in the options: a drive not here
    EXPECT_TRUE(Confirm());
    m_local.State().Settings.BackupDrive = 'F';
    EXPECT_FALSE(ForgetBackupStoreRecord(m_local.Folder()));
    EXPECT_TRUE(Confirm());
    EXPECT_EQ(Questions(), 0U);
    EXPECT_EQ(LoadBackupStoreRecord(m_local.Folder())->StoreID, "STICKB");
}

TEST_F(BackupDriveIdentityTest, ARecordOfAStoreThisStateNoLongerKnowsIsNotKept) {
    EXPECT_TRUE(Confirm());
    fs::remove(m_local.Folder() / "Sync State");
    PlugIn(m_stickB);
    EXPECT_TRUE(Confirm());
    EXPECT_EQ(Questions(), 0U);
}

TEST_F(BackupDriveIdentityTest, ARefusedStickIsLeftAsItWasBySynchronisation) {
    {
        SharingContext context = Context();
        SynchroniseBackup(context, SyncDirection::Norm);
    }
    const std::string localProjects = m_local.Read("Projects.txt");
    PlugIn(m_stickB);
    const std::string stickProjects = m_stickB.Read("Projects.txt");
    m_local.Write("Projects.txt", "3\r\n1,\"Changed\",\"Maths\",45000,0,-1,\"\"\r\n");
    m_prompts.QueueAnswer(false);
    SharingContext context = Context();
    SynchroniseBackup(context, SyncDirection::Norm);
    EXPECT_EQ(Questions(), 1U);
    EXPECT_EQ(m_stickB.Read("Projects.txt"), stickProjects);
    EXPECT_FALSE(m_stickB.Exists("Subjects.txt")) << "nothing prepared on the refused stick";
    EXPECT_NE(localProjects, "");
}

// The stick's state file is read once, without following a link: a linked one names no
// store to ask about, and the synchronisation refuses it.
TEST_F(BackupDriveIdentityTest, ALinkedStateOnTheStickAsksNothingAndIsRefused) {
    {
        SharingContext context = Context();
        SynchroniseBackup(context, SyncDirection::Norm);
    }
    ASSERT_EQ(LoadBackupStoreRecord(m_local.Folder())->StoreID, "STICKA");
    const fs::path elsewhere = m_stickB.Root() / "elsewhere";
    fs::create_directories(elsewhere);
    EXPECT_FALSE(SaveSyncState(elsewhere, {"ELSEWHERE", {}, {}}));
    fs::remove(m_stickB.Folder() / "Sync State");
    fs::create_symlink(elsewhere / "Sync State", m_stickB.Folder() / "Sync State");
    PlugIn(m_stickB);
    m_messages.clear();

    SharingContext context = Context();
    SynchroniseBackup(context, SyncDirection::Norm);
    EXPECT_EQ(Questions(), 0U);
    EXPECT_TRUE(std::any_of(m_messages.begin(), m_messages.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("\"Sync State\" on the backup drive is a symbolic"));
    })) << (m_messages.empty() ? std::string() : m_messages.back().toStdString());
    EXPECT_EQ(LoadSyncState(elsewhere).StoreID, "ELSEWHERE");
}

} // namespace
} // namespace vm
