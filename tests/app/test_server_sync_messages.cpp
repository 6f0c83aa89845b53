/*
 * Checks the user-facing texts that ServerMergeTexts builds from merge events and replaced-project
 * records. Events from this side produce no text. Additions from the server are joined into one
 * sentence, and a conflict names the file where the other version was kept.
 */
#include "app/server_sync_messages.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

using Kind = MergeEvent::Kind;

// Builds a merge event whose ID is 0 unless one is given; among these cases only the conflict
// needs an ID, and it must match the ReplacedProject record.
MergeEvent Event(Kind what, MergeSide side, std::string name, std::int32_t id = 0) {
    MergeEvent event;
    event.What = what;
    event.Side = side;
    event.Name = std::move(name);
    event.ID = id;
    return event;
}

TEST(ServerSyncMessages, TellWhatCameFromTheServerAndWhereAConflictsLoserIs) {
    struct Case {
        const char* Name;
        std::vector<MergeEvent> Events;
        std::vector<ReplacedProject> Replaced;
        std::vector<QString> Expected;
    };
    // In the third case the deletion text is expected before the completion text, although the
    // events come in the other order, so the texts follow the kind of event rather than the input
    // order.
    const Case cases[] = {
        {"nothing told of what went to the server",
         {Event(Kind::ProjectAdded, MergeSide::Here, "Essay"),
          Event(Kind::ProjectRemoved, MergeSide::Here, "Quiz")},
         {},
         {}},
        {"additions from the server, named together",
         {Event(Kind::ProjectAdded, MergeSide::There, "Essay"),
          Event(Kind::ProjectAdded, MergeSide::There, "Lab")},
         {},
         {QStringLiteral("\"Essay\", \"Lab\" added on the calendar server, now here too.")}},
        {"completion and deletion on the server",
         {Event(Kind::ProjectDelivered, MergeSide::There, "Essay"),
          Event(Kind::ProjectRemoved, MergeSide::There, "Quiz")},
         {},
         {QStringLiteral("\"Quiz\" deleted on the calendar server, so deleted here too."),
          QStringLiteral("\"Essay\" completed on the calendar server, so moved to the history.")}},
        {"a conflict names the kept file",
         {Event(Kind::Conflict, MergeSide::There, "Essay", 7)},
         {{MergeSide::Here, 7, "text", "Project 7 2027-01-02 10-00-00.txt"}},
         {QStringLiteral("\"Essay\" was changed both here and on the calendar server: the "
                         "server's change is kept; the other version is in the data folder's "
                         "\"Replaced\" folder as \"Project 7 2027-01-02 10-00-00.txt\".")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerMergeTexts(c.Events, c.Replaced), c.Expected) << c.Name;
}

// Eight added names give one text: the first five are quoted and the remaining three are only
// counted, as "and 3 more".
TEST(ServerSyncMessages, ManyNamesAreCut) {
    std::vector<MergeEvent> events;
    for (int i = 1; i <= 8; ++i)
        events.push_back(Event(Kind::ProjectAdded, MergeSide::There, "P" + std::to_string(i)));
    const auto texts = ServerMergeTexts(events, {});
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0], QStringLiteral("\"P1\", \"P2\", \"P3\", \"P4\", \"P5\" and 3 more added "
                                       "on the calendar server, now here too."));
}

} // namespace
} // namespace vm
