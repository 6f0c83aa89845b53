#pragma once

#include "core/feeds/feed_entry.h"
#include "core/feeds/feed_files.h"
#include "core/store/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

struct StoreState;

// Appended to the notes of a project whose event left its feed.
inline constexpr std::string_view GoneFromFeedNote = "(No longer in the school calendar.)";

// What one refresh of one feed changes. Projects and subjects are only added or changed,
// never removed.
struct FeedChanges {
    struct NewProject {
        ProjectRecord Project; // ID not taken yet
        FeedLink Link;         // ProjectID filled in when applied
    };
    struct Update {
        std::int32_t ProjectID = 0;
        std::optional<std::string> Title;
        std::optional<std::int32_t> DueDate;
        std::optional<std::string> Notes;
    };
    std::vector<SubjectRecord> NewSubjects;
    std::vector<NewProject> NewProjects;
    std::vector<Update> Updates;
    std::vector<std::string> GoneTitles; // newly marked, for the information window
    // The feed's links after the refresh (those of new projects are in NewProjects).
    std::vector<FeedLink> Links;
};

struct FeedRefreshInput {
    const FeedSettings& Feed;
    const std::vector<FeedEntry>& Entries;
    const std::vector<ProjectRecord>& Projects;
    const std::vector<SubjectRecord>& Subjects;
    const std::vector<FeedLink>& Links; // of every feed; only this feed's are looked at
    std::int32_t Today = 0;
    // The colours new subjects take, in order; one that a subject has is passed over.
    const std::vector<Colour>& Palette;
};

FeedChanges PlanFeedRefresh(const FeedRefreshInput& input);

// The course an entry belongs to: its first category, else a bracketed name that ends its
// summary ("Essay 2 [HIST101]"); empty when it names none.
std::string CourseOfEntry(const FeedEntry& entry);

// Applies changes to the state's lists (new projects take free IDs) and puts this feed's
// links in links, replacing its old ones.
void ApplyFeedChanges(StoreState& state, const std::string& feedAddress, FeedChanges changes,
                      std::vector<FeedLink>& links);

} // namespace vm
