#include "sharing/merge_messages.h"

namespace vm {

namespace {

QString Quoted(const std::string& text) {
    return QStringLiteral("\"") + QString::fromStdString(text) + QStringLiteral("\"");
}

// Names at most a few, then how many more: a first merge of two full stores may add
// hundreds.
QString NameList(const std::vector<std::string>& names) {
    constexpr std::size_t Shown = 5;
    QString text;
    for (std::size_t i = 0; i < names.size() && i < Shown; ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += Quoted(names[i]);
    }
    if (names.size() > Shown)
        text += QStringLiteral(" and ") + QString::number(names.size() - Shown) +
                QStringLiteral(" more");
    return text;
}

QString SideText(MergeSide side) {
    return side == MergeSide::Here ? QStringLiteral("on this computer")
                                   : QStringLiteral("on the backup drive");
}

} // namespace

void ReportMergeEvents(SharingContext& context, const std::vector<MergeEvent>& events) {
    using Kind = MergeEvent::Kind;
    const InfoLevel onTop = InfoLevelOf(context.State.Settings.InfoOnTop);
    struct Group {
        Kind What;
        MergeSide Side;
        const char* Text; // placed after the names
    };
    static const Group groups[] = {
        {Kind::ProjectAdded, MergeSide::There, " added on the backup drive, now here too."},
        {Kind::ProjectAdded, MergeSide::Here,
         " added on this computer, now on the backup "
         "drive too."},
        {Kind::ProjectRemoved, MergeSide::There,
         " deleted on the backup drive, so deleted here "
         "too."},
        {Kind::ProjectRemoved, MergeSide::Here,
         " deleted on this computer, so deleted on the "
         "backup drive too."},
        {Kind::ProjectDelivered, MergeSide::There,
         " delivered on the backup drive, so moved to "
         "the history here too."},
        {Kind::ProjectDelivered, MergeSide::Here,
         " delivered on this computer, so moved to the "
         "history on the backup drive too."},
        {Kind::RemovalNotApplied, MergeSide::There,
         " deleted or delivered on the backup drive but changed here: kept."},
        {Kind::RemovalNotApplied, MergeSide::Here,
         " deleted or delivered on this computer but changed on the backup drive: kept."},
        {Kind::Conflict, MergeSide::Here,
         " changed both here and on the backup drive: this computer's later change is kept; "
         "the backup drive's version is kept in its \"Replaced\" folder."},
        {Kind::Conflict, MergeSide::There,
         " changed both here and on the backup drive: the backup drive's later change is kept; "
         "this computer's version is kept in the data folder's \"Replaced\" folder."},
        {Kind::SubjectRemoved, MergeSide::There,
         " (subject) deleted on the backup drive, so "
         "deleted here too."},
        {Kind::SubjectRemoved, MergeSide::Here,
         " (subject) deleted on this computer, so deleted "
         "on the backup drive too."},
        {Kind::SubjectKept, MergeSide::There,
         " (subject) deleted on the backup drive, kept "
         "because a project still uses it."},
        {Kind::SubjectKept, MergeSide::Here,
         " (subject) deleted on this computer, kept because "
         "a project still uses it."},
    };
    for (const Group& group : groups) {
        std::vector<std::string> names;
        for (const MergeEvent& event : events)
            if (event.What == group.What && event.Side == group.Side)
                names.push_back(event.Name);
        if (!names.empty())
            Inform(context, NameList(names) + QString::fromUtf8(group.Text), onTop);
    }
    for (const MergeEvent& event : events) {
        if (event.What == Kind::SubjectRenamed)
            Inform(context,
                   QStringLiteral("The subject ") + Quoted(event.OldName) +
                       QStringLiteral(" was renamed ") + Quoted(event.Name) + QStringLiteral(" ") +
                       SideText(event.Side) + QStringLiteral("; its projects follow on both."),
                   onTop);
        if (event.What == Kind::Renumbered)
            Inform(context,
                   Quoted(event.Name) + QStringLiteral(" ") + SideText(event.Side) +
                       QStringLiteral(" had the same number as another project and is now "
                                      "project ") +
                       QString::number(event.NewID) + QStringLiteral("."),
                   onTop);
    }
}

} // namespace vm
