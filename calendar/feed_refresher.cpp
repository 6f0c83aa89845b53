/*
 * Refreshes calendar feeds one at a time. Each feed is fetched through the handed-in Fetcher, read
 * with ReadCalendar, and planned against the store's lists. The changes are then applied and saved
 * in order: subjects, projects, links, and finally the feed's own record. Because the fetch runs
 * the event loop, the feed list is read from disk again after it and before each write, and
 * m_running keeps a second refresh from starting inside the first. A failure at any step records
 * its reason through RecordResult and leaves that feed's ETag and Last-Modified as they were.
 */
#include "calendar/feed_refresher.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "calendar/calendar_reader.h"
#include "core/feeds/feed_files.h"
#include "core/feeds/feed_refresh.h"
#include "core/store/data_files.h"
#include "core/store/store_state.h"

namespace vm {

namespace {

// Every save runs after the fetch has let events through: the feed list and the links are
// read again just before they are written, so that a feed added or removed meanwhile stays
// as it was left.
std::optional<FeedSettings> FindFeed(const std::vector<FeedSettings>& feeds,
                                     const std::string& address) {
    // Returned by value, since the list searched is usually a temporary from ReadFeedList.
    const auto found = std::find_if(feeds.begin(), feeds.end(), [&](const FeedSettings& feed) {
        return feed.Address == address;
    });
    if (found == feeds.end())
        return std::nullopt;
    return *found;
}

void RecordResult(const StoreState& state, const std::string& address,
                  const FeedRefreshReport& report, std::int64_t now,
                  const FeedFetchResult* answer) {
    std::vector<FeedSettings> feeds = ReadFeedList(state.DataFolder);
    // Every entry with this address is updated. The list is written back even when the feed is no
    // longer listed.
    for (FeedSettings& feed : feeds) {
        if (feed.Address != address)
            continue;
        feed.LastResult = report.Result;
        // A failed refresh keeps the previous refresh time and validators, so the next fetch asks
        // with the earlier ones.
        if (report.Failed)
            continue;
        feed.LastRefresh = now;
        // On Unchanged the stored validators are kept; only a full fetch brings new ones.
        if (answer != nullptr && answer->Outcome == FeedFetchOutcome::Fetched) {
            feed.ETag = answer->ETag;
            feed.LastModified = answer->LastModified;
        }
    }
    WriteFeedList(state.DataFolder, feeds);
}

} // namespace

FeedRefresher::FeedRefresher(Fetcher fetch, std::vector<Colour> palette)
    : m_fetch(std::move(fetch)), m_palette(std::move(palette)) {}

bool FeedRefresher::RefreshDue(std::int64_t now) const {
    // Example: with an interval of 21600 seconds, a run begun at 1000 is due again at 22600.
    return m_lastRun == 0 || now - m_lastRun >= FeedRefreshIntervalSeconds;
}

std::vector<FeedRefreshReport> FeedRefresher::RefreshAll(StoreState& state, std::int64_t now,
                                                         std::int32_t today) {
    std::vector<FeedRefreshReport> reports;
    if (m_running || !state.ListsLoaded || state.DataFolder.empty())
        return reports;
    m_running = true;
    // Set when the run begins, so the interval counts from the start of a run.
    m_lastRun = now;
    // The list is read once here. RefreshFeed looks each feed up again, and a feed that has gone
    // meanwhile gives a report holding only its address.
    for (const FeedSettings& feed : ReadFeedList(state.DataFolder))
        reports.push_back(RefreshFeed(state, feed.Address, now, today));
    m_running = false;
    return reports;
}

FeedRefreshReport FeedRefresher::RefreshFeed(StoreState& state, const std::string& address,
                                             std::int64_t now, std::int32_t today) {
    FeedRefreshReport report;
    report.Address = address;
    std::optional<FeedSettings> feed = FindFeed(ReadFeedList(state.DataFolder), address);
    if (!feed)
        return report;
    const FeedFetchResult answer = m_fetch({feed->Address, feed->ETag, feed->LastModified});
    // Records the failure without the answer, then returns a copy of the report.
    const auto fail = [&](std::string reason) {
        report.Failed = true;
        report.Result = std::move(reason);
        RecordResult(state, address, report, now, nullptr);
        return report;
    };
    if (answer.Outcome == FeedFetchOutcome::Failed)
        return fail(answer.Reason.empty() ? "the download failed" : answer.Reason);
    report.Result = std::string(FeedRefreshedResult);
    // Not modified: only the refresh time and the result are recorded.
    if (answer.Outcome == FeedFetchOutcome::Unchanged) {
        report.Unchanged = true;
        RecordResult(state, address, report, now, &answer);
        return report;
    }
    const CalendarRead read = ReadCalendar(answer.Body, today);
    if (read.Error != CalendarError::None)
        return fail(CalendarErrorText(read.Error));
    // The fetch let events through: the feed may have been removed or changed meanwhile.
    feed = FindFeed(ReadFeedList(state.DataFolder), address);
    // If the feed has gone, or the lists are being loaded, this returns without saving anything or
    // recording the result.
    if (!feed || !state.ListsLoaded)
        return report;

    std::vector<FeedLink> links = ReadFeedLinks(state.DataFolder);
    FeedChanges changes = PlanFeedRefresh(
        {*feed, read.Entries, state.ProjectList, state.SubjectList, links, today, m_palette});
    report.Added = changes.NewProjects.size();
    report.Updated = changes.Updates.size() - changes.GoneTitles.size();
    report.GoneTitles = changes.GoneTitles;
    // Projects are saved when anything changed; subjects only when new ones came.
    const bool listsChange =
        !changes.NewSubjects.empty() || !changes.NewProjects.empty() || !changes.Updates.empty();
    const bool subjectsChange = !changes.NewSubjects.empty();
    ApplyFeedChanges(state, address, std::move(changes), links);
    // The projects are on disk before the links that name them: a link without its project
    // only brings the event in again, a project without its link would come in twice.
    if (subjectsChange) {
        if (const auto error = SaveSubjects(state))
            return fail(SaveSubjectsErrorText(*error));
    }
    if (listsChange) {
        if (const auto error = SaveProjects(state))
            return fail(SaveProjectsErrorText(*error));
    }
    if (const auto error = WriteFeedLinks(state.DataFolder, links))
        return fail("the calendar links could not be saved");
    // The feed's record is written last, so a failed save above leaves the old validators in place
    // for the next fetch.
    RecordResult(state, address, report, now, &answer);
    return report;
}

} // namespace vm
