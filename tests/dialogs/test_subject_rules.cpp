/*
 * Tests the subject rules the dialogs call: how names are stored and compared, and how subjects
 * are created, renamed, deleted and restored by undo, along with project removal, save-error texts
 * and the accessors that guard indices. Each test builds its own SubjectStore and fills in
 * subjects and projects; SaveAll writes the files and ReloadFromFiles reads them back where
 * deletion is involved. Answers are queued before the call under test, and the store's prompts
 * record every question in the order asked. Renames and deletions run as parameterised tables of
 * cases.
 */
#include "dialogs/subject_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store/data_files.h"
#include "core/store/undo_snapshot.h"
#include "dialogs/subject_actions.h"
#include "tests/dialogs/subject_fixture.h"
#include "tests/support/record_printers.h"

namespace vm {
namespace {

using Names = std::vector<std::string>;
using test::SubjectStore;

// Substring test used when only one line of a written file matters.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Double quotes become two single quotes, since names are written inside quotes in Subjects.txt.
// Each CR and each LF becomes its own space, so "\r\n" gives two spaces. Other bytes, including
// multibyte UTF-8, pass through unchanged, and an empty name stays empty.
TEST(SubjectRules, StoredNamesNeverHoldADoubleQuote) {
    const std::pair<std::string, std::string> cases[] = {
        {"Maths", "Maths"},
        {"My \"Big\" One", "My ''Big'' One"},
        {"\"", "''"},
        {"It's", "It's"},
        {"Line\r\nbreak\n", "Line  break "},
        {"", ""},
        {"Fran\xC3\xA7"
         "ais \"B\"",
         "Fran\xC3\xA7"
         "ais ''B''"},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(StoredSubjectName(typed), stored) << typed;
}

// The "name taken" check and the subject order fold case by one rule: two names the check
// calls the same keep their places in the sorted list whichever comes first (the order sees
// them as equal), and two it tells apart are put in one order whichever comes first.
TEST(SubjectRules, NameTakenAgreesWithTheSubjectOrder) {
    // Same means the name check and the sort should both treat the two names as one name.
    struct Case {
        std::string Existing;
        std::string Typed;
        bool Same;
    };
    const Case cases[] = {
        {"\xC3\x89tudes", "\xC3\xA9tudes", true},                       // Études
        {"\xC3\x84rger", "\xC3\xA4rger", true},                         // Ärger
        {"\xCE\x86\xCE\xBB\xCE\xB3", "\xCE\xAC\xCE\xBB\xCE\xB3", true}, // Άλγ
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",
         true},                                         // ΟΔΟΣ, οδος
        {"\xD0\x94\xD0\x90", "\xD0\xB4\xD0\xB0", true}, // ДА
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         true}, // Łódź
        {"Stra\xC3\x9F"
         "e",
         "Strasse", false}, // ß stays
        {"etudes", "\xC3\xA9tudes", false},
        {"\xCE\xA3\xCE\xB1", "\xCE\xA4\xCE\xB1", false}, // Σα, Τα
    };
    // The colours tell the two records apart, since after case folding their names may compare
    // equal. If the sort keeps equal names in input order, Existing leads in forward and Typed
    // leads in backward. Names the sort tells apart put the same record first in both runs.
    for (const auto& c : cases) {
        AppState state;
        state.SubjectList = {{c.Existing, Rgb(1, 0, 0), false}};
        const bool taken = CheckSubjectName(state, c.Typed, -1) == SubjectNameProblem::Taken;
        const Colour existing = Rgb(1, 0, 0);
        const Colour typed = Rgb(2, 0, 0);
        std::vector<SubjectRecord> forward = {{c.Existing, existing, false},
                                              {c.Typed, typed, false}};
        std::vector<SubjectRecord> backward = {{c.Typed, typed, false},
                                               {c.Existing, existing, false}};
        SortSubjects(forward);
        SortSubjects(backward);
        const bool equalInOrder = forward[0].Colour == existing && backward[0].Colour == typed;
        const bool oneOrder = forward[0].Colour == backward[0].Colour;
        EXPECT_EQ(taken, c.Same) << c.Existing << " / " << c.Typed;
        EXPECT_EQ(equalInOrder, c.Same) << c.Existing << " / " << c.Typed;
        EXPECT_EQ(oneOrder, !c.Same) << c.Existing << " / " << c.Typed;
    }
}

// The names sort without regard to case, so "chemistry" falls between Biology and Physics. Each
// line is a quoted name, a comma, the stored colour and CRLF. Rgb(128, 128, 128) is stored as
// 8421504 and Rgb(255, 0, 0) as 255. Each creation refreshes once, giving 2, and new subjects
// start visible.
TEST(SubjectRules, CreatingASubjectSortsTheListAndWritesTheFile) {
    SubjectStore store;
    store.AddSubjects(
        {{"Biology", Colour::FromStored(100), false}, {"Physics", Colour::FromStored(200), true}});

    CreateSubject(store.Context(), "chemistry", Rgb(255, 0, 0));
    CreateSubject(store.Context(), "Art \"A\"", Rgb(128, 128, 128));

    EXPECT_EQ(store.SubjectNames(), (Names{"Art ''A''", "Biology", "chemistry", "Physics"}));
    EXPECT_EQ(store.Store().Read("Subjects.txt"), "\"Art ''A''\",8421504\r\n"
                                                  "\"Biology\",100\r\n"
                                                  "\"chemistry\",255\r\n"
                                                  "\"Physics\",200\r\n");
    EXPECT_FALSE(store.State().SubjectList[2].Hidden);
    EXPECT_TRUE(store.State().SubjectList[3].Hidden) << "others keep their flags";
    EXPECT_EQ(store.Refreshes, 2);
    EXPECT_TRUE(store.Prompts().Prompts().empty());
}

// Matching is exact and case-sensitive. Projects in the Delivered and Complete classes still count
// as using the subject.
TEST(SubjectRules, SubjectHasProjectsMatchesExactlyAndCountsEveryClass) {
    SubjectStore store;
    store.AddProject(1, "Essay", "Maths", ProjectClass::Delivered);
    store.AddProject(2, "Lab", "Physics", ProjectClass::Complete);
    EXPECT_TRUE(SubjectHasProjects(store.State(), "Maths"));
    EXPECT_TRUE(SubjectHasProjects(store.State(), "Physics"));
    EXPECT_FALSE(SubjectHasProjects(store.State(), "maths"));
    EXPECT_FALSE(SubjectHasProjects(store.State(), "Math"));
    EXPECT_FALSE(SubjectHasProjects(store.State(), ""));
}

// Answer is queued for the update-projects question, and Asked says whether that question should
// appear.
struct RenameCase {
    const char* Typed;
    bool Answer;
    bool Asked;
    const char* ProjectsCarry; // the subject of project 1 afterwards
};

class RenameTest : public ::testing::TestWithParam<RenameCase> {};

// Maths is used by projects 1 and 3, the second of them Delivered. Any real rename, including a
// change of case alone, asks once; Yes moves both projects to the new name and No leaves them on
// Maths. Typing the stored name unchanged asks nothing. In every case, one refresh follows.
TEST_P(RenameTest, AsksOnceAndRenamesTheProjectsOnYes) {
    const RenameCase& c = GetParam();
    SubjectStore store;
    store.AddSubjects({{"Art", Colour::FromStored(1), false},
                       {"Maths", Colour::FromStored(2), false},
                       {"Music", Colour::FromStored(3), false}});
    store.AddProject(1, "Essay", "Maths");
    store.AddProject(2, "Song", "Music");
    store.AddProject(3, "Old", "Maths", ProjectClass::Delivered);
    store.SaveAll();
    store.Prompts().QueueAnswer(c.Answer);

    FinishEditSubject(store.Context(), 1, c.Typed, Rgb(1, 2, 3));

    const auto questions = store.Prompts().Questions();
    ASSERT_EQ(questions.size(), c.Asked ? 1u : 0u);
    if (c.Asked) {
        EXPECT_EQ(store.Prompts().Prompts()[0].Text, UpdateProjectsText);
        EXPECT_EQ(store.Prompts().Prompts()[0].Title, QStringLiteral("Update Projects?"));
    }
    const std::string stored = StoredSubjectName(c.Typed);
    // The edited subject keeps its place even when its name now sorts elsewhere.
    EXPECT_EQ(store.SubjectNames(), (Names{"Art", stored, "Music"}));
    EXPECT_EQ(store.State().SubjectList[1].Colour, Rgb(1, 2, 3));
    EXPECT_EQ(store.Store().Read("Subjects.txt"), "\"Art\",1\r\n\"" + stored + "\"," +
                                                      std::to_string(Rgb(1, 2, 3).Stored()) +
                                                      "\r\n\"Music\",3\r\n");
    // Projects are listed in id order, so projects 1 and 3 both carry the expected name.
    EXPECT_EQ(store.ProjectSubjects(), (Names{c.ProjectsCarry, "Music", c.ProjectsCarry}));
    EXPECT_TRUE(Contains(store.Store().Read("Projects.txt"),
                         std::string("1,\"Essay\",\"") + c.ProjectsCarry + "\","));
    EXPECT_EQ(store.Refreshes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    SubjectRules, RenameTest,
    ::testing::Values(RenameCase{"Zoology", true, true, "Zoology"},
                      RenameCase{"Zoology", false, true, "Maths"},
                      RenameCase{"maths", true, true, "maths"}, // a change of case is a rename
                      RenameCase{"Maths", true, false, "Maths"},
                      RenameCase{"\"Pure\" Maths", true, true, "''Pure'' Maths"}));

// No project uses Maths, so no question is asked and the Physics project is untouched.
TEST(SubjectRules, RenamingAnUnusedSubjectAsksNothing) {
    SubjectStore store;
    store.AddSubjects({{"Maths", Colour::FromStored(2), false}});
    store.AddProject(1, "Essay", "Physics");
    FinishEditSubject(store.Context(), 0, "Algebra", Colour::FromStored(2));
    EXPECT_TRUE(store.Prompts().Prompts().empty());
    EXPECT_EQ(store.SubjectNames(), Names{"Algebra"});
    EXPECT_EQ(store.ProjectSubjects(), Names{"Physics"});
}

TEST(SubjectRules, AnEditForAVanishedEntryChangesNothing) {
    SubjectStore store;
    store.AddSubjects({{"Maths", Colour::FromStored(2), false}});
    FinishEditSubject(store.Context(), 1, "Algebra", Colour::FromStored(5));
    FinishEditSubject(store.Context(), -1, "Algebra", Colour::FromStored(5));
    EXPECT_EQ(store.SubjectNames(), Names{"Maths"});
    EXPECT_FALSE(store.Store().Exists("Subjects.txt"));
}

// Ask false skips both questions. Answers are queued in order, Asked is the expected number of
// questions, and Deleted says whether the subject goes.
struct DeleteCase {
    const char* Name;
    const char* Subject;
    bool Ask;
    std::vector<Answer> Answers;
    std::size_t Asked;
    bool Deleted;
    Names SubjectsAfter;
    Names ProjectsAfter;
    const char* Told; // the information window's message; "" for none
};

class DeleteTest : public ::testing::TestWithParam<DeleteCase> {};

// The callback passed to DeleteSubject runs once per deletion, before the save and the reload. The
// index is 1 for Maths and 0 for Art. A case with no queued answer shows that an unanswered
// question keeps the subject.
TEST_P(DeleteTest, DeletesOnlyOnYesAndReloadsTheStore) {
    const DeleteCase& c = GetParam();
    SubjectStore store;
    store.AddSubjects({{"Art", Colour::FromStored(1), false},
                       {"Maths", Colour::FromStored(2), false},
                       {"Music", Colour::FromStored(3), false}});
    store.AddProject(1, "Essay", "Maths");
    store.AddProject(2, "Song", "Music");
    store.AddProject(3, "Sums", "Maths", ProjectClass::Urgent);
    store.SaveAll();
    store.ReloadFromFiles();
    for (const Answer answer : c.Answers)
        store.Prompts().QueueChoice(answer);
    const std::string subjectsBefore = store.Store().Read("Subjects.txt");
    int hidden = 0;
    const int index = c.Subject == std::string("Maths") ? 1 : 0;

    DeleteSubject(store.Context(), index, c.Ask, [&] {
        ++hidden;
        EXPECT_EQ(store.Reloads, 0) << "the manager hides before the save and the reload";
    });

    const auto& prompts = store.Prompts().Prompts();
    ASSERT_EQ(store.Prompts().Questions().size(), c.Asked) << c.Name;
    if (c.Asked >= 1) {
        EXPECT_EQ(prompts[0].Text, QStringLiteral("Would you like to delete the subject ") +
                                       QString::fromLatin1(c.Subject) + QStringLiteral("?"))
            << c.Name;
        EXPECT_EQ(prompts[0].Title, QStringLiteral("Delete Subject?"));
        EXPECT_EQ(prompts[0].PromptKind, ScriptedPromptService::Kind::YesNoCancel);
    }
    if (c.Asked == 2) {
        EXPECT_EQ(prompts[1].Text,
                  QStringLiteral("Would you like to delete all projects belonging to Maths?"));
        EXPECT_EQ(prompts[1].Title, QStringLiteral("Delete Associated Projects?"));
        EXPECT_EQ(prompts[1].PromptKind, ScriptedPromptService::Kind::YesNoCancel);
    }
    EXPECT_EQ(hidden, c.Deleted ? 1 : 0) << c.Name;
    EXPECT_EQ(store.Reloads, c.Deleted ? 1 : 0) << c.Name;
    EXPECT_EQ(store.SubjectNames(), c.SubjectsAfter) << c.Name;
    EXPECT_EQ(store.ProjectSubjects(), c.ProjectsAfter) << c.Name;
    if (c.Deleted)
        EXPECT_FALSE(
            Contains(store.Store().Read("Subjects.txt"), "\"" + std::string(c.Subject) + "\""))
            << c.Name;
    else
        EXPECT_EQ(store.Store().Read("Subjects.txt"), subjectsBefore) << c.Name;
    EXPECT_TRUE(store.Prompts().Messages().empty());
    // An empty Told means no information message is expected.
    if (*c.Told == '\0') {
        EXPECT_TRUE(store.InfoMessages.empty()) << c.Name;
    } else {
        ASSERT_EQ(store.InfoMessages.size(), 1u) << c.Name;
        EXPECT_EQ(store.InfoMessages[0].first, QString::fromLatin1(c.Told)) << c.Name;
    }
    // Only the user's own deletion can be undone.
    EXPECT_EQ(store.State().Undo.has_value(), c.Deleted && c.Ask) << c.Name;
}

// The project list holds Essay, Song and Sums in that order, with two of them under Maths.
const Names AllSubjects{"Art", "Maths", "Music"};
const Names AllProjects{"Maths", "Music", "Maths"};

// Cancel at the second question undoes nothing because nothing was removed yet: subjects, projects
// and files all stay as they were. The tutorial case deletes with no question and no message.
INSTANTIATE_TEST_SUITE_P(
    SubjectRules, DeleteTest,
    ::testing::Values(
        DeleteCase{"with its projects",
                   "Maths",
                   true,
                   {Answer::Yes, Answer::Yes},
                   2,
                   true,
                   {"Art", "Music"},
                   {"Music"},
                   "Deleted the subject Maths and its projects."},
        DeleteCase{"keeping its projects",
                   "Maths",
                   true,
                   {Answer::Yes, Answer::No},
                   2,
                   true,
                   {"Art", "Music"},
                   AllProjects,
                   "Deleted the subject Maths."},
        DeleteCase{"cancelled at the projects",
                   "Maths",
                   true,
                   {Answer::Yes, Answer::Cancel},
                   2,
                   false,
                   AllSubjects,
                   AllProjects,
                   ""},
        DeleteCase{"no", "Maths", true, {Answer::No}, 1, false, AllSubjects, AllProjects, ""},
        DeleteCase{
            "cancel", "Maths", true, {Answer::Cancel}, 1, false, AllSubjects, AllProjects, ""},
        DeleteCase{"the default answer keeps it",
                   "Maths",
                   true,
                   {},
                   1,
                   false,
                   AllSubjects,
                   AllProjects,
                   ""},
        // The tutorials delete without the question; the projects stay.
        DeleteCase{"tutorial", "Maths", false, {}, 0, true, {"Art", "Music"}, AllProjects, ""},
        DeleteCase{"unused subject",
                   "Art",
                   true,
                   {Answer::Yes},
                   1,
                   true,
                   {"Maths", "Music"},
                   AllProjects,
                   "Deleted the subject Art."},
        DeleteCase{"unused subject kept by default",
                   "Art",
                   true,
                   {},
                   1,
                   false,
                   AllSubjects,
                   AllProjects,
                   ""}));

// OfferUndo is called once after the deletion. Its handler seals the snapshot, so UndoLastAction
// restores both files byte for byte, along with the subject and project lists.
TEST(SubjectRules, ADeletionUndoneGivesBackTheSubjectItsProjectsAndTheFiles) {
    SubjectStore store;
    store.AddSubjects(
        {{"Art", Colour::FromStored(1), false}, {"Maths", Colour::FromStored(2), false}});
    store.AddProject(1, "Essay", "Maths");
    store.AddProject(2, "Sketch", "Art");
    store.SaveAll();
    store.ReloadFromFiles();
    const std::string subjects = store.Store().Read("Subjects.txt");
    const std::string projects = store.Store().Read("Projects.txt");
    int offers = 0;
    store.Context().OfferUndo = [&](const QString&, InfoLevel) {
        ++offers;
        EXPECT_TRUE(SealUndoSnapshot(store.State()));
    };
    store.Prompts().QueueChoice(Answer::Yes);
    store.Prompts().QueueChoice(Answer::Yes);

    DeleteSubject(store.Context(), 1, true);
    ASSERT_EQ(offers, 1);
    ASSERT_EQ(store.SubjectNames(), Names{"Art"});
    ASSERT_EQ(store.Store().Read("Projects.txt").find("Essay"), std::string::npos);

    EXPECT_EQ(UndoLastAction(store.State()).Outcome, UndoOutcome::Undone);
    EXPECT_EQ(store.Store().Read("Subjects.txt"), subjects);
    EXPECT_EQ(store.Store().Read("Projects.txt"), projects);
    EXPECT_EQ(store.SubjectNames(), (Names{"Art", "Maths"}));
    EXPECT_EQ(store.ProjectSubjects(), (Names{"Maths", "Art"}));
}

// Matching projects are marked Removed in memory rather than erased, and the file is written
// without them. The Song line shows the written project format.
TEST(SubjectRules, RemovedProjectsAreMarkedAndLeftOutOfTheFile) {
    SubjectStore store;
    store.AddProject(1, "Essay", "Maths");
    store.AddProject(2, "Song", "Music");
    RemoveSubjectProjects(store.Context(), "Maths");
    EXPECT_EQ(store.State().ProjectList[0].Class, ProjectClass::Removed);
    EXPECT_EQ(store.State().ProjectList[1].Class, ProjectClass::Normal);
    const std::string projects = store.Store().Read("Projects.txt");
    EXPECT_FALSE(Contains(projects, "Essay"));
    EXPECT_TRUE(Contains(projects, "2,\"Song\",\"Music\",39480,0,-1,\"\"\r\n"));
}

// BreakFolder makes every save fail with error 2. Three prompts appear in order: the subject save
// error with an empty title, the update question (answered Yes), then the project save error
// titled "Error".
TEST(SubjectRules, FailedSavesAreReportedWithTheirOwnTexts) {
    SubjectStore store;
    store.AddSubjects({{"Maths", Colour::FromStored(2), false}});
    store.AddProject(1, "Essay", "Maths");
    store.BreakFolder();
    store.Prompts().QueueAnswer(true);

    FinishEditSubject(store.Context(), 0, "Algebra", Colour::FromStored(2));

    const auto& prompts = store.Prompts().Prompts();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].Text,
              QStringLiteral("Error saving subjects. Error 2 No such file or directory"));
    EXPECT_TRUE(prompts[0].Title.isEmpty()) << "the application's own title";
    EXPECT_EQ(prompts[1].Text, UpdateProjectsText);
    EXPECT_EQ(prompts[2].Text,
              QStringLiteral("Unable to save projects due to :Error 2 No such file or directory"));
    EXPECT_EQ(prompts[2].Title, QStringLiteral("Error"));
    // The lists keep the change, so the next save tries again.
    EXPECT_EQ(store.ProjectSubjects(), Names{"Algebra"});
}

