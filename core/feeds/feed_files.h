#pragma once

#include "core/files/file_error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The feeds the student subscribed to, kept in the data folder.
inline constexpr std::string_view FeedListFileName = "Calendar Feeds.txt";
// Which project each feed event became, synced with the backup drive beside the lists.
inline constexpr std::string_view FeedLinksFileName = "Calendar Links.txt";

// The result a feed list shows for a refresh that worked.
inline constexpr std::string_view FeedRefreshedResult = "OK";

struct FeedSettings {
    std::string Address;
    std::string Subject;          // the subject of every project, unless PerCourse
    bool PerCourse = false;       // one subject per course
    std::int64_t LastRefresh = 0; // Unix seconds; 0 before the first refresh
    std::string LastResult;       // shown in the feed list: FeedRefreshedResult, or what failed
    std::string ETag;
    std::string LastModified;

    bool operator==(const FeedSettings&) const = default;
};

// One feed event (UID and RECURRENCE-ID) and the project it became, with the fields as
// they were last imported: a project field that differs from them is the student's own.
struct FeedLink {
    std::string Feed; // the feed's address
    std::string Uid;
    std::string RecurrenceId;
    std::int32_t ProjectID = 0;
    std::string Title;
    std::int32_t DueDate = 0;
    std::string Notes; // stored form ("|" for line breaks)
    bool Gone = false; // the event left the feed and the project's notes say so

    bool operator==(const FeedLink&) const = default;
};

std::string FeedListText(const std::vector<FeedSettings>& feeds);
std::string FeedLinksText(const std::vector<FeedLink>& links);
// Lines that cannot be read are left out: a damaged line loses one feed or one link, and a
// lost link only makes its event come in again as a new project.
std::vector<FeedSettings> ParseFeedList(std::string_view text);
std::vector<FeedLink> ParseFeedLinks(std::string_view text);

// Missing files read as empty lists. Writes replace the whole file atomically.
std::vector<FeedSettings> ReadFeedList(const std::filesystem::path& dataFolder);
std::vector<FeedLink> ReadFeedLinks(const std::filesystem::path& dataFolder);
std::optional<FileError> WriteFeedList(const std::filesystem::path& dataFolder,
                                       const std::vector<FeedSettings>& feeds);
std::optional<FileError> WriteFeedLinks(const std::filesystem::path& dataFolder,
                                        const std::vector<FeedLink>& links);

} // namespace vm
