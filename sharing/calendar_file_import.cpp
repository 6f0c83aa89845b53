/*
 * Takes the deadlines of an iCalendar file into the store as a single feed refresh. The file is
 * size-checked, read and parsed against today's day number, and the user then picks one subject or
 * one subject per course. PlanFeedRefresh compares the entries with the projects, subjects and
 * stored feed links. ApplyFeedChanges carries out that plan after an undo snapshot is kept. The
 * new subjects are saved, then the projects, then the links, and finally the counts and each
 * vanished event title are reported.
 */
#include "sharing/calendar_file_import.h"

#include "calendar/calendar_reader.h"
#include "core/dates/day_number.h"
#include "core/feeds/feed_files.h"
#include "core/feeds/feed_refresh.h"
#include "core/store/data_files.h"
#include "core/store/undo_snapshot.h"
#include "platform/prompt_service.h"

#include <QStringList>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace vm {

namespace {

const QString ImportTitle = QStringLiteral("Import Calendar File");

// The file's text, or the reason it cannot be read. A file beyond the reader's limit is
// not read at all.
std::optional<std::string> ReadCalendarFile(const std::filesystem::path& file, QString& problem) {
    // The error_code form reports a missing or unreadable file as a problem instead of throwing.
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        problem = QStringLiteral("The file could not be read.");
        return std::nullopt;
    }
    // The size is checked before opening, so an oversized file is never loaded into memory.
    if (size > CalendarSizeLimit) {
        problem = QString::fromStdString(CalendarErrorText(CalendarError::TooLarge));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open has failbit without eof and is reported. A stream still good or
    // at end of file passes.
    if (!in.good() && !in.eof()) {
        problem = QStringLiteral("The file could not be read.");
        return std::nullopt;
    }
    return text;
}

// Plural(1, …) gives "1 project"; Plural(0, …) gives "0 projects".
QString Plural(std::size_t count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}

} // namespace

QStringList CalendarSubjectChoices(const AppState& state) {
    // Index 0 stands for one subject per course, so subject i is at index i+1.
    QStringList choices{QStringLiteral("One subject per course")};
    for (const SubjectRecord& subject : state.SubjectList)
        choices.push_back(QString::fromStdString(subject.Name));
    return choices;
}

bool ImportCalendarFile(SharingContext& context, const std::filesystem::path& file,
                        const std::vector<Colour>& palette) {
    const QString shownName = QString::fromStdString(file.filename().string());
    QString problem;
    const std::optional<std::string> text = ReadCalendarFile(file, problem);
    // The same day number goes to both ReadCalendar and PlanFeedRefresh, so parsing and planning
    // agree on today.
    const std::int32_t today = TodayDayNumber();
    // When the file could not be read, read stays default-constructed, but problem is already set,
    // so it is never used.
    CalendarRead read;
    if (text) {
        read = ReadCalendar(*text, today);
        if (read.Error != CalendarError::None)
            problem = QString::fromStdString(CalendarErrorText(read.Error));
    }
    // Both a read failure and a parse error end here, before any question is asked or anything
    // changes.
    if (!problem.isEmpty()) {
        context.Prompts.ShowMessage(QStringLiteral("The deadlines of ") + shownName +
                                        QStringLiteral(" could not be imported. ") + problem,
                                    ImportTitle, MessageIcon::Exclamation);
        return false;
    }

    AppState& state = context.State;
    const QStringList choices = CalendarSubjectChoices(state);
    const std::optional<int> choice =
        context.Prompts.ChooseItem(QStringLiteral("Which subject should the deadlines of ") +
                                       shownName + QStringLiteral(" go to?"),
                                   ImportTitle, choices);
    // A cancelled or out-of-range answer returns false and leaves the store unchanged.
    if (!choice || *choice < 0 || *choice >= choices.size())
        return false;

    // Named after the file, so that opening it again finds the projects it made.
    FeedSettings feed;
    // Only the file name is kept, not its folder. Two files with the same name in different
    // folders therefore match the same projects.
    feed.Address = file.filename().string();
    // Choice 0 means one subject per course and leaves Subject empty. Choice 3 picks
    // SubjectList[2].
    feed.PerCourse = *choice == 0;
    if (!feed.PerCourse)
        feed.Subject = state.SubjectList[static_cast<std::size_t>(*choice - 1)].Name;

    std::vector<FeedLink> links = ReadFeedLinks(state.DataFolder);
    FeedChanges changes = PlanFeedRefresh(
        {feed, read.Entries, state.ProjectList, state.SubjectList, links, today, palette});
    // The counts and titles are copied out here because changes is moved into ApplyFeedChanges
    // below.
    const std::size_t added = changes.NewProjects.size();
    const std::size_t updated = changes.Updates.size();
    const std::vector<std::string> gone = changes.GoneTitles;
    const bool subjectsAdded = !changes.NewSubjects.empty();

    // The snapshot is taken before the changes are applied. A plan that changes nothing drops it,
    // so there is nothing to undo.
    KeepUndoSnapshot(state, "the import of " + file.filename().string());
    if (added == 0 && updated == 0 && gone.empty() && !subjectsAdded)
        state.Undo.reset(); // nothing to take back
    ApplyFeedChanges(state, feed.Address, std::move(changes), links);
    // Subjects are saved only when the plan added some. A failure is reported, but the projects
    // are still saved.
    if (subjectsAdded) {
        if (auto failed = SaveSubjects(state))
            context.Prompts.ShowMessage(QString::fromStdString(SaveSubjectsErrorText(*failed)), {},
                                        MessageIcon::Stop);
    }
    // The links are written only after the projects were saved; if saving the projects fails, the
    // links are left as they were.
    if (auto failed = SaveProjects(state)) {
        context.Prompts.ShowMessage(QString::fromStdString(SaveProjectsErrorText(*failed)),
                                    QStringLiteral("Error"), MessageIcon::Stop);
    } else if (auto linksFailed = WriteFeedLinks(state.DataFolder, links)) {
        // Without the links a second opening would add the projects again.
        context.Prompts.ShowMessage(
            QStringLiteral("The projects were added, but Vellumark could not note which "
                           "calendar events they came from. ") +
                QString::fromStdString(ErrorDetails(*linksFailed)),
            QStringLiteral("Error"), MessageIcon::Stop);
    }
    // The added and updated counts are reported even when both are zero.
    InformWithUndo(context,
                   QStringLiteral("Added ") + Plural(added, "project", "projects") +
                       QStringLiteral(" and updated ") + QString::number(updated) +
                       QStringLiteral(" from ") + shownName + QStringLiteral("."),
                   InfoLevelOf(state.Settings.InfoOnTop));
    // Events that have left the calendar are only reported; their projects are kept.
    for (const std::string& title : gone)
        Inform(context,
               QString::fromStdString(title) +
                   QStringLiteral(" is no longer in the calendar; its project stays in your list."),
               InfoLevel::Normal);
    return true;
}

} // namespace vm
