/*
 * Runs RunPrintout end to end into PDF files and reads them back with the pdfinfo, pdftotext,
 * pdffonts and pdftoppm tools. The fixture fixes the day at 3 March 2008, the locale at UK English
 * and the PDF paper at A4. It also gives three subjects, and projects in the third, Art, appear in
 * neither printout. PrintTo queues the file name that the scripted prompts will answer and forces
 * the PDF file printer; the tests that call RunPrintout directly skip both. Messages and questions
 * go to the scripted prompts and status lines go to info, and the failure tests check both.
 */
#include "print/printouts.h"

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "core/print/calendar_printout.h"
#include "core/print/print_rules.h"
#include "print/page_painter.h"
#include "print/printers.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGlyphRun>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>

namespace vm {
namespace {

const std::int32_t Today = DayNumber(2008, 3, 3);

// Waits up to 30 seconds. A timeout or a non-zero exit fails the test, but the output is still
// returned, so callers go on and fail on its contents.
QString RunTool(const char* program, const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromLatin1(program), arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program;
    EXPECT_EQ(process.exitCode(), 0) << program;
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const QString& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool("pdfinfo", {pdf}));
    // Returns -1 when pdfinfo prints no page count, and -1 never equals an expected count.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PageSize(const QString& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+(.*)\\n"))
            .match(RunTool("pdfinfo", {pdf}));
    // The size line holds width, "x", height and a paper name in brackets; the result is empty
    // when no line matched.
    return match.captured(1);
}

// The text lines of the PDF, blank lines left out.
QStringList TextLines(const QString& pdf) {
    // pdftotext starts each page after the first with a form feed
    QStringList lines = RunTool("pdftotext", {pdf, QStringLiteral("-")}).remove(u'\f').split(u'\n');
    // Blank lines and surrounding spaces depend on layout, so they are dropped and the comparison
    // is about the words only.
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

ProjectRecord Project(const char* title, const char* subject, std::int32_t due,
                      std::int32_t weighting = -2, const char* notes = "") {
    ProjectRecord project;
    project.Title = title;
    project.Subject = subject;
    project.DueDate = due;
    project.Weighting = weighting;
    project.Notes = notes;
    return project;
}

class PrintoutTest : public ::testing::Test {
protected:
    PrintoutTest() {
        state.SubjectList = {{"English", Rgb(255, 128, 0), false},
                             {"Biology", Rgb(0, 0, 128), false},
                             {"Art", Rgb(0, 200, 0), true}};
        // The services point at the fixture's own members, so those must outlive every RunPrintout
        // call.
        services.State = &state;
        services.Prompts = &prompts;
        // The level is ignored; only the text is kept, in the order the messages arrive.
        services.ShowInfo = [this](const QString& message, InfoLevel) {
            info.push_back(message);
        };
        services.Locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
        services.Today = Today;
        services.PdfPageSize = QPageSize(QPageSize::A4);
    }
    QString Pdf(const char* name) const {
        return QDir(folder.path()).filePath(QString::fromUtf8(name));
    }

    PrintOutcome PrintTo(const QString& file, const PrintRequest& request) {
        prompts.QueueFileName(file);
        PrintRequest toPdf = request;
        // Whatever printer the request names, the PDF file printer is used, so the file name
        // queued above is the one written.
        toPdf.Printer = PdfFilePrinterName;
        return RunPrintout(services, toPdf);
    }

    AppState state;
    ScriptedPromptService prompts;
    PrintServices services;
    std::vector<QString> info;
    QTemporaryDir folder;
};

TEST_F(PrintoutTest, TheListReadsBackInDisplayOrderWithNotes) {
    // The projects are given out of date order, and the printout sorts them by due day: the
    // overdue poem leads and the Art drawing is left out.
    state.ProjectList = {Project("Lab report", "Biology", Today + 7, 25),
                         Project("Essay", "English", Today, -1, "Read chapter 4|Plan first"),
                         Project("Drawing", "Art", Today + 1),
                         Project("Overdue poem", "English", Today - 5, 0)};
    PrintRequest request;
    request.List.IncludeNotes = true;
    ASSERT_EQ(PrintTo(Pdf("list.pdf"), request), PrintOutcome::Printed);
    // Dates use the UK form dd/MM/yyyy, and each part of the notes, split at "|", gets a line of
    // its own.
    const QStringList expected = {
        QStringLiteral("Printed on 03/03/2008"),
        QStringLiteral("Overdue poem for English on 27/02/2008 (0%) (5 Days Ago)"),
        QStringLiteral("Essay for English on 03/03/2008 (?) (Today)"),
        QStringLiteral("Read chapter 4"),
        QStringLiteral("Plan first"),
        QStringLiteral("Lab report for Biology on 10/03/2008 (25%) (7 Days)"),
    };
    EXPECT_EQ(TextLines(Pdf("list.pdf")), expected);
    EXPECT_EQ(PageCount(Pdf("list.pdf")), 1);
    EXPECT_TRUE(RunTool("pdffonts", {Pdf("list.pdf")}).contains(QStringLiteral("LiberationSans")));
    EXPECT_TRUE(info.empty());
}

TEST_F(PrintoutTest, PagesOfTheListOnA4AndLetter) {
    for (int i = 0; i < 120; ++i)
        state.ProjectList.push_back(Project("Task", "English", Today + i % 40));
    struct Case {
        QPageSize::PageSizeId size;
        const char* file;
        const char* sizeName;
        int linesPerPage;
    };
    // A4: 11906 × 16838 twips less 360 each side; Letter: 12240 × 15840 likewise.
    const Case cases[] = {{QPageSize::A4, "a4.pdf", "(A4)", (16838 - 720 - 600) / 300},
                          {QPageSize::Letter, "letter.pdf", "(letter)", (15840 - 720 - 600) / 300}};
    for (const auto& c : cases) {
        services.PdfPageSize = QPageSize(c.size);
        ASSERT_EQ(PrintTo(Pdf(c.file), {}), PrintOutcome::Printed);
        const int lines = 121; // the header and 120 projects
        // Dividing and rounding up: (121 + 50) / 51 = 3 pages on A4 and (121 + 47) / 48 = 3 on
        // Letter.
        EXPECT_EQ(PageCount(Pdf(c.file)), (lines + c.linesPerPage - 1) / c.linesPerPage) << c.file;
        // pdfinfo names the paper in brackets, and the US size is written in lower case.
        EXPECT_TRUE(PageSize(Pdf(c.file)).contains(QLatin1String(c.sizeName)))
            << PageSize(Pdf(c.file)).toStdString();
        const QStringList text = TextLines(Pdf(c.file));
        EXPECT_EQ(text.size(), lines) << text.join(u'\n').toStdString();
    }
}

TEST_F(PrintoutTest, CalendarPagesMatchTheEstimateInEveryLayout) {
    state.ProjectList = {Project("Essay", "English", DayNumber(2008, 1, 14)),
                         Project("Report", "Biology", DayNumber(2008, 2, 20)),
                         Project("Poem", "English", DayNumber(2008, 4, 2)),
                         Project("Test", "Biology", DayNumber(2008, 8, 30))};
    struct Case {
        std::int32_t perPage;
        bool empties;
        const char* orientation;
        QPageSize::PageSizeId paper;
    };
    // One and four months a page are expected in landscape and two in portrait, on either paper.
    const Case cases[] = {{1, false, "landscape", QPageSize::A4},
                          {2, false, "portrait", QPageSize::Letter},
                          {4, true, "landscape", QPageSize::Letter},
                          {2, true, "portrait", QPageSize::A4}};
    for (const auto& c : cases) {
        services.PdfPageSize = QPageSize(c.paper);
        PrintRequest request;
        request.PrintoutKind = PrintRequest::Kind::Calendar;
        request.MonthsOnEachPage = c.perPage;
        request.IncludeEmpties = c.empties;
        const QString file = Pdf("calendar.pdf");
        ASSERT_EQ(PrintTo(file, request), PrintOutcome::Printed);
        // The page count must equal what MonthsToPrint and PagesNeeded predict for the same state
        // and layout.
        const auto months = static_cast<std::int32_t>(MonthsToPrint(state, c.empties).size());
        EXPECT_EQ(PageCount(file), PagesNeeded(months, c.perPage)) << c.perPage;
        const QString size = PageSize(file);
        const QStringList sides = size.split(u' ');
        ASSERT_GE(sides.size(), 3);
        // The page is landscape when the first number of the size line, the width, exceeds the
        // third, the height.
        const bool landscape = sides[0].toDouble() > sides[2].toDouble();
        EXPECT_EQ(landscape, QLatin1String(c.orientation) == QLatin1String("landscape"))
            << size.toStdString();
    }
    // Each case overwrites calendar.pdf, so only the last case's file is read here.
    const QStringList lines = TextLines(Pdf("calendar.pdf")); // two a page, with empty months
    EXPECT_TRUE(lines.contains(QStringLiteral("January 2008")));
    // March has no project, so finding it shows that empty months were printed.
    EXPECT_TRUE(lines.contains(QStringLiteral("March 2008")));
    EXPECT_LT(lines.indexOf(QStringLiteral("January 2008")),
              lines.indexOf(QStringLiteral("August 2008")));
}

TEST_F(PrintoutTest, ABarHasTheLightenedSubjectColourInsideItsDayCell) {
    const std::int32_t day = DayNumber(2008, 3, 12);
    state.ProjectList = {Project("Essay", "Biology", day)};
    PrintRequest request;
    request.PrintoutKind = PrintRequest::Kind::Calendar;
    request.MonthsOnEachPage = 1;
    const QString file = Pdf("bar.pdf");
    ASSERT_EQ(PrintTo(file, request), PrintOutcome::Printed);

    // Where the cell of 12 March lies: the same page measures as the printout.
    QPdfWriter measure(Pdf("measure.pdf"));
    measure.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    const QSize area = PrintableTwips(measure);
    // MonthSlotRect gives the month's box in twips inside the printable area; slot 0 is the only
    // slot at one month a page.
    const PrintRect r = MonthSlotRect(area.width(), area.height(), 0, 1);
    // Weeks from Monday (en_GB): March 2008 spans six of them, and 12 March is the Wednesday
    // of the third.
    const std::int32_t cw = r.Width / 7, rh = r.Height / 6, wh = 5 * rh / 6;
    const double x = r.Left + 2 * cw + cw * 0.5;
    // x is the middle of column 2, the Wednesday. y skips one rh, then two week rows, and samples
    // three quarters of the way into the third row.
    const double y = r.Top + rh + 2 * wh + wh * 0.75;
    const double dpi = 72;
    const double margin = 18 * 20; // twips
    RunTool("pdftoppm", {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), file, Pdf("bar")});
    const QImage page(Pdf("bar.png"));
    ASSERT_FALSE(page.isNull());
    // The 360-twip margin is added, then twips become pixels at 72 dpi by × 72 / 1440, which is
    // one pixel a point.
    const QPoint pixel(static_cast<int>((margin + x) * dpi / 1440),
                       static_cast<int>((margin + y) * dpi / 1440));
    // Each channel becomes 64 + 3c / 4, so navy (0, 0, 128) gives (64, 64, 160).
    EXPECT_EQ(page.pixelColor(pixel), QColor(64, 64, 160)) << "64 + 3c \\ 4 of navy";
    // The same place a day later holds no bar.
    const QPoint nextDay(pixel.x() + static_cast<int>(cw * dpi / 1440), pixel.y());
    EXPECT_EQ(page.pixelColor(nextDay), QColor(Qt::white));
}

// The fonts pdffonts lists for the file, by name without the subset prefix.
QStringList FontNames(const QString& pdf) {
    QStringList names;
    const QStringList lines = RunTool("pdffonts", {pdf}).split(u'\n');
    // pdffonts prints two heading lines before the fonts. The name is the first field, and any
    // subset prefix is cut off at its last "+".
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(u' ', 0, 0);
        if (!name.isEmpty())
            names.push_back(name.section(u'+', -1));
    }
    return names;
}

