/*
 * Tests the subject transfer file. TransferFileText writes one subject line and one
 * comma-separated line per exportable project of a subject, with lines ending CRLF.
 * ParseTransferFile turns such text into a subject name, a colour and projects, refusing the whole
 * file at the first fault. ParseTransferFileChecked also reports the kind of fault and its line,
 * which TransferErrorText words. ReadTransferFile adds reading from disk, size limits and
 * Windows-1252 conversion. AddTransferFile merges a parsed file into AppState, skipping
 * duplicates, giving new IDs and adding the subject when it is missing. FindProject and
 * WithTransferExtension support the same flow.
 */
#include "core/store/transfer_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/files/text_file.h"
#include "tests/support/record_printers.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

// Builds a project from the fields that a transfer line carries, with class, weighting and notes
// defaulted.
ProjectRecord Project(std::int32_t id, std::string title, std::string subject, std::int32_t due,
                      ProjectClass projectClass = ProjectClass::Normal, std::int32_t weighting = -1,
                      std::string notes = {}) {
    ProjectRecord p;
    p.ID = id;
    p.Title = std::move(title);
    p.Subject = std::move(subject);
    p.DueDate = due;
    p.Class = projectClass;
    p.Weighting = weighting;
    p.Notes = std::move(notes);
    return p;
}

// Subject index 1 is Maths with stored colour 255. Maths holds projects 17, 19 (Delivered) and 20,
// and Biology holds 18. With IDs 17 to 20 in use and NextProjectID 21, imported projects start at
// 21.
AppState StateWithMaths() {
    AppState state;
    state.SubjectList = {{"Biology", Colour::FromStored(65280), false},
                         {"Maths", Colour::FromStored(255), false}};
    state.ProjectList = {
        Project(17, "Essay", "Maths", 39480, ProjectClass::Normal, -1, "first|second"),
        Project(18, "Lab", "Biology", 39481),
        Project(19, "Old test", "Maths", 39400, ProjectClass::Delivered),
        Project(20, "Exam", "Maths", 39500, ProjectClass::Urgent, 40),
    };
    state.NextProjectID = 21;
    return state;
}

// Each project line holds the ID, quoted title, quoted subject, due date, class number, weighting
// and quoted notes. Delivered project 19 and Biology's project are left out. Normal is written as
// 0 and Urgent as 2, and the '|' in the notes is kept as written.
TEST(TransferFileText, WritesTheSubjectLineAndItsProjectsThatAreNotDelivered) {
    const AppState state = StateWithMaths();
    EXPECT_EQ(TransferFileText(state, 1, "Maths"),
              "\"Maths\",255\r\n"
              "17,\"Essay\",\"Maths\",39480,0,-1,\"first|second\"\r\n"
              "20,\"Exam\",\"Maths\",39500,2,40,\"\"\r\n");
}

// The export name replaces the subject both on the subject line and in every project line.
TEST(TransferFileText, CarriesTheExportNameOnEveryLine) {
    const AppState state = StateWithMaths();
    EXPECT_EQ(TransferFileText(state, 1, "Physics A"),
              "\"Physics A\",255\r\n"
              "17,\"Essay\",\"Physics A\",39480,0,-1,\"first|second\"\r\n"
              "20,\"Exam\",\"Physics A\",39500,2,40,\"\"\r\n");
}

// With both exportable projects delivered, the output is just the subject line. A name made of one
// space is still written.
TEST(TransferFileText, SubjectWithoutExportableProjectsIsOneLine) {
    AppState state = StateWithMaths();
    state.ProjectList[0].Class = ProjectClass::Delivered;
    state.ProjectList[3].Class = ProjectClass::Delivered;
    EXPECT_EQ(TransferFileText(state, 1, " "), "\" \",255\r\n");
}

