/*
 * Turns the merge events of a synchronisation with the calendar server into sentences for the
 * user. Grouped kinds come first, in the table's order, each giving at most one sentence per side
 * that names every project of that kind and side; conflicts follow with one sentence each, adding
 * the file name of the kept other version when one was recorded; renumbered projects come last.
 */
#include "app/server_sync_messages.h"

#include "sharing/merge_messages.h"

namespace vm {

std::vector<QString> ServerMergeTexts(const std::vector<MergeEvent>& events,
                                      const std::vector<ReplacedProject>& replaced) {
    using Kind = MergeEvent::Kind;
    struct Group {
        Kind What;
        const char* There; // done on the server
        const char* Here;  // done on this computer
    };
    // Each row pairs an event kind with its wording for each side; a null wording means events of
    // that kind and side produce no text. For example, two ProjectAdded events from the server
    // named A and B give one sentence: the quoted list of both names followed by " added on the
    // calendar server, now here too."
    static const Group groups[] = {
        {Kind::ProjectAdded, " added on the calendar server, now here too.", nullptr},
        {Kind::ProjectRemoved, " deleted on the calendar server, so deleted here too.", nullptr},
        {Kind::ProjectDelivered, " completed on the calendar server, so moved to the history.",
         nullptr},
        {Kind::RemovalNotApplied,
         " deleted or completed on the calendar server but changed here: kept.",
         " deleted or delivered here but changed on the calendar server: kept."},
        {Kind::SubjectRemoved, " (subject) deleted with the calendar server's change.", nullptr},
        {Kind::SubjectKept, " (subject) kept because a project still uses it.",
         " (subject) kept because a project still uses it."},
    };
    std::vector<QString> texts;
    for (const Group& group : groups) {
        // There is handled before Here, so for each kind the server's events are told before this
        // computer's.
        for (const MergeSide side : {MergeSide::There, MergeSide::Here}) {
            const char* words = side == MergeSide::There ? group.There : group.Here;
            if (words == nullptr)
                continue;
            std::vector<std::string> names;
            for (const MergeEvent& event : events)
                if (event.What == group.What && event.Side == side)
                    names.push_back(event.Name);
            if (!names.empty())
                texts.push_back(QuotedNameList(names) + QString::fromUtf8(words));
        }
    }
    for (const MergeEvent& event : events) {
        if (event.What != Kind::Conflict)
            continue;
        QString text = QuotedName(event.Name) +
                       (event.Side == MergeSide::There
                            ? QStringLiteral(" was changed both here and on the calendar server: "
                                             "the server's change is kept")
                            : QStringLiteral(" was changed both here and on the calendar server: "
                                             "this computer's change is kept"));
        // The replaced version is matched to the conflict by project ID; an empty FileName adds
        // nothing, and the sentence still gets its closing full stop.
        for (const ReplacedProject& lost : replaced)
            if (lost.ID == event.ID && !lost.FileName.empty())
                text += QStringLiteral("; the other version is in the data folder's "
                                       "\"Replaced\" folder as \"") +
                        QString::fromStdString(lost.FileName) + QStringLiteral("\"");
        texts.push_back(text + QStringLiteral("."));
    }
    for (const MergeEvent& event : events)
        if (event.What == Kind::Renumbered)
            texts.push_back(QuotedName(event.Name) +
                            QStringLiteral(" had the same number as another project and is now "
                                           "project ") +
                            QString::number(event.NewID) + QStringLiteral("."));
    return texts;
}

} // namespace vm