// The font families whose glyphs draw the text in the print font, or nothing when some
// character has no glyph in any of them.
QStringList GlyphFamilies(const QString& text) {
    // A single unwrapped line is laid out so that Qt's font fallback splits the text into runs,
    // one for each font used.
    QTextLayout layout(text, PrintFont(12));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0) // the missing-glyph box
                return {};
        // A family can be added more than once, once for each run that uses it.
        families.push_back(run.rawFont().familyName());
    }
    return families;
}

TEST_F(PrintoutTest, CharactersLiberationSansLacksAreNotDropped) {
    // An emoji, Chinese and Japanese: none is in Liberation Sans.
    const QString title = QStringLiteral("Party \U0001F389 \u6F22\u5B57 \u3072\u3089\u304C\u306A");
    // This makes sure the title really needs a fallback font; otherwise the check below would
    // prove nothing.
    ASSERT_FALSE(QRawFont::fromFont(PrintFont(12)).supportsCharacter(0x6F22))
        << "Liberation Sans has it";
    const QStringList families = GlyphFamilies(title);
    // An empty list, from a missing glyph, or a single family fails here.
    ASSERT_GE(families.size(), 2) << "every character needs a glyph in some font";
    state.ProjectList = {Project(title.toUtf8().constData(), "English", Today)};
    PrintRequest list;
    PrintRequest calendar;
    calendar.PrintoutKind = PrintRequest::Kind::Calendar;
    for (const auto& [name, request] :
         {std::pair{"list.pdf", list}, std::pair{"calendar.pdf", calendar}}) {
        const QString file = Pdf(name);
        ASSERT_EQ(PrintTo(file, request), PrintOutcome::Printed) << name;
        // Every font that draws a part of the title is in the file...
        const QStringList fonts = FontNames(file);
        for (QString family : families)
            EXPECT_TRUE(fonts.contains(family.remove(u' ')))
                << name << " lacks " << family.toStdString() << ": "
                << fonts.join(u' ').toStdString();
        // ...and the text reads back (Qt's PDF writer maps no character beyond the Basic
        // Multilingual Plane back to text, so the emoji is left out here).
        const QString text = RunTool("pdftotext", {file, QStringLiteral("-")});
        for (const QString& part : {QStringLiteral("Party"), QStringLiteral("\u6F22\u5B57"),
                                    QStringLiteral("\u3072\u3089\u304C\u306A")})
            EXPECT_TRUE(text.contains(part)) << name << ' ' << part.toStdString();
    }
}

