/*
 * Tests the subject export and import commands and the window that picks the subject to export.
 * TransferTest builds a temporary store with two subjects and four projects, saves them, and hands
 * the code under test a SharingContext whose message and refresh callbacks record into the
 * fixture. RecordingPrompts notes each file dialog and then lets a scripted service answer every
 * prompt from its queue of file names. Export tests queue the file name before ExportSubject runs
 * with a fixed chooser answer. Import tests then compare the store's lists and files with their
 * state before the import.
 */
#include "sharing/transfer_export.h"
#include "sharing/transfer_import.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/desktop/drive_table.h"
#include "core/store/data_files.h"
#include "core/store/transfer_file.h"
#include "core/store/undo_snapshot.h"
#include "sharing/subject_chooser.h"
#include "tests/sharing/sharing_test_records.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/shown_message.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Records where the file dialogs start and what they offer, and answers from a script.
class RecordingPrompts final : public PromptService {
public:
    // One file dialog as it was requested: Save is true only for a save dialog, and Title holds
    // the request's Text.
    struct Dialog {
        bool Save;
        QString Title;
        QString Folder;
        QString Filter;
    };

    // Only open and save dialogs are recorded, but every request goes on to the script, so a
    // queued file name is used up by the dialog that asks for it.
    PromptReply Ask(const PromptRequest& request) override {
        using Kind = PromptRequest::Kind;
        if (request.PromptKind == Kind::OpenFile || request.PromptKind == Kind::SaveFile)
            Dialogs.push_back({request.PromptKind == Kind::SaveFile, request.Text, request.Folder,
                               request.Filter});
        return m_script.Ask(request);
    }

    // Queuing std::nullopt makes the next file dialog answer as cancelled, as
    // ImportProjectsCancelledDoesNothing relies on.
    void QueueFileName(std::optional<QString> name) { m_script.QueueFileName(std::move(name)); }
    // The script keeps every prompt it answered, so tests can check the text, title and icon of
    // message boxes as well as dialogs.
    const std::vector<ScriptedPromptService::Prompt>& Prompts() const { return m_script.Prompts(); }
    std::vector<QString> Messages() const { return m_script.Messages(); }

    // Public so that tests can read the recorded dialogs directly.
    std::vector<Dialog> Dialogs;

private:
    ScriptedPromptService m_script;
};

// Converts paths so they can be compared with the texts the code shows; fromStdString reads the
// path's bytes as UTF-8.
QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

using Message = test::ShownMessage;

// Each test gets a fresh temporary store, and its messages, dialogs and refresh count start empty.
class TransferTest : public ::testing::Test {
protected:
    TransferTest() {
        // The drive table is built from a data home under the temporary root and a drives variable
        // that maps E to that root.
        DriveSources sources;
        sources.UserDataHome = m_store.Root() / "home";
        sources.DrivesVariable = "E=" + m_store.Root().string();
        m_drives = DriveTable::Build(sources);
        AppState& state = m_store.State();
        state.Settings.InfoOnTop = 1;
        // These stored colours come back as the second field of an export's first line, for
        // example "\"Maths\",255".
        state.SubjectList = {{"Biology", Colour::FromStored(65280), false},
                             {"Maths", Colour::FromStored(255), false}};
        // Maths has two open projects, Essay and the Urgent Exam, and the Delivered Quiz; an
        // export of Maths writes only the first two, so it reports 2 projects.
        state.ProjectList = {
            test::SharedProject(1, "Essay", "Maths", 45000),
            test::SharedProject(2, "Lab", "Biology", 45001),
            test::SharedProject(3, "Exam", "Maths", 45010, ProjectClass::Urgent),
            test::SharedProject(4, "Quiz", "Maths", 44990, ProjectClass::Delivered)};
        // One past the highest ID in the list, so an import that takes no new ID must leave it at
        // 5.
        state.NextProjectID = 5;
        // Saving first gives the import tests a file baseline to compare their results against.
        EXPECT_FALSE(SaveSubjects(state));
        EXPECT_FALSE(SaveProjects(state));
    }

    SharingContext Context() {
        SharingContext context{m_store.State(), m_prompts, m_drives};
        // The level is stored as an int, so a test can check it against 0 or 1 directly.
        context.ShowMessage = [this](const QString& text, InfoLevel critical) {
            m_messages.push_back({text, static_cast<int>(critical)});
        };
        context.RefreshDisplay = [this] {
            ++m_refreshes;
        };
        return context;
    }

