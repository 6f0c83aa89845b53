/*
 * Turns the merge's events into information messages for the user. ReportMergeEvents groups the
 * events by kind and by the side where the change was made, so that each group becomes one message
 * naming its items through QuotedNameList. Subject renames and renumberings carry an old name or a
 * new number, so they get one message each instead. Every message uses the information level read
 * from the settings' InfoOnTop.
 */
#include "sharing/merge_messages.h"

namespace vm {

QString QuotedName(const std::string& text) {
    return QStringLiteral("\"") + QString::fromStdString(text) + QStringLiteral("\"");
}

QString QuotedNameList(const std::vector<std::string>& names) {
    // Example: 7 names show the first 5, comma separated, followed by " and 2 more"; 5 or fewer
    // names are all shown with no tail.
    constexpr std::size_t Shown = 5;
    QString text;
    for (std::size_t i = 0; i < names.size() && i < Shown; ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += QuotedName(names[i]);
    }
    if (names.size() > Shown)
        text += QStringLiteral(" and ") + QString::number(names.size() - Shown) +
                QStringLiteral(" more");
    return text;
}

// Any side other than Here is named as the backup drive.
QString SideText(MergeSide side) {
    return side == MergeSide::Here ? QStringLiteral("on this computer")
                                   : QStringLiteral("on the backup drive");
}

void ReportMergeEvents(SharingContext& context, const std::vector<MergeEvent>& events) {
    using Kind = MergeEvent::Kind;
    const InfoLevel onTop = InfoLevelOf(context.State.Settings.InfoOnTop);
    // What follows the names for each kind of change: made on the backup drive, and made on
    // this computer.
    struct Group {
        Kind What;
        const char* There;
        const char* Here;
    };
    // The order of this table is the order in which the messages appear; within each kind, the
    // backup drive's changes are told before this computer's.
    static const Group groups[] = {
        {Kind::ProjectAdded, " added on the backup drive, now here too.",
         " added on this computer, now on the backup drive too."},
        {Kind::ProjectRemoved, " deleted on the backup drive, so deleted here too.",
         " deleted on this computer, so deleted on the backup drive too."},
        {Kind::ProjectDelivered,
         " delivered on the backup drive, so moved to the history here too.",
         " delivered on this computer, so moved to the history on the backup drive too."},
        {Kind::RemovalNotApplied,
         " deleted or delivered on the backup drive but changed here: kept.",
         " deleted or delivered on this computer but changed on the backup drive: kept."},
        {Kind::Conflict,
         " changed both here and on the backup drive: the backup drive's later change is kept; "
         "this computer's version is kept in the data folder's \"Replaced\" folder.",
         " changed both here and on the backup drive: this computer's later change is kept; "
         "the backup drive's version is kept in its \"Replaced\" folder."},
        {Kind::SubjectRemoved, " (subject) deleted on the backup drive, so deleted here too.",
         " (subject) deleted on this computer, so deleted on the backup drive too."},
        {Kind::SubjectKept,
         " (subject) deleted on the backup drive, kept because a project still uses it.",
         " (subject) deleted on this computer, kept because a project still uses it."},
    };
    for (const Group& group : groups) {
        for (const MergeSide side : {MergeSide::There, MergeSide::Here}) {
            std::vector<std::string> names;
            for (const MergeEvent& event : events)
                if (event.What == group.What && event.Side == side)
                    names.push_back(event.Name);
            // A kind with no events on a side makes no message, so an empty events list shows
            // nothing at all.
            if (!names.empty())
                Inform(context,
                       QuotedNameList(names) +
                           QString::fromUtf8(side == MergeSide::There ? group.There : group.Here),
                       onTop);
        }
    }
    // Renames and renumberings are not grouped, because each carries its own old name or new
    // number; each such event gets its own message, after all the grouped ones.
    for (const MergeEvent& event : events) {
        if (event.What == Kind::SubjectRenamed)
            Inform(context,
                   QStringLiteral("The subject ") + QuotedName(event.OldName) +
                       QStringLiteral(" was renamed ") + QuotedName(event.Name) +
                       QStringLiteral(" ") + SideText(event.Side) +
                       QStringLiteral("; its projects follow on both."),
                   onTop);
        // Example: a project "Essay" renumbered on the backup drive to 14 reads: "Essay" on the
        // backup drive had the same number as another project and is now project 14.
        if (event.What == Kind::Renumbered)
            Inform(context,
                   QuotedName(event.Name) + QStringLiteral(" ") + SideText(event.Side) +
                       QStringLiteral(" had the same number as another project and is now "
                                      "project ") +
                       QString::number(event.NewID) + QStringLiteral("."),
                   onTop);
    }
}

} // namespace vm