TEST_F(PrintoutTest, ALongTitleKeepsItsSubjectDateAndDaysOnThePage) {
    const std::string longTitle =
        "Write a report on the causes and the consequences of the industrial revolution in "
        "northern England, with maps, sources and a full bibliography, for the teacher";
    state.ProjectList = {Project(longTitle.c_str(), "English", Today + 5, 25)};
    ASSERT_EQ(PrintTo(Pdf("long.pdf"), {}), PrintOutcome::Printed);
    const QStringList lines = TextLines(Pdf("long.pdf"));
    // Two lines means the header and one line for the project, so the title was cut and not
    // wrapped.
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Write a report on the causes")));
    // The title is cut with an ellipsis before " for", which keeps the subject, the date (Today +
    // 5 = 8 March) and the days.
    EXPECT_TRUE(
        lines[1].endsWith(QStringLiteral("\u2026 for English on 08/03/2008 (25%) (5 Days)")))
        << lines[1].toStdString();
    // Everything printed lies inside the page's printable area.
    const QString box =
        RunTool("pdftotext", {QStringLiteral("-bbox"), Pdf("long.pdf"), QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" "
                                                 "xMax=\"([0-9.]+)\""));
    double right = 0;
    // The largest xMax of any word, in points, is how far right the text reaches.
    for (auto it = word.globalMatch(box); it.hasNext();)
        right = std::max(right, it.next().captured(2).toDouble());
    EXPECT_GT(right, 400.0) << "the line runs across the page";
    EXPECT_LE(right, 595.0 - 18.0) << "A4 is 595 points wide, less the margin";
}

