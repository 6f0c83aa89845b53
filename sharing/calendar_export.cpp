/*
 * Writes the projects, all of them or one subject's, to an iCalendar file the user picks, then
 * reports how many events went in. ExportCalendarFile asks for the subject first and the file
 * second, then fills CalendarExport with a store ID, the subject filter and the current time.
 * WriteCalendar turns that into text, which is written atomically. CalendarStoreID reads the ID
 * from the data folder's synchronisation state, and creates and saves one when there is none.
 */
#include "sharing/calendar_export.h"

#include "calendar/calendar_writer.h"
#include "core/backup/sync_state.h"
#include "core/files/text_file.h"
#include "platform/prompt_service.h"
#include "sharing/file_dialog.h"
#include "sharing/transfer_export.h"

#include <QStringList>
#include <ctime>
#include <filesystem>

namespace vm {

namespace {

const QString ExportTitle = QStringLiteral("Export Calendar File");

// The search resumes one character past each hit, so text holding "BEGIN:VEVENT" twice counts 2.
// The reported number is taken from the written text, not from the project list.
std::size_t CountEvents(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos;
         at = text.find("BEGIN:VEVENT", at + 1))
        ++count;
    return count;
}

} // namespace

// With 1 the message reads "Exported 1 project to …"; with 0 or 3 it reads "projects".
QString CalendarExportedText(std::size_t projects, const QString& path) {
    return QStringLiteral("Exported ") + QString::number(projects) +
           (projects == 1 ? QStringLiteral(" project to ") : QStringLiteral(" projects to ")) +
           path + QStringLiteral(".");
}

std::string CalendarStoreID(const SharingContext& context) {
    const std::filesystem::path& folder = context.State.DataFolder;
    SyncStateRead read = ReadSyncState(folder);
    // Only a state file that was read or is absent may be overwritten; any other status leaves it
    // untouched.
    const bool keep =
        read.Status == SyncStateStatus::Read || read.Status == SyncStateStatus::Missing;
    // An ID already present is returned without writing anything.
    if (!read.State.StoreID.empty())
        return read.State.StoreID;
    EnsureStoreID(read.State);
    // A damaged state file is left for the synchronisation to set aside; this export's UIDs
    // then hold only until the next one.
    if (keep)
        SaveSyncState(folder, read.State);
    return read.State.StoreID;
}

void ExportCalendarFile(SharingContext& context) {
    const AppState& state = context.State;
    QStringList choices{QStringLiteral("All projects")};
    for (const SubjectRecord& subject : state.SubjectList)
        choices.push_back(QString::fromStdString(subject.Name));
    const std::optional<int> choice = context.Prompts.ChooseItem(
        QStringLiteral("Which projects should the calendar file hold?"), ExportTitle, choices);
    // Index 0 is "All projects" and subject i sits at index i+1. A cancelled or out-of-range
    // answer ends the command before a file is chosen.
    if (!choice || *choice < 0 || *choice >= choices.size())
        return;

    const QString chosen = ShowFileDialog(context.Prompts, QStringLiteral("Calendar Files (*.ics)"),
                                          ExportTitle, TransferFileFolder(), true);
    if (chosen.isEmpty())
        return;
    std::filesystem::path path(chosen.toStdString());
    // "deadlines" becomes "deadlines.ics". A name with any extension keeps it as typed.
    if (!path.has_extension())
        path += ".ics";

    CalendarExport options;
    options.StoreID = CalendarStoreID(context);
    // Choice 2 picks SubjectList[1]. Choice 0 leaves Subject unset, so every project is exported.
    if (*choice > 0)
        options.Subject = state.SubjectList[static_cast<std::size_t>(*choice - 1)].Name;
    options.Stamp = std::time(nullptr);
    const std::string text = WriteCalendar(state.ProjectList, options);
    // On a failed write the user sees the error and no success message is shown.
    if (auto failed = WriteFileAtomically(path, text)) {
        context.Prompts.ShowMessage(QStringLiteral("Unable to export the calendar due to :") +
                                        QString::fromStdString(ErrorDetails(*failed)),
                                    QStringLiteral("Error"), MessageIcon::Stop);
        return;
    }
    Inform(context, CalendarExportedText(CountEvents(text), QString::fromStdString(path.string())),
           InfoLevelOf(state.Settings.InfoOnTop));
}

} // namespace vm