    // A file name is queued only when one is given; the chooser lambda ignores the state and
    // always returns the fixed choice and export name.
    void Export(std::int32_t choice, const QString& name, std::optional<QString> file) {
        if (file)
            m_prompts.QueueFileName(std::move(file));
        SharingContext context = Context();
        ExportSubject(context, [&](const AppState&) { return ExportChoice{choice, name}; });
    }

    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const Message& m : m_messages)
            texts.push_back(m.Text);
        return texts;
    }

    test::TempStore m_store;
    DriveTable m_drives;
    RecordingPrompts m_prompts;
    std::vector<Message> m_messages;
    // Counts RefreshDisplay calls; each import that succeeds is expected to add exactly one.
    int m_refreshes = 0;
};

// The name is chosen without an extension and the file appears as maths.vmst. Each line ends in
// CRLF; the subject line holds name and colour, and each project line holds ID, title, subject,
// date and class, with the Urgent Exam stored as class 2.
TEST_F(TransferTest, ExportOffersTheSaveDialogInTheDocumentsFolderAndSaysWhatItDid) {
    const fs::path chosen = m_store.Root() / "maths";
    Export(1, QStringLiteral("Maths"), Q(chosen));
    ASSERT_EQ(m_prompts.Dialogs.size(), 1U);
    const auto& dialog = m_prompts.Dialogs[0];
    EXPECT_TRUE(dialog.Save);
    EXPECT_EQ(dialog.Title, QStringLiteral("Export Subject to File"));
    EXPECT_EQ(dialog.Filter, QStringLiteral("V.M. Subject Transfer File (*.vmst)"));
    EXPECT_EQ(dialog.Folder, TransferFileFolder());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_TRUE(dialog.Folder == documents || dialog.Folder == QDir::homePath());
    EXPECT_FALSE(dialog.Folder.contains(QStringLiteral("/."))) << "never a hidden folder";
    EXPECT_EQ(ReadBytes(m_store.Root() / "maths.vmst"), "\"Maths\",255\r\n"
                                                        "1,\"Essay\",\"Maths\",45000,0,-1,\"\"\r\n"
                                                        "3,\"Exam\",\"Maths\",45010,2,-1,\"\"\r\n");
    ASSERT_EQ(m_messages.size(), 1U);
    EXPECT_EQ(m_messages[0].Text, QStringLiteral("Exported 2 projects of Maths to ") +
                                      Q(m_store.Root() / "maths.vmst") + QStringLiteral("."));
    // The confirmation goes through ShowMessage at level 1, and no message box is raised through
    // the prompts.
    EXPECT_EQ(m_messages[0].Critical, 1);
    EXPECT_TRUE(m_prompts.Messages().empty());

    // The export name replaces the subject name inside the file, but the message names the subject
    // itself and uses "project" in the singular for a count of one.
    Export(0, QStringLiteral("Bio"), Q(m_store.Root() / "bio.vmst"));
    ASSERT_EQ(m_messages.size(), 2U);
    EXPECT_EQ(m_messages[1].Text, QStringLiteral("Exported 1 project of Biology to ") +
                                      Q(m_store.Root() / "bio.vmst") + QStringLiteral("."));
}

TEST_F(TransferTest, ExportStopsWhenNothingIsChosen) {
    // A choice of -1 means the chooser was cancelled, so no save dialog is ever shown.
    Export(-1, QStringLiteral(" "), std::nullopt);
    EXPECT_TRUE(m_prompts.Dialogs.empty());
    Export(0, QStringLiteral("Biology"), std::nullopt);
    // Both a cancelled dialog and a name holding only a NUL character stop the export after the
    // dialog, so two dialogs are counted and no .vmst file is left in the folder.
    Export(0, QStringLiteral("Biology"), QString(QChar(u'\0')));
    EXPECT_EQ(m_prompts.Dialogs.size(), 2U);
    std::error_code error;
    // The error_code overload ends the loop on a failure instead of throwing.
    for (const auto& entry : fs::directory_iterator(m_store.Root(), error))
        EXPECT_NE(entry.path().extension(), ".vmst");
}

