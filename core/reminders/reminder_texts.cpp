/*
 * Builds the words of reminder notifications from projects and day numbers. DuePhrase gives the
 * relative phrase that both the single and the summary texts add after titles, and
 * OneLineReminderText flattens either result into one line. Titles and subjects pass through
 * OneLineTitle first, so the only line breaks in a body are the ones these functions add.
 */
#include "core/reminders/reminder_texts.h"

#include "core/dates/day_number.h"

#include <array>

namespace vm {

namespace {

std::string DayAndMonth(std::int32_t day) {
    // Indexed by WeekdayOf's result, which must run from 0 for Sunday to 6 for Saturday.
    static constexpr std::array<const char*, 7> Weekdays = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const CivilDate date = DateOfDayNumber(day);
    return std::string(Weekdays[static_cast<std::size_t>(WeekdayOf(day))]) + " " +
           std::to_string(date.Day) + " " + MonthName(date.Month);
}

// A title on one line: a line break in it would split the summary.
std::string OneLineTitle(const std::string& title) {
    // Tabs become spaces too, not only line breaks.
    std::string text = title;
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    return text;
}

} // namespace

std::string DuePhrase(std::int32_t dueDate, std::int32_t today, bool plural) {
    // Positive means the due date is ahead: due on 105 with today 103 gives "is due in 2 days",
    // and due on 99 gives "was due 4 days ago".
    const std::int32_t days = dueDate - today;
    const std::string is = plural ? "are due " : "is due ";
    const std::string was = plural ? "were due " : "was due ";
    if (days == 0)
        return is + "today";
    if (days == 1)
        return is + "tomorrow";
    if (days > 1)
        return is + "in " + std::to_string(days) + " days";
    if (days == -1)
        return was + "yesterday";
    return was + std::to_string(-days) + " days ago";
}

ReminderText SingleReminderText(const ProjectRecord& project, std::int32_t today) {
    ReminderText text;
    text.Summary = OneLineTitle(project.Title) + " " + DuePhrase(project.DueDate, today);
    // With no subject there is no subject line, and the body is the due date alone.
    if (!project.Subject.empty())
        text.Body = OneLineTitle(project.Subject) + "\n";
    text.Body += "Due " + DayAndMonth(project.DueDate);
    return text;
}

ReminderText SummaryReminderText(const std::vector<const ProjectRecord*>& projects,
                                 std::int32_t today) {
    ReminderText text;
    // No projects gives an empty summary and body.
    if (projects.empty())
        return text;
    const std::string count = std::to_string(projects.size());
    // True only when every project shares the first one's due date.
    bool sameDay = true;
    for (const ProjectRecord* project : projects)
        sameDay = sameDay && project->DueDate == projects.front()->DueDate;
    if (sameDay) {
        // The plural phrase is used only when there is more than one project.
        text.Summary = count + " assignments " +
                       DuePhrase(projects.front()->DueDate, today, projects.size() > 1);
        for (const ProjectRecord* project : projects)
            text.Body += (text.Body.empty() ? "" : ", ") + OneLineTitle(project->Title);
        return text;
    }
    text.Summary = count + " assignments need attention";
    for (const ProjectRecord* project : projects) {
        if (!text.Body.empty())
            text.Body += "\n";
        text.Body += OneLineTitle(project->Title) + " " + DuePhrase(project->DueDate, today);
    }
    return text;
}

std::string OneLineReminderText(const ReminderText& text) {
    std::string line = text.Summary;
    if (text.Body.empty())
        return line;
    line += ": ";
    // Each line break in the body becomes "; ", so body lines read as a list.
    for (const char c : text.Body)
        line += c == '\n' ? std::string("; ") : std::string(1, c);
    return line;
}

} // namespace vm