TEST_F(PrintoutTest, CalendarWeeksStartOnTheLocalesFirstDay) {
    state.ProjectList = {Project("Essay", "English", DayNumber(2008, 6, 12))};
    struct Case {
        QLocale Locale;
        const char* FirstName;
        const char* LastName;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Mon", "Sun"},
        {QLocale(QLocale::German, QLocale::Germany), "Mon", "Son"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Sun", "Sat"},
    };
    for (const Case& c : cases) {
        services.Locale = c.Locale;
        PrintRequest request;
        request.PrintoutKind = PrintRequest::Kind::Calendar;
        const QString file = Pdf("weeks.pdf");
        ASSERT_EQ(PrintTo(file, request), PrintOutcome::Printed);
        const QString box =
            RunTool("pdftotext", {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        const auto left = [&box](const QString& text) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") +
                                   QRegularExpression::escape(text) + QStringLiteral("</word>"))
                    .match(box);
            return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
        };
        const double first = left(QString::fromLatin1(c.FirstName));
        const double last = left(QString::fromLatin1(c.LastName));
        ASSERT_GE(first, 0) << c.FirstName;
        ASSERT_GE(last, 0) << c.LastName;
        // Under 100 points from the left and over 700 mark the first and last of the seven
        // columns.
        EXPECT_LT(first, 100.0) << c.FirstName << " heads the first column";
        EXPECT_GT(last, 700.0) << c.LastName << " heads the last column";
        // June 2008 starts on a Sunday: from Monday it needs a sixth row, for the 30th alone.
        const auto top = [&box](const char* day) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>") + QLatin1String(day) +
                                   QStringLiteral("</word>"))
                    .match(box);
            return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
        };
        ASSERT_GT(top("29"), 0);
        const bool monday = QLatin1String(c.FirstName) == QLatin1String("Mon");
        // With a Monday start the 30th sits in a sixth row, more than 10 points below the 29th.
        // With a Sunday start, 29 and 30 share the fifth row.
        EXPECT_EQ(top("30") > top("29") + 10, monday) << c.FirstName;
    }
}