TEST_F(TransferTest, ExportReplacesAnExistingFile) {
    // The old contents are longer than the new ones, so any tail left behind would show in the
    // compared bytes.
    WriteBytes(m_store.Root() / "bio.vmst", "older and much longer contents than the new ones");
    Export(0, QStringLiteral("Bio"), Q(m_store.Root() / "bio.vmst"));
    EXPECT_EQ(ReadBytes(m_store.Root() / "bio.vmst"),
              "\"Bio\",65280\r\n2,\"Lab\",\"Bio\",45001,0,-1,\"\"\r\n");
}

TEST_F(TransferTest, ExportThatCannotWriteSaysSo) {
    // A write into a folder that does not exist is reported through a message box, and nothing is
    // confirmed through ShowMessage.
    Export(0, QStringLiteral("Bio"), Q(m_store.Root() / "missing-folder" / "bio.vmst"));
    ASSERT_EQ(m_prompts.Messages().size(), 1U);
    EXPECT_TRUE(m_prompts.Messages()[0].startsWith(
        QStringLiteral("Unable to export projects due to :Error ")));
    EXPECT_TRUE(m_messages.empty()) << "no export to confirm";
}

// In a folder every user may write to (sticky, like /tmp), a link another user planted under
// the chosen name is not followed to the user's own file.
TEST_F(TransferTest, ExportRefusesALinkAnotherUserPlantedInASharedFolder) {
    const fs::path shared = m_store.Root() / "shared";
    const fs::path own = m_store.Root() / "own.txt";
    fs::create_directories(shared);
    WriteBytes(own, "the user's own file");
    fs::create_symlink(own, shared / "bio.vmst");
    // Mode 01777 makes the folder writable by every user, with the sticky bit set, as /tmp usually
    // is.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    // lchown gives the link itself, not the file it points to, to user and group 65534, which
    // needs root; without root the test is skipped rather than failed.
    if (::lchown((shared / "bio.vmst").c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    Export(0, QStringLiteral("Bio"), Q(shared / "bio.vmst"));
    EXPECT_EQ(ReadBytes(own), "the user's own file");
    EXPECT_EQ(m_prompts.Messages(),
              std::vector<QString>{QStringLiteral(
                  "Unable to export projects due to :Error 13 Permission denied: \"bio.vmst\" is "
                  "a link that another user made in a shared folder, and it is not followed. "
                  "Choose another name")});
}

TEST_F(TransferTest, ExportAndReimportAddsNothing) {
    const fs::path file = m_store.Root() / "maths.vmst";
    Export(1, QStringLiteral("Maths"), Q(file));
    const std::string projectsBefore = m_store.Read("Projects.txt");

    SharingContext context = Context();
    // Re-importing the same projects into the store they came from matches all of them, so nothing
    // is added, no undo is recorded and Projects.txt keeps its bytes, though the display is still
    // refreshed once.
    EXPECT_TRUE(ImportTransferFile(context, Q(file), true));

    // The first text is the export's confirmation and the second is the import's count.
    ASSERT_EQ(Texts().size(), 2U);
    EXPECT_EQ(Texts()[1], QStringLiteral("Added 0 of 2 projects to your list."));
    EXPECT_EQ(m_messages[1].Critical, 1);
    EXPECT_FALSE(m_store.State().Undo) << "an import that changed nothing has nothing to undo";
    EXPECT_EQ(m_store.State().ProjectList.size(), 4U);
    EXPECT_EQ(m_store.Read("Projects.txt"), projectsBefore);
    EXPECT_EQ(m_refreshes, 1);
}

TEST_F(TransferTest, ImportIntoAnotherStoreAddsTheSubjectAndProjects) {
    const fs::path file = m_store.Root() / "physics.vmst";
    // The export name Physics A becomes the subject of every line in the file, so the other store
    // receives a new subject.
    Export(1, QStringLiteral("Physics A"), Q(file));

    test::TempStore friendStore;
    AppState& other = friendStore.State();
    // Imported projects take new IDs from here: Essay becomes 40 and Exam 41.
    other.NextProjectID = 40;
    SharingContext context{other, m_prompts, m_drives};
    context.ShowMessage = [this](const QString& text, InfoLevel critical) {
        m_messages.push_back({text, static_cast<int>(critical)});
    };
    m_messages.clear();
    EXPECT_TRUE(ImportTransferFile(context, Q(file), false));

    EXPECT_EQ(Texts(), (std::vector<QString>{QStringLiteral("Added 2 of 2 projects to your list."),
                                             QStringLiteral("Added Physics A to your subjects.")}));
    EXPECT_EQ(m_messages[1].Critical, 0);
    EXPECT_EQ(friendStore.Read("Subjects.txt"), "\"Physics A\",255\r\n");
    // The first line holds the next free ID, 42, after 40 and 41 were taken.
    EXPECT_EQ(friendStore.Read("Projects.txt"), " 42 \r\n"
                                                "40,\"Essay\",\"Physics A\",45000,0,-1,\"\"\r\n"
                                                "41,\"Exam\",\"Physics A\",45010,2,-1,\"\"\r\n");
}

TEST_F(TransferTest, ImportProjectsAsksForTheFileAndRedisplays) {
    const fs::path file = m_store.Root() / "in.vmst";
    // The single project is Delivered (class 4), so it is counted as added but goes to
    // Completed.txt.
    WriteBytes(file, "\"Art\",5\r\n9,\"Sketch\",\"Art\",45100,4,-2,\"\"\r\n");
    m_prompts.QueueFileName(Q(file));
    SharingContext context = Context();
    ImportProjects(context);

    ASSERT_EQ(m_prompts.Dialogs.size(), 1U);
    // ImportProjects opens an open dialog, not a save dialog, with the same .vmst filter as the
    // export.
    EXPECT_FALSE(m_prompts.Dialogs[0].Save);
    EXPECT_EQ(m_prompts.Dialogs[0].Title, QStringLiteral("Select File to Import"));
    EXPECT_EQ(m_prompts.Dialogs[0].Filter, QStringLiteral("V.M. Subject Transfer File (*.vmst)"));
    EXPECT_EQ(m_refreshes, 1);
    // A Delivered line goes straight to the history and takes no new ID.
    EXPECT_EQ(m_store.State().NextProjectID, 5);
    EXPECT_NE(m_store.Read("Completed.txt").find("\"Sketch\",\"Art\",45100,4"), std::string::npos);
    EXPECT_EQ(Texts(), (std::vector<QString>{QStringLiteral("Added 1 of 1 projects to your list."),
                                             QStringLiteral("Added Art to your subjects.")}));
}

TEST_F(TransferTest, ImportProjectsCancelledDoesNothing) {
    // The cancelled dialog ends the command before any message, box or refresh.
    m_prompts.QueueFileName(std::nullopt);
    SharingContext context = Context();
    ImportProjects(context);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(m_prompts.Messages().empty());
    EXPECT_EQ(m_refreshes, 0);
}

TEST_F(TransferTest, MissingFileIsNamedInTheNotFoundBox) {
    const fs::path file = m_store.Root() / "gone.vmst";
    SharingContext context = Context();
    // The path is padded with spaces; the box names the file without them, so the name is trimmed
    // before it is looked up.
    EXPECT_FALSE(
        ImportTransferFile(context, QStringLiteral("  ") + Q(file) + QStringLiteral(" "), true));
    const auto& prompts = m_prompts.Prompts();
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].Text, QStringLiteral("The file ") + Q(file) +
                                   QStringLiteral(" could not be found. Please make sure you "
                                                  "have selected a .vmst file."));
    EXPECT_EQ(prompts[0].Title, QStringLiteral("File Not Found"));
    EXPECT_EQ(prompts[0].Icon, MessageIcon::Exclamation);
    EXPECT_TRUE(m_messages.empty());
}

