#include "core/feeds/feed_links_merge.h"

#include <gtest/gtest.h>

#include <vector>

namespace vm {
namespace {

FeedLink Link(const char* feed, const char* uid, const char* recurrenceId, std::int32_t project,
              bool gone = false) {
    return FeedLink{feed, uid, recurrenceId, project, uid, 50000, "", gone};
}

// Two computers refreshed the same feed before synchronising: each knows events the other
// does not, and both must keep every link or the events come in again as new projects.
TEST(MergeFeedLinks, KeepsEveryEventEitherSideKnowsOnce) {
    const std::vector<FeedLink> local{Link("https://a/f.ics", "e1", "", 1),
                                      Link("https://a/f.ics", "e2", "", 2),
                                      Link("https://a/f.ics", "w", "20270301", 3)};
    const std::vector<FeedLink> backup{
        Link("https://a/f.ics", "e1", "", 1), Link("https://a/f.ics", "e3", "", 7),
        Link("https://a/f.ics", "w", "20270308", 8), Link("https://b/g.ics", "e1", "", 9)};
    const std::vector<FeedLink> expected{
        Link("https://a/f.ics", "e1", "", 1),        Link("https://a/f.ics", "e2", "", 2),
        Link("https://a/f.ics", "e3", "", 7),        Link("https://a/f.ics", "w", "20270301", 3),
        Link("https://a/f.ics", "w", "20270308", 8), Link("https://b/g.ics", "e1", "", 9)};
    EXPECT_EQ(MergeFeedLinks(local, backup), expected);
    // Both sides end with the same list whichever is called local.
    EXPECT_EQ(MergeFeedLinks(backup, local), expected);
}

TEST(MergeFeedLinks, AGoneMarkOnEitherSideStaysAndAnotherProjectKeepsThisComputers) {
    const std::vector<FeedLink> local{Link("f", "gone-here", "", 1, true),
                                      Link("f", "gone-there", "", 2), Link("f", "twice", "", 3)};
    const std::vector<FeedLink> backup{Link("f", "gone-here", "", 1),
                                       Link("f", "gone-there", "", 2, true),
                                       Link("f", "twice", "", 4)};
    const std::vector<FeedLink> merged = MergeFeedLinks(local, backup);
    ASSERT_EQ(merged.size(), 3U);
    EXPECT_TRUE(merged[0].Gone);
    EXPECT_TRUE(merged[1].Gone);
    EXPECT_EQ(merged[2].ProjectID, 3);
    EXPECT_TRUE(MergeFeedLinks({}, {}).empty());
}

} // namespace
} // namespace vm