TEST_F(PrintoutTest, AFullDiskLeavesTheOldFileAndReportsTheError) {
    state.ProjectList = {Project("Essay", "English", Today)};
    const QString file = Pdf("list.pdf");
    test::WriteBytes(file.toStdString(), "old printout");
    PrintOutcome outcome;
    {
        // The limit is held only for this block, and only PrintTo runs under it.
        const test::FileSizeLimit full(100); // the PDF is larger: its write fails part way
        outcome = PrintTo(file, {});
    }
    EXPECT_EQ(outcome, PrintOutcome::Failed);
    EXPECT_EQ(test::ReadBytes(file.toStdString()), "old printout");
    // The folder holds only the old file afterwards: the failed write neither replaced it nor left
    // another file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.pdf")})
        << "no temporary file is left";
    ASSERT_EQ(prompts.Messages().size(), 1U);
    EXPECT_TRUE(prompts.Messages()[0].startsWith(
        QStringLiteral("Your print could not be saved as ") + file))
        << prompts.Messages()[0].toStdString();
    EXPECT_TRUE(prompts.Messages()[0].contains(QStringLiteral("Error 27")))
        << prompts.Messages()[0].toStdString();
    // The error is shown with the stop icon, and the info line gets the usual failure text.
    EXPECT_EQ(prompts.Prompts().back().Icon, MessageIcon::Stop);
    EXPECT_EQ(info, std::vector<QString>{PrintFailedText});
}