// One Art subject line followed by count project lines with IDs 0 to count minus one, all
// identical apart from their ID and title.
std::string ManyProjectLines(std::size_t count) {
    std::string text = "\"Art\",5\r\n";
    for (std::size_t i = 0; i < count; ++i)
        text += std::to_string(i) + ",\"P" + std::to_string(i) + "\",\"Art\",45000,0,-1,\"\"\r\n";
    return text;
}

// Every kind of broken file must raise exactly one error box and leave the lists, the next ID and
// all three store files as they were before.
TEST_F(TransferTest, BrokenFileGivesTheErrorBoxAndChangesNothing) {
    const std::string good = "\"Art\",5\r\n1,\"Sketch\",\"Art\",45100,0,-2,\"\"\r\n";
    std::string binary;
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>((i * 37) & 0xFF);
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Reason; // nullptr: any reason
    } cases[] = {
        {"empty", "", "the file is not a subject transfer file"},
        {"truncated", good + "2,\"Paint\",\"Art\",451",
         "the file is not a subject transfer file (line 3 cannot be read)"},
        {"quote in a name", good + "2,\"Pa\"int\",\"Art\",45101,0,-2,\"\"\r\n",
         "the file is not a subject transfer file (line 3 cannot be read)"},
        {"missing fields", good + "2,\"Paint\",\"Art\"\r\n",
         "the file is not a subject transfer file (line 3 cannot be read)"},
        {"huge number", good + "2,\"Paint\",\"Art\",4510199999999,0,-2,\"\"\r\n",
         "the file is not a subject transfer file (line 3 cannot be read)"},
        {"binary", binary, nullptr},
        {"100,000 lines", ManyProjectLines(100000), "the file holds more than 10,000 projects"},
        {"a title of 15 MB",
         good + "2,\"" + std::string(15 * 1024 * 1024, 'x') + "\",\"Art\",45101,0,-2,\"\"\r\n",
         "the title on line 3 is longer than 1,000 characters"},
    };
    // Read once before the loop, so every case is compared with the same baseline.
    const std::string subjects = m_store.Read("Subjects.txt");
    const std::string projects = m_store.Read("Projects.txt");
    const std::string completed = m_store.Read("Completed.txt");
    for (const auto& c : cases) {
        const fs::path file = m_store.Root() / "broken.vmst";
        WriteBytes(file, c.Bytes);
        // Counting the prompts before each case shows that every case adds exactly one box,
        // whatever the earlier cases added.
        const std::size_t promptsBefore = m_prompts.Prompts().size();
        SharingContext context = Context();
        EXPECT_FALSE(ImportTransferFile(context, Q(file), true)) << c.Name;

        ASSERT_EQ(m_prompts.Prompts().size(), promptsBefore + 1) << c.Name;
        const auto& box = m_prompts.Prompts().back();
        const QString start = QStringLiteral("An error occurred while importing the projects: ");
        if (c.Reason != nullptr)
            EXPECT_EQ(box.Text, start + QString::fromLatin1(c.Reason) + QStringLiteral("."))
                << c.Name;
        else
            EXPECT_TRUE(box.Text.startsWith(start)) << c.Name;
        EXPECT_EQ(box.Title, QStringLiteral("Error")) << c.Name;
        EXPECT_EQ(box.Icon, MessageIcon::Exclamation) << c.Name;
        EXPECT_EQ(m_store.State().ProjectList.size(), 4U) << c.Name;
        EXPECT_EQ(m_store.State().SubjectList.size(), 2U) << c.Name;
        EXPECT_EQ(m_store.State().NextProjectID, 5) << c.Name;
        EXPECT_EQ(m_store.Read("Subjects.txt"), subjects) << c.Name;
        EXPECT_EQ(m_store.Read("Projects.txt"), projects) << c.Name;
        EXPECT_EQ(m_store.Read("Completed.txt"), completed) << c.Name;
    }
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_refreshes, 0);
}