// A double quote typed as the export name would make the file unreadable.
TEST(TransferFileText, ExportNameWithADoubleQuoteStillReadsBack) {
    const AppState state = StateWithMaths();
    const auto file = ParseTransferFile(TransferFileText(state, 1, "5\" Lab"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->SubjectName, "5'' Lab");
    ASSERT_EQ(file->Projects.size(), 2U);
    EXPECT_EQ(file->Projects[0].Subject, "5'' Lab");
}

// A subjects file may hold a damaged colour with a top byte or a sign; the transfer file
// carries the colour the subject shows, which its reader accepts.
TEST(TransferFileText, DamagedSubjectColourExportsAsShown) {
    AppState state = StateWithMaths();
    for (const std::int32_t stored : {-1, 0x01FE00FF, std::numeric_limits<std::int32_t>::min()}) {
        state.SubjectList[1].Colour = Colour::FromStored(stored);
        const std::string text = TransferFileText(state, 1, "Maths");
        const auto file = ParseTransferFile(text);
        ASSERT_TRUE(file) << text;
        EXPECT_EQ(file->Colour, state.SubjectList[1].Colour.Shown()) << stored;
        EXPECT_EQ(file->Colour.StoredHighByte, 0) << stored;
    }
}

// Stored colour 255 parses as Rgb(255, 0, 0). Projects keep the file's order, so Exam is second.
TEST(ParseTransferFile, ReadsWhatTheExportWrote) {
    const auto file = ParseTransferFile(TransferFileText(StateWithMaths(), 1, "Maths"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->SubjectName, "Maths");
    EXPECT_EQ(file->Colour, Rgb(255, 0, 0));
    ASSERT_EQ(file->Projects.size(), 2U);
    const ProjectRecord& exam = file->Projects[1];
    EXPECT_EQ(exam.ID, 20);
    EXPECT_EQ(exam.Title, "Exam");
    EXPECT_EQ(exam.Subject, "Maths");
    EXPECT_EQ(exam.DueDate, 39500);
    EXPECT_EQ(exam.Class, ProjectClass::Urgent);
    EXPECT_EQ(exam.Weighting, 40);
    EXPECT_EQ(file->Projects[0].Notes, "first|second");
}

// These are tolerated: no final line end, bare LF line ends, blank lines between records, spaces
// around numbers, and empty quoted texts. Class 4 and weighting -2 also parse.
TEST(ParseTransferFile, AcceptsSoundVariations) {
    const struct {
        const char* Name;
        std::string Text;
        std::size_t Projects;
    } cases[] = {
        {"subject line only", "\"Maths\",255\r\n", 0},
        {"no final line end", "\"Maths\",255", 0},
        {"line feeds alone", "\"Maths\",255\n1,\"A\",\"Maths\",45000,0,-2,\"\"\n", 1},
        {"blank lines", "\"Maths\",255\r\n\r\n1,\"A\",\"Maths\",45000,4,-2,\"\"\r\n\r\n", 1},
        {"blanks around numbers", "\"Maths\", 255\r\n 1 ,\"A\",\"Maths\", 45000 ,0,-2,\"\"\r\n", 1},
        {"empty texts", "\"\",0\r\n0,\"\",\"\",0,0,0,\"\"\r\n", 1},
    };
    for (const auto& c : cases) {
        const auto file = ParseTransferFile(c.Text);
        ASSERT_TRUE(file) << c.Name;
        EXPECT_EQ(file->Projects.size(), c.Projects) << c.Name;
    }
}

// A valid subject line and project line, used as building blocks for longer test files.
const std::string SubjectLine = "\"Maths\",255\r\n";
const std::string GoodLine = "1,\"Essay\",\"Maths\",45000,0,-1,\"\"\r\n";

std::string ManyLines(std::size_t count) {
    std::string text = SubjectLine;
    for (std::size_t i = 0; i < count; ++i)
        text += GoodLine;
    return text;
}

// Every byte value from 0 to 255, including NUL and the control characters.
std::string AllBytes() {
    std::string text;
    for (int i = 0; i < 256; ++i)
        text += static_cast<char>(i);
    return text;
}

struct BrokenCase {
    const char* Name;
    std::string Text;
};

// Each case must be refused as a whole, even when good lines come first. Colours must lie in
// 0..16777215, and numbers must be integers that fit 32 bits. Classes 5, 255 and -1 are refused.
// The date 2147483647 and a date before year 100 are refused, as are weighting 40000, control
// characters and NUL, and one project more than MaxTransferProjects.
std::vector<BrokenCase> BrokenFiles() {
    return {
        {"empty", ""},
        {"blank lines only", "\r\n  \r\n"},
        {"truncated subject line", "\"Mat"},
        {"subject without colour", "\"Maths\"\r\n"},
        {"subject name unquoted", "Maths,255\r\n"},
        {"quote inside the subject name", "\"Ma\"ths\",255\r\n"},
        {"colour as text", "\"Maths\",\"red\"\r\n"},
        {"colour too large", "\"Maths\",16777216\r\n"},
        {"colour negative", "\"Maths\",-1\r\n"},
        {"truncated project line", SubjectLine + GoodLine + "2,\"Lab\",\"Ma"},
        {"missing fields", SubjectLine + "1,\"Essay\",\"Maths\",45000,0\r\n"},
        {"extra field", SubjectLine + "1,\"Essay\",\"Maths\",45000,0,-1,\"\",7\r\n"},
        {"quote inside a title", SubjectLine + "1,\"Es\"say\",\"Maths\",45000,0,-1,\"\"\r\n"},
        {"title unquoted", SubjectLine + "1,Essay,\"Maths\",45000,0,-1,\"\"\r\n"},
        {"date as text", SubjectLine + "1,\"Essay\",\"Maths\",\"soon\",0,-1,\"\"\r\n"},
        {"huge id", SubjectLine + "99999999999,\"Essay\",\"Maths\",45000,0,-1,\"\"\r\n"},
        {"huge date", SubjectLine + "1,\"Essay\",\"Maths\",2147483647,0,-1,\"\"\r\n"},
        {"date before the year 100", SubjectLine + "1,\"Essay\",\"Maths\",-657435,0,-1,\"\"\r\n"},
        {"huge weighting", SubjectLine + "1,\"Essay\",\"Maths\",45000,0,40000,\"\"\r\n"},
        {"unknown class", SubjectLine + "1,\"Essay\",\"Maths\",45000,5,-1,\"\"\r\n"},
        {"removed class", SubjectLine + "1,\"Essay\",\"Maths\",45000,255,-1,\"\"\r\n"},
        {"negative class", SubjectLine + "1,\"Essay\",\"Maths\",45000,-1,-1,\"\"\r\n"},
        {"decimal number", SubjectLine + "1,\"Essay\",\"Maths\",45000.5,0,-1,\"\"\r\n"},
        {"control character in notes",
         SubjectLine + "1,\"Essay\",\"Maths\",45000,0,-1,\"a\x01z\"\r\n"},
        {"NUL in the subject name", std::string("\"Ma\0ths\",255\r\n", 14)},
        {"binary", AllBytes()},
        {"binary after a good start", SubjectLine + GoodLine + AllBytes()},
        {"too many projects", ManyLines(MaxTransferProjects + 1)},
    };
}

TEST(ParseTransferFile, RejectsBrokenFilesWhole) {
    for (const BrokenCase& c : BrokenFiles())
        EXPECT_FALSE(ParseTransferFile(c.Text)) << c.Name;
}

// Exactly MaxTransferProjects project lines are accepted, the boundary next to the refused case
// above.
TEST(ParseTransferFile, ReadsAsManyProjectsAsTheLimit) {
    const auto file = ParseTransferFile(ManyLines(MaxTransferProjects));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Projects.size(), MaxTransferProjects);
}

TEST(ParseTransferFile, RejectsAHundredThousandLines) {
    EXPECT_FALSE(ParseTransferFile(ManyLines(100000)));
}

// Inputs the fuzzer found worth keeping.
TEST(ParseTransferFile, FuzzFindings) {
    const struct {
        const char* Name;
        std::string Text;
        bool Sound;
    } cases[] = {
        {"lone carriage return inside a line", "\"Maths\",255\r\r\n", false},
        {"quote right after the comma", "\"Maths\",\"", false},
        {"minus alone", "\"Maths\",-\r\n", false},
        {"plus sign", "\"Maths\",+255\r\n", true},
        {"most negative number", SubjectLine + "-2147483648,\"A\",\"Maths\",45000,0,-2,\"\"", true},
        {"one past the most negative", SubjectLine + "-2147483649,\"A\",\"Maths\",45000,0,-2,\"\"",
         false},
        {"tab in a title", SubjectLine + "1,\"A\tB\",\"Maths\",45000,0,-2,\"\"", true},
        {"only a comma", ",", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTransferFile(c.Text).has_value(), c.Sound) << c.Name;
}

TEST(ReadTransferFile, TellsAMissingFileFromABrokenOne) {
    test::TempStore store;
    const auto missing = ReadTransferFile(store.Folder() / "none.vmst");
    EXPECT_FALSE(missing.File);
    EXPECT_EQ(missing.Error, TransferReadError::NotFound);

    const auto folder = ReadTransferFile(store.Folder());
    EXPECT_FALSE(folder.File);
    EXPECT_EQ(folder.Error, TransferReadError::Unreadable);

    store.Write("broken.vmst", "\"Maths\"");
    const auto broken = ReadTransferFile(store.Folder() / "broken.vmst");
    EXPECT_FALSE(broken.File);
    EXPECT_EQ(broken.Error, TransferReadError::NotTransferFile);
    EXPECT_EQ(TransferErrorText(broken),
              "the file is not a subject transfer file (line 1 cannot be read)");
}

// Text that is not UTF-8 is read as Windows-1252 and converted, so the single bytes E7 and E9 come
// back as two-byte UTF-8 sequences.
TEST(ReadTransferFile, ReadsAWindows1252File) {
    test::TempStore store;
    store.Write("old.vmst", "\"Fran\xE7"
                            "ais\",255\r\n1,\"Caf\xE9\",\"Fran\xE7"
                            "ais\",45000,0,-2,\"\"\r\n");
    const auto read = ReadTransferFile(store.Folder() / "old.vmst");
    ASSERT_TRUE(read.File);
    EXPECT_EQ(read.File->SubjectName, "Fran\xC3\xA7"
                                      "ais");
    EXPECT_EQ(read.File->Projects[0].Title, "Caf\xC3\xA9");
}

// A file of SubjectLine followed by MaxTransferFileBytes spaces is over the limit and is refused
// before parsing, with the size message.
TEST(ReadTransferFile, RefusesAnOversizedFile) {
    test::TempStore store;
    store.Write("big.vmst", SubjectLine + std::string(MaxTransferFileBytes, ' '));
    const auto read = ReadTransferFile(store.Folder() / "big.vmst");
    EXPECT_FALSE(read.File);
    EXPECT_EQ(TransferErrorText(read), "the file is larger than 16 MB");
}

// Joins count copies of piece, reserving space first because some counts are in the tens of
// thousands.
std::string Repeated(std::string_view piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST(ParseTransferFile, TakesTextsAsLongAsAStudentWritesAndRefusesLongerOnes) {
    const std::string e = "\xC3\xA9"; // one character in two bytes
    const struct {
        const char* Name;
        std::string Subject;
        std::string Title;
        std::string Notes;
        std::optional<TransferReadError> Refused;
        std::string Text;
    } cases[] = {
        {"longest title", "Art", std::string(1000, 't'), "", std::nullopt, ""},
        {"longest title in two-byte characters", "Art", Repeated(e, 1000), "", std::nullopt, ""},
        {"longest notes", "Art", "T", Repeated("n|", 50000), std::nullopt, ""},
        {"title one too long", "Art", Repeated(e, 1001), "", TransferReadError::TitleTooLong,
         "the title on line 3 is longer than 1,000 characters"},
        {"fifteen megabyte title", "Art", std::string(15 * 1024 * 1024, 't'), "",
         TransferReadError::TitleTooLong, "the title on line 3 is longer than 1,000 characters"},
        {"notes one too long", "Art", "T", std::string(100001, 'n'),
         TransferReadError::NotesTooLong, "the notes on line 3 are longer than 100,000 characters"},
        {"subject name too long", std::string(1001, 's'), "T", "", TransferReadError::NameTooLong,
         "the subject name on line 1 is longer than 1,000 characters"},
    };
    for (const auto& c : cases) {
        const std::string text = "\"" + c.Subject + "\",255\r\n" + "1,\"Short\",\"" + c.Subject +
                                 "\",45000,0,-2,\"\"\r\n" + "2,\"" + c.Title + "\",\"" + c.Subject +
                                 "\",45001,0,-2,\"" + c.Notes + "\"\r\n";
        const TransferRead read = ParseTransferFileChecked(text);
        EXPECT_EQ(read.File.has_value(), !c.Refused) << c.Name;
        if (!c.Refused) {
            ASSERT_TRUE(read.File) << c.Name;
            EXPECT_EQ(read.File->Projects.at(1).Title, c.Title) << c.Name;
            continue;
        }
        EXPECT_EQ(read.Error, *c.Refused) << c.Name;
        EXPECT_EQ(TransferErrorText(read), c.Text) << c.Name;
    }
}

TEST(ParseTransferFile, NamesTheLineThatIsNoProjectLine) {
    const TransferRead read = ParseTransferFileChecked("\r\n\"Art\",5\r\n"
                                                       "1,\"Sketch\",\"Art\",45100,0,-2,\"\"\r\n"
                                                       "\r\n"
                                                       "2,\"Paint\",\"Art\"\r\n");
    EXPECT_FALSE(read.File);
    EXPECT_EQ(read.Error, TransferReadError::NotTransferFile);
    EXPECT_EQ(read.Line, 5u);
    EXPECT_EQ(TransferErrorText(ParseTransferFileChecked("")),
              "the file is not a subject transfer file");
}

// Both projects get fresh IDs 21 and 22, and NextProjectID ends at 23. Class 1 reads as Important,
// and recurrence is Never. The missing subject is appended with colour Rgb(123, 0, 0).
TEST(AddTransferFile, AddsTheSubjectAndNewProjectsWithNewIDs) {
    AppState state = StateWithMaths();
    const auto file = ParseTransferFile("\"Physics\",123\r\n"
                                        "5,\"Waves\",\"Physics\",45000,1,20,\"n\"\r\n"
                                        "6,\"Optics\",\"Physics\",45001,0,-2,\"\"\r\n");
    ASSERT_TRUE(file);
    const ImportSummary summary = AddTransferFile(state, *file);
    EXPECT_EQ(summary.Added, 2);
    EXPECT_EQ(summary.Read, 2);
    EXPECT_TRUE(summary.SubjectAdded);
    ASSERT_EQ(state.SubjectList.size(), 3U);
    EXPECT_EQ(state.SubjectList.back().Name, "Physics");
    EXPECT_EQ(state.SubjectList.back().Colour, Rgb(123, 0, 0));
    ASSERT_EQ(state.ProjectList.size(), 6U);
    EXPECT_EQ(state.ProjectList[4].ID, 21);
    EXPECT_EQ(state.ProjectList[4].Title, "Waves");
    EXPECT_EQ(state.ProjectList[4].Class, ProjectClass::Important);
    EXPECT_EQ(state.ProjectList[4].Weighting, 20);
    EXPECT_EQ(state.ProjectList[4].Notes, "n");
    EXPECT_EQ(state.ProjectList[4].Recurrence, RecurrenceKind::Never);
    EXPECT_EQ(state.ProjectList[5].ID, 22);
    EXPECT_EQ(state.NextProjectID, 23);
}

// A duplicate needs the same title (case-sensitive), subject and date as a project that is not
// delivered. Class, weighting and notes are ignored. The existing Maths colour is kept although
// the file says 999, and no subject is added.
TEST(AddTransferFile, FollowsTheDuplicateRule) {
    const struct {
        const char* Name;
        std::string Line;
        bool Added;
    } cases[] = {
        {"same title, subject and date", "9,\"Essay\",\"Maths\",39480,3,99,\"other\"", false},
        {"another subject", "9,\"Essay\",\"Biology\",39480,0,-1,\"\"", true},
        {"another date", "9,\"Essay\",\"Maths\",39481,0,-1,\"\"", true},
        {"title differs in case", "9,\"essay\",\"Maths\",39480,0,-1,\"\"", true},
        {"delivered before: imported again", "9,\"Old test\",\"Maths\",39400,0,-1,\"\"", true},
    };
    for (const auto& c : cases) {
        AppState state = StateWithMaths();
        const auto file = ParseTransferFile("\"Maths\",999\r\n" + c.Line + "\r\n");
        ASSERT_TRUE(file) << c.Name;
        const ImportSummary summary = AddTransferFile(state, *file);
        EXPECT_EQ(summary.Added, c.Added ? 1 : 0) << c.Name;
        EXPECT_EQ(summary.Read, 1) << c.Name;
        EXPECT_EQ(state.ProjectList.size(), c.Added ? 5U : 4U) << c.Name;
        EXPECT_FALSE(summary.SubjectAdded) << c.Name;
        EXPECT_EQ(state.SubjectList[1].Colour, Rgb(255, 0, 0))
            << c.Name << ": the user's colour stays";
    }
}

// The second import finds every project already present, so it reads 2 and adds 0.
TEST(AddTransferFile, ImportingTwiceAddsNothingTheSecondTime) {
    AppState state = StateWithMaths();
    const auto file = ParseTransferFile(TransferFileText(state, 1, "Physics A"));
    ASSERT_TRUE(file);
    const ImportSummary first = AddTransferFile(state, *file);
    EXPECT_EQ(first.Added, 2);
    EXPECT_TRUE(first.SubjectAdded);
    const ImportSummary second = AddTransferFile(state, *file);
    EXPECT_EQ(second.Added, 0);
    EXPECT_EQ(second.Read, 2);
    EXPECT_FALSE(second.SubjectAdded);
    EXPECT_EQ(state.ProjectList.size(), 6U);
}

// As the rows show, the delivered line takes ID 21 without advancing NextProjectID. The next
// project therefore also gets 21, and NextProjectID ends at 22.
TEST(AddTransferFile, DeliveredLineIsImportedWithoutAdvancingNextProjectID) {
    AppState state = StateWithMaths();
    const auto file = ParseTransferFile("\"Maths\",255\r\n"
                                        "1,\"Done\",\"Maths\",45000,4,-1,\"\"\r\n"
                                        "2,\"Open\",\"Maths\",45001,0,-1,\"\"\r\n");
    ASSERT_TRUE(file);
    const ImportSummary summary = AddTransferFile(state, *file);
    EXPECT_EQ(summary.Added, 2);
    ASSERT_EQ(state.ProjectList.size(), 6U);
    EXPECT_EQ(state.ProjectList[4].Class, ProjectClass::Delivered);
    EXPECT_EQ(state.ProjectList[4].ID, 21);
    EXPECT_EQ(state.ProjectList[5].ID, 21);
    EXPECT_EQ(state.NextProjectID, 22);
}

// Starting at 17, IDs 17 to 20 are skipped, so the new ones are 21 and 22. Starting at 32767, the
// second ID goes round to 0. Starting at 2147483647, the first keeps that value and the second
// goes to 0; in both cases NextProjectID ends at 1.
TEST(AddTransferFile, NewProjectsSkipIDsInUseAndNeverWrapNegative) {
    const struct {
        const char* Name;
        std::int32_t NextProjectID;
        std::vector<std::int32_t> Expected; // the IDs of the two imported projects
        std::int32_t NextAfter;
    } cases[] = {
        {"IDs in use are skipped", 17, {21, 22}, 23},
        {"the end of the range goes round to 0", 32767, {32767, 0}, 1},
        {"far above the range goes back to 0", 2147483647, {2147483647, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        AppState state = StateWithMaths(); // IDs 17 to 20 in use
        state.NextProjectID = c.NextProjectID;
        const auto file = ParseTransferFile("\"Physics\",123\r\n"
                                            "5,\"Waves\",\"Physics\",45000,1,20,\"n\"\r\n"
                                            "6,\"Optics\",\"Physics\",45001,0,-2,\"\"\r\n");
        ASSERT_TRUE(file);
        AddTransferFile(state, *file);
        ASSERT_EQ(state.ProjectList.size(), 6U);
        EXPECT_EQ(state.ProjectList[4].ID, c.Expected[0]);
        EXPECT_EQ(state.ProjectList[5].ID, c.Expected[1]);
        EXPECT_EQ(state.NextProjectID, c.NextAfter);
    }
}

// The second identical line matches the project the first has just added, so it counts as read but
// is not added.
TEST(AddTransferFile, SameProjectTwiceInOneFileIsAddedOnce) {
    AppState state;
    const auto file = ParseTransferFile(SubjectLine + GoodLine + GoodLine);
    ASSERT_TRUE(file);
    const ImportSummary summary = AddTransferFile(state, *file);
    EXPECT_EQ(summary.Added, 1);
    EXPECT_EQ(summary.Read, 2);
}

// Found by the fuzzer: delivered lines repeated in one file, and lines whose subject is not
// the file's own.
TEST(AddTransferFile, RepeatedDeliveredLinesAndForeignSubjects) {
    AppState state;
    const auto file = ParseTransferFile("\"Art\",6\r\n"
                                        "9,\"Sketch\",\"Art\",45100,4,-2,\"\"\r\n"
                                        "9,\"Sketch\",\"Art\",45100,4,-2,\"\"\r\n"
                                        "9,\"Sketch\",\"Music\",45100,0,-2,\"\"\r\n"
                                        "9,\"Sketch\",\"Music\",45100,0,-2,\"\"\r\n");
    ASSERT_TRUE(file);
    const ImportSummary summary = AddTransferFile(state, *file);
    // The first Sketch in Art is delivered, so the second is imported again; the Music one is
    // an ordinary project and its repetition a duplicate.
    EXPECT_EQ(summary.Added, 3);
    EXPECT_EQ(summary.Read, 4);
    ASSERT_EQ(state.ProjectList.size(), 3U);
    EXPECT_EQ(state.ProjectList[2].Subject, "Music");
    ASSERT_EQ(state.SubjectList.size(), 1U);
    EXPECT_EQ(state.SubjectList[0].Name, "Art");
    EXPECT_EQ(state.NextProjectID, 2);
}

// FindProject returns the index of the first match, so 0 rather than the later project 30. Subject
// comparison is case-sensitive.
TEST(FindProject, GivesTheFirstExactMatch) {
    AppState state = StateWithMaths();
    state.ProjectList.push_back(Project(30, "Essay", "Maths", 39480));
    EXPECT_EQ(FindProject(state, "Essay", "Maths", 39480), 0U);
    EXPECT_EQ(FindProject(state, "Essay", "maths", 39480), std::nullopt);
    EXPECT_EQ(FindProject(state, "Lab", "Biology", 39481), 1U);
}

// Only a name ending exactly in lowercase ".vmst" is kept. ".VMST" still gets ".vmst" appended,
// and so does any other ending.
TEST(WithTransferExtension, AppendsUnlessTheNameEndsInExactlyVmst) {
    const struct {
        const char* Chosen;
        const char* Expected;
    } cases[] = {
        {"/home/u/notes.txt", "/home/u/notes.txt.vmst"},
        {"/home/u/term1.VMST", "/home/u/term1.VMST.vmst"},
        {"/home/u/term1.vmst", "/home/u/term1.vmst"},
        {"/home/u/term1", "/home/u/term1.vmst"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithTransferExtension(c.Chosen), c.Expected);
}

} // namespace
} // namespace vm