TEST_F(PrintoutTest, AMissingFolderIsReportedAndNothingIsWritten) {
    state.ProjectList = {Project("Essay", "English", Today)};
    const QString file = Pdf("gone/list.pdf");
    // The folder "gone" does not exist, so the write fails and no file appears.
    EXPECT_EQ(PrintTo(file, {}), PrintOutcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(info, std::vector<QString>{PrintFailedText});
}

TEST_F(PrintoutTest, APrinterThatHasGoneIsReported) {
    state.ProjectList = {Project("Essay", "English", Today)};
    PrintRequest request;
    request.Printer = QStringLiteral("No such printer here");
    // Called without PrintTo, so no file name is queued and the printer is looked up under the
    // name given.
    EXPECT_EQ(RunPrintout(services, request), PrintOutcome::Failed);
    EXPECT_EQ(info, std::vector<QString>{PrintFailedText});
}

TEST_F(PrintoutTest, LongPrintoutsAreConfirmedWithTheirPageCount) {
    // No due date and empty months: every month from December 1899 on.
    state.ProjectList = {Project("Undated", "English", 0), Project("Essay", "English", Today)};
    PrintRequest request;
    request.PrintoutKind = PrintRequest::Kind::Calendar;
    request.MonthsOnEachPage = 4;
    request.IncludeEmpties = true;
    const QString file = Pdf("long.pdf");
    // The confirmation question is answered no.
    prompts.QueueAnswer(false);
    EXPECT_EQ(PrintTo(file, request), PrintOutcome::Cancelled);
    ASSERT_EQ(prompts.Questions().size(), 1U);
    const auto months = static_cast<std::int32_t>(MonthsToPrint(state, true).size());
    // The question quotes the page count that MonthsToPrint and PagesNeeded predict.
    EXPECT_TRUE(prompts.Questions()[0].contains(QString::number(PagesNeeded(months, 4))))
        << prompts.Questions()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));

    // 24 pages go without a question.
    state.ProjectList = {Project("Essay", "English", DayNumber(2008, 1, 5)),
                         Project("Essay", "English", DayNumber(2009, 12, 5))};
    request.MonthsOnEachPage = 1;
    // January 2008 to December 2009, with empty months, at one a page makes 24 months and so 24
    // pages.
    ASSERT_EQ(PrintTo(file, request), PrintOutcome::Printed);
    // Questions gather in one queue, so the count stays 1 when the second printout asks nothing.
    EXPECT_EQ(prompts.Questions().size(), 1U);
    EXPECT_EQ(PageCount(file), 24);
}

TEST_F(PrintoutTest, NothingToPrintSendsNothing) {
    // The only project is in Art, and Art's projects are left out, so the calendar has nothing in
    // it.
    state.ProjectList = {Project("Hidden", "Art", Today)};
    PrintRequest request;
    request.PrintoutKind = PrintRequest::Kind::Calendar;
    // The PDF printer is set but no file name is queued, because the check below expects a message
    // and no file prompt.
    EXPECT_EQ(RunPrintout(services,
                          [&] {
                              PrintRequest r = request;
                              r.Printer = PdfFilePrinterName;
                              return r;
                          }()),
              PrintOutcome::NothingToPrint);
    EXPECT_EQ(prompts.Messages().size(), 1U);
    EXPECT_TRUE(prompts.Prompts().front().PromptKind == ScriptedPromptService::Kind::Message)
        << "no file name is asked for";
}

TEST_F(PrintoutTest, ACancelledFileNameWritesNothing) {
    state.ProjectList = {Project("Essay", "English", Today)};
    // A nullopt answer is how the scripted prompts cancel the file name prompt.
    prompts.QueueFileName(std::nullopt);
    PrintRequest request;
    request.Printer = PdfFilePrinterName;
    EXPECT_EQ(RunPrintout(services, request), PrintOutcome::Cancelled);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    // A cancelled file name is not a failure: nothing is written and no info line is shown.
    EXPECT_TRUE(info.empty());
}

TEST(PrinterListTest, PdfFileComesLast) {
    const std::vector<QString> names = AvailablePrinterNames();
    ASSERT_FALSE(names.empty());
    // The list checked here is not empty and ends with the PDF file printer.
    EXPECT_EQ(names.back(), PdfFilePrinterName);
}

} // namespace
} // namespace vm