// SetSubjectHidden treats -1 as nothing selected: it changes nothing and still returns true, while
// an index past the end returns false. The getters return defaults for every invalid index: not
// hidden, a default Colour and an empty name.
TEST(SubjectRules, VisibilityAccessorsGuardTheIndex) {
    SubjectStore store;
    store.AddSubjects({{"Maths", Colour::FromStored(0x123456), false}});
    AppState& state = store.State();

    EXPECT_TRUE(SetSubjectHidden(state, 0, true));
    EXPECT_TRUE(SubjectHiddenAt(state, 0));
    EXPECT_EQ(SubjectColourAt(state, 0), Colour::FromStored(0x123456));
    EXPECT_TRUE(SetSubjectHidden(state, -1, false)) << "nothing selected is no failure";
    EXPECT_TRUE(SubjectHiddenAt(state, 0));
    EXPECT_FALSE(SetSubjectHidden(state, 1, false));
    for (const int invalid : {-1, 1, 7}) {
        EXPECT_FALSE(SubjectHiddenAt(state, invalid));
        EXPECT_EQ(SubjectColourAt(state, invalid), Colour{});
        EXPECT_TRUE(GetSubject(state, invalid).Name.empty());
    }
    EXPECT_EQ(GetSubject(state, 0).Name, "Maths");
    EXPECT_EQ(VisibilityErrorText(9),
              QStringLiteral("Could not set the subject's visibility. (9)"));
}

} // namespace
} // namespace vm