TEST_F(TransferTest, AnImportIsOfferedForUndoAndUndoneToTheByte) {
    const fs::path file = m_store.Root() / "in.vmst";
    WriteBytes(file, "\"Art\",5\r\n"
                     "9,\"Sketch\",\"Art\",45100,0,-2,\"\"\r\n"
                     "10,\"Old sketch\",\"Art\",45000,4,-2,\"\"\r\n");
    // Completed.txt may not exist before the import; "<missing>" records its absence, so undo must
    // also remove a file that the import created.
    std::map<std::string, std::string> before;
    for (const char* name : {"Subjects.txt", "Projects.txt", "Completed.txt"})
        before[name] = m_store.Exists(name) ? m_store.Read(name) : "<missing>";
    std::vector<QString> offers;
    SharingContext context = Context();
    // The undo offer replaces the plain count message, and sealing the snapshot at that point is
    // what makes the import undoable.
    context.OfferUndo = [&](const QString& text, InfoLevel) {
        offers.push_back(text);
        EXPECT_TRUE(SealUndoSnapshot(m_store.State()));
    };
    ASSERT_TRUE(ImportTransferFile(context, Q(file), true));
    ASSERT_EQ(offers, std::vector<QString>{QStringLiteral("Added 2 of 2 projects to your list.")});
    // The undo entry names the import by the file's name alone, without its folder.
    ASSERT_EQ(m_store.State().Undo->Action, "the import of in.vmst");

    // Undo must restore every file to its exact bytes and bring back the lists and the next ID.
    EXPECT_EQ(UndoLastAction(m_store.State()).Outcome, UndoOutcome::Undone);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(m_store.Exists(name) ? m_store.Read(name) : "<missing>", bytes) << name;
    EXPECT_EQ(m_store.State().ProjectList.size(), 4U);
    EXPECT_EQ(m_store.State().SubjectList.size(), 2U);
    EXPECT_EQ(m_store.State().NextProjectID, 5);
}

