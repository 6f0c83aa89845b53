/*
 * Runs the feed commands from the command line. RunFeedCommand checks the parsed command and finds
 * the store. Listing and calendar export are answered straight from the files. Adding or
 * refreshing a feed first tries the store's lock. When another copy holds it, the arguments go to
 * that copy instead. Otherwise ChangeFeeds adds a new address to the feed list and loads the
 * store. It then refreshes every feed through NetworkFeedRefresher and prints FeedReportText's
 * summary.
 */
#include "app/feed_commands.h"

#include "app/command_store.h"
#include "app/single_instance.h"
#include "calendar/calendar_writer.h"
#include "core/app_state.h"
#include "core/backup/sync_state.h"
#include "core/dates/day_number.h"
#include "core/feeds/feed_address.h"
#include "core/feeds/feed_files.h"
#include "core/http/proxy_settings.h"
#include "core/store/data_files.h"
#include "core/store/settings_file.h"
#include "dialogs/subject_palette.h"
#include "net/feed_fetch.h"
#include "net/http_client.h"
#include "platform/instance_lock.h"

#include <algorithm>
#include <ctime>
#include <ostream>

namespace vm {

namespace {

// Walks the grid row by row, so a colour's index is row * PaletteColumns + column. With 3 columns,
// column 1 of row 2 lands at index 7.
std::vector<Colour> PaletteColours() {
    std::vector<Colour> colours;
    for (int row = 0; row < PaletteRows; ++row)
        for (int column = 0; column < PaletteColumns; ++column)
            colours.push_back(PaletteColour(column, row));
    return colours;
}

std::string LocalTimeText(std::int64_t seconds) {
    // A stored time of 0 is shown as "never", not as the start of the epoch.
    if (seconds == 0)
        return "never";
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    // The pattern gives 16 characters in local time to the minute, well inside the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// A tab or line break would split a feed across fields or lines, so each becomes a space.
std::string OneFeedLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

// Prints one line per feed: address, subject or the per-course note, last refresh and last result.
// An empty list prints nothing, and the exit code is still 0.
int ListFeeds(const StoreState& state, std::ostream& out) {
    for (const FeedSettings& feed : ReadFeedList(state.DataFolder))
        out << OneFeedLine(feed.Address) << '\t'
            << (feed.PerCourse ? std::string("(one subject per course)")
                               : OneFeedLine(feed.Subject))
            << '\t' << LocalTimeText(feed.LastRefresh) << '\t'
            << (feed.LastResult.empty() ? std::string("not refreshed yet")
                                        : OneFeedLine(feed.LastResult))
            << '\n';
    return 0;
}

int ExportCalendar(StoreState& state, const FeedCommand& command, std::ostream& out,
                   std::ostream& err) {
    // Entries before a damaged line still go into the calendar, and the note on err says so.
    ReadCommandStore(state, err, "written");
    CalendarExport options;
    options.StoreID = LoadSyncState(state.DataFolder).StoreID;
    options.Subject = command.Subject.value_or(std::string());
    options.Stamp = std::time(nullptr);
    out << WriteCalendar(state.ProjectList, options);
    return 0;
}

// Runs with the store's lock held.
int ChangeFeeds(StoreState& state, const FeedCommand& command, std::ostream& out,
                std::ostream& err) {
    // An address already in the list is not added again, but the refresh below still runs.
    // Repeating --add-feed therefore just refreshes.
    if (command.Command == FeedCommand::Kind::AddFeed) {
        std::vector<FeedSettings> feeds = ReadFeedList(state.DataFolder);
        const bool known = std::any_of(feeds.begin(), feeds.end(), [&](const FeedSettings& feed) {
            return feed.Address == command.Address;
        });
        if (!known) {
            FeedSettings feed;
            feed.Address = command.Address;
            feed.Subject = command.Subject.value_or(std::string());
            // PerCourse is set exactly when no --subject was given.
            feed.PerCourse = !command.Subject;
            feeds.push_back(feed);
            if (const auto error = WriteFeedList(state.DataFolder, feeds)) {
                err << "The feed could not be added: " << ErrorDetails(*error) << "\n";
                return 1;
            }
        }
    }
    LoadSettings(state);
    // Unlike the read-only commands, a damaged data file stops the work here with 1, before any
    // feed is fetched.
    for (const LoadResult& result : {LoadSubjects(state), LoadProjects(state)}) {
        if (result.Damage) {
            err << DamagedFileText(*result.Damage) << "\n";
            return 1;
        }
    }
    ProxySettings proxy;
    LoadProxySettings(state.DataFolder, proxy);
    FeedRefresher refresher = NetworkFeedRefresher(proxy);
    const std::vector<FeedRefreshReport> reports =
        refresher.RefreshAll(state, std::time(nullptr), TodayDayNumber());
    out << FeedReportText(reports);
    const bool failed = std::any_of(reports.begin(), reports.end(),
                                    [](const FeedRefreshReport& report) { return report.Failed; });
    // One failed feed makes the exit code 1, even when the others were refreshed.
    return failed ? 1 : 0;
}

} // namespace

// The fetcher keeps a reference to settings, so the ProxySettings must outlive the refresher.
// ChangeFeeds keeps proxy alive until RefreshAll returns.
FeedRefresher NetworkFeedRefresher(const ProxySettings& settings) {
    return FeedRefresher(
        [&settings](const FeedFetchRequest& request) {
            FeedFetchOptions options;
            options.UserAgent = SystemUserAgent();
            return FetchFeed(request, settings, options);
        },
        PaletteColours());
}

std::string FeedReportText(const std::vector<FeedRefreshReport>& reports) {
    std::string text;
    for (const FeedRefreshReport& report : reports) {
        text += report.Address + ": " + report.Result;
        // A failed report gets only its result text. Counts are added only on success, and
        // "unchanged" replaces them when nothing changed. Gone titles follow under any report.
        if (!report.Failed)
            text += report.Unchanged ? ", unchanged"
                                     : ", " + std::to_string(report.Added) + " new, " +
                                           std::to_string(report.Updated) + " updated";
        text += '\n';
        for (const std::string& title : report.GoneTitles)
            text += "  No longer in the feed: " + title + "\n";
    }
    return text;
}

int RunFeedCommand(const FeedCommand& command, const DriveTable& drives,
                   const std::filesystem::path& workingDirectory,
                   const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    // A parse error ends the run here, before any drive is looked at.
    if (!command.Error.empty()) {
        err << command.Error << "\n";
        return 1;
    }
    // The address is checked before the store is found, so a bad URL fails even on an invalid
    // drive.
    if (command.Command == FeedCommand::Kind::AddFeed && !FeedFetchAddress(command.Address)) {
        err << "Not a feed address: " << command.Address
            << " (it starts with webcal://, https:// or http://).\n";
        return 1;
    }
    AppState state;
    if (const auto exitCode = FindCommandStore(drives, workingDirectory, arguments, state, err))
        return *exitCode;
    // Listing and export only read files, so they run without the lock, alongside a running copy.
    if (command.Command == FeedCommand::Kind::ListFeeds)
        return ListFeeds(state, out);
    if (command.Command == FeedCommand::Kind::Export)
        return ExportCalendar(state, command, out, err);

    const QString folder = QString::fromStdString(state.DataFolder.string());
    InstanceLock lock(folder);
    // Only HeldByAnother leads to the hand-over. Any other lock result falls through and does the
    // work here.
    if (lock.TryTake() == InstanceLock::Result::HeldByAnother) {
        SingleInstance instance;
        switch (instance.HandOverOrListen(state.DataFolder, arguments, workingDirectory,
                                          [](const QStringList&) {})) {
        case SingleInstance::Outcome::HandedOver:
            out << "Handed to the running Vellumark.\n";
            return 0;
        case SingleInstance::Outcome::NoAnswer:
            err << "The running Vellumark did not answer.\n";
            return 1;
        // In both cases no copy took the arguments, so this process does the work itself. Its
        // listener callback ignores whatever is handed to it.
        case SingleInstance::Outcome::Listening:
        case SingleInstance::Outcome::Unlocked:
            return ChangeFeeds(state, command, out, err);
        }
    }
    return ChangeFeeds(state, command, out, err);
}

} // namespace vm
