/*
 * Keeps the program's calendar feeds refreshed through one FeedRefresher. RefreshWhenDue asks it
 * on each clock tick whether a refresh is due. TakeHandedOverCommand adds a feed or forces a
 * refresh for a later start's arguments. Both end in Refresh, which runs every feed and redraws
 * the display through the given callback when any project was added, updated or dropped. It then
 * passes the text of the reports to the info callback.
 */
#include "app/program_feeds.h"

#include "app/feed_commands.h"
#include "core/app_state.h"
#include "core/command_line.h"
#include "core/dates/day_number.h"
#include "core/feeds/feed_files.h"

#include <algorithm>
#include <ctime>

namespace vm {

// The refresher is built on the proxy that the state holds at construction.
ProgramFeeds::ProgramFeeds(AppState& state, ShowInfo showInfo, std::function<void()> refreshDisplay)
    : m_state(state), m_showInfo(std::move(showInfo)), m_refreshDisplay(std::move(refreshDisplay)),
      m_refresher(NetworkFeedRefresher(state.Proxy)) {}

void ProgramFeeds::RefreshWhenDue() {
    if (m_refresher.RefreshDue(std::time(nullptr)))
        Refresh(false);
}

bool ProgramFeeds::TakeHandedOverCommand(const std::vector<std::string>& arguments) {
    const FeedCommand command = ReadFeedCommand(arguments);
    // Arguments with any other command, or with none, are left to the caller, which goes on to the
    // other hand-over cases.
    if (command.Command != FeedCommand::Kind::AddFeed &&
        command.Command != FeedCommand::Kind::RefreshFeeds)
        return false;
    if (!command.Error.empty())
        return true; // the start that handed it over has said why
    if (command.Command == FeedCommand::Kind::AddFeed) {
        std::vector<FeedSettings> feeds = ReadFeedList(m_state.DataFolder);
        // Addresses are matched exactly, so a feed already in the list is not added twice; the
        // full refresh below still runs for it.
        if (std::none_of(feeds.begin(), feeds.end(), [&](const FeedSettings& feed) {
                return feed.Address == command.Address;
            })) {
            FeedSettings feed;
            feed.Address = command.Address;
            feed.Subject = command.Subject.value_or(std::string());
            // A feed given no subject is marked per course and keeps an empty subject.
            feed.PerCourse = !command.Subject;
            feeds.push_back(feed);
            // A true result from WriteFeedList is treated as a failed write: the message is shown
            // and no refresh runs.
            if (WriteFeedList(m_state.DataFolder, feeds)) {
                m_showInfo(QStringLiteral("The feed could not be added."),
                           InfoLevelOf(m_state.Settings.InfoOnTop));
                return true;
            }
        }
    }
    Refresh(true);
    return true;
}

void ProgramFeeds::Refresh(bool full) {
    std::vector<FeedRefreshReport> reports =
        m_refresher.RefreshAll(m_state, std::time(nullptr), TodayDayNumber());
    const bool changed = std::any_of(reports.begin(), reports.end(), [](const auto& report) {
        return report.Added > 0 || report.Updated > 0 || !report.GoneTitles.empty();
    });
    if (changed)
        m_refreshDisplay();
    // A refresh on the clock speaks only of projects added, changed or left by their feed;
    // a failure waits in the feed list.
    if (!full)
        std::erase_if(reports, [](const FeedRefreshReport& report) {
            // Example: a timed refresh of three feeds, one adding two projects, one failing and
            // one unchanged, keeps only the first report, while a full refresh tells all three.
            return report.Added == 0 && report.Updated == 0 && report.GoneTitles.empty();
        });
    if (!reports.empty())
        m_showInfo(QString::fromStdString(FeedReportText(reports)).trimmed(),
                   InfoLevelOf(m_state.Settings.InfoOnTop));
}

} // namespace vm