// ---- The chooser window ----

struct ChooserSteps {
    // The name of the case, used both in test names and in failure output.
    const char* Name;
    int Select;          // index picked in SubjList, -1 for none
    const char* Typed;   // typed into ChNameTxt, then
    const char* Retyped; // replaced by this (nullptr: left)
    int TickAfterwards;  // -1 leave, 0 clear, 1 tick ChNameChk
    bool Press;          // press Select
    // Expected index from Choice(), where -1 means no choice was made.
    std::int32_t Choice;
    // Expected ExportName(), which is checked only when a choice was made.
    const char* ExportName;
    // Expected state of ChNameChk once all the steps have run.
    bool Ticked;
};

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const ChooserSteps& steps, std::ostream* out) {
    *out << steps.Name;
}

class SubjChooseFTest : public ::testing::TestWithParam<ChooserSteps> {};

TEST_P(SubjChooseFTest, ChoiceAndExportName) {
    const ChooserSteps& s = GetParam();
    // The window lists the subjects it is given in order, with nothing selected at first and
    // SelectBut disabled until a subject is picked.
    SubjectChooser window(
        {{"Biology", Colour::FromStored(1), false}, {"Maths", Colour::FromStored(2), true}});
    auto* list = window.findChild<QComboBox*>(QStringLiteral("SubjList"));
    auto* check = window.findChild<QCheckBox*>(QStringLiteral("ChNameChk"));
    auto* text = window.findChild<QLineEdit*>(QStringLiteral("ChNameTxt"));
    auto* select = window.findChild<QPushButton*>(QStringLiteral("SelectBut"));
    ASSERT_TRUE(list && check && text && select);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Select Subject To Export"));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), QStringLiteral("Maths"));
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_FALSE(select->isEnabled());

    if (s.Select >= 0)
        list->setCurrentIndex(s.Select);
    // Picking a subject is what enables SelectBut.
    EXPECT_EQ(select->isEnabled(), s.Select >= 0);
    text->setText(QString::fromUtf8(s.Typed));
    if (s.Retyped)
        text->setText(QString::fromUtf8(s.Retyped));
    if (s.TickAfterwards >= 0)
        check->setChecked(s.TickAfterwards == 1);
    if (s.Press)
        select->click();

    EXPECT_EQ(check->isChecked(), s.Ticked);
    EXPECT_EQ(window.Choice(), s.Choice);
    if (s.Choice >= 0) {
        EXPECT_EQ(window.ExportName(), QString::fromUtf8(s.ExportName));
    }
}

// Typing text ticks ChNameChk and clearing it unticks it again. A tick with no text exports the
// name " ", while text with the box unticked exports the subject's own name. Without a press of
// SelectBut, or without a selection, there is no choice, even when the box is ticked.
INSTANTIATE_TEST_SUITE_P(
    Steps, SubjChooseFTest,
    ::testing::Values(
        ChooserSteps{"OwnName", 1, "", nullptr, -1, true, 1, "Maths", false},
        ChooserSteps{"TypedName", 1, "Physics A", nullptr, -1, true, 1, "Physics A", true},
        ChooserSteps{"TypedThenCleared", 0, "Physics", "", -1, true, 0, "Biology", false},
        ChooserSteps{"TickedWithoutText", 0, "", nullptr, 1, true, 0, " ", true},
        ChooserSteps{"UntickedWithText", 1, "Physics A", nullptr, 0, true, 1, "Maths", false},
        ChooserSteps{"NotPressed", 1, "", nullptr, -1, false, -1, "", false},
        ChooserSteps{"NothingSelected", -1, "Art", nullptr, -1, true, -1, "", true}),
    [](const auto& param) { return std::string(param.param.Name); });

// Rejecting the window clears the choice even after a subject was picked.
TEST(SubjectChooser, ClosingLeavesNoChoice) {
    SubjectChooser window({{"Biology", Colour::FromStored(1), false}});
    window.findChild<QComboBox*>(QStringLiteral("SubjList"))->setCurrentIndex(0);
    // reject() stands for closing the window without pressing SelectBut.
    window.reject();
    EXPECT_EQ(window.Choice(), -1);
}

} // namespace
} // namespace vm
