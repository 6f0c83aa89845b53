/*
 * Edits the [Default Applications] group of a mimeapps.list text as a list of lines that each keep
 * their own line end, so that joining the lines gives back every untouched byte.
 * SetDefaultApplications points each given type at a desktop id, adding the group or key lines
 * where missing, and fills a DefaultsRecord with what it found. EncodeDefaultsRecord and
 * DecodeDefaultsRecord carry that record as one list value between the two calls.
 * RestoreDefaultApplications later puts the earlier lines back only where the file still holds the
 * program's own line, then drops the group and the line end it added if they are left as the
 * change made them.
 */
#include "core/desktop/mimeapps_list.h"

#include "core/desktop/desktop_entry.h"
#include "core/text/ascii_text.h"

#include <cstddef>

namespace vm {

namespace {

constexpr std::string_view DefaultsGroup = "Default Applications";
// The first element of an encoded record; DecodeDefaultsRecord refuses a record with any other.
constexpr std::string_view RecordVersion = "1";

// The text as lines, each with its own line end (the last may have none), so that joining
// them gives back the bytes.
std::vector<std::string> SplitKeepingLineEnds(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        // For example, "a\nb" gives "a\n" and then "b"; an empty text gives no lines at all.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.emplace_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line;
    return text;
}

// The line end of a line: "\r\n", "\n" or nothing.
std::string_view LineEnd(std::string_view line) {
    // "\r\n" is tested before "\n" so that a CRLF line keeps its whole end and no "\r" is left in
    // the line's content.
    if (line.ends_with("\r\n"))
        return line.substr(line.size() - 2);
    if (line.ends_with('\n'))
        return line.substr(line.size() - 1);
    return {};
}

std::string_view WithoutLineEnd(std::string_view line) {
    return line.substr(0, line.size() - LineEnd(line).size());
}

// The first [Default Applications] group: its header's index and the index after its last
// line; nothing when there is none.
struct GroupSpan {
    std::size_t Header = 0;
    std::size_t End = 0;
};

std::optional<GroupSpan> FindDefaultsGroup(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the first group of this name is used; a later group with the same name is left as
        // it is.
        if (KeyFileGroup(lines[i]) != DefaultsGroup)
            continue;
        std::size_t end = i + 1;
        // The group ends at the next group header or at the end of the text.
        while (end < lines.size() && !KeyFileGroup(lines[end]))
            ++end;
        return GroupSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, const GroupSpan& group,
                                   std::string_view type) {
    // Only the group's own lines are searched, so the same key in another group is never touched;
    // the first matching line wins.
    for (std::size_t i = group.Header + 1; i < group.End; ++i)
        if (KeyFileKey(lines[i]) == type)
            return i;
    return std::nullopt;
}

std::string OwnLine(std::string_view type, std::string_view desktopId) {
    // For example, "text/calendar" and "vellumark.desktop" give
    // "text/calendar=vellumark.desktop;"; RestoreDefaultApplications compares lines against
    // exactly this text.
    return std::string(type) + "=" + std::string(desktopId) + ";";
}

} // namespace

DefaultsChange SetDefaultApplications(std::string_view text, bool fileExists,
                                      const std::vector<std::string>& types,
                                      std::string_view desktopId) {
    DefaultsChange change;
    change.Record.FileCreated = !fileExists;
    auto lines = SplitKeepingLineEnds(text);
    auto group = FindDefaultsGroup(lines);
    if (!group) {
        // A last line without a line end gets one before the header is appended, else the header
        // would join that line; the record notes it so that the restore can take it off.
        if (!lines.empty() && LineEnd(lines.back()).empty()) {
            lines.back() += '\n';
            change.Record.LineEndAdded = true;
        }
        lines.push_back("[Default Applications]\n");
        // The new group is the last line, so its span runs from the header to the end of the
        // lines.
        group = GroupSpan{lines.size() - 1, lines.size()};
        change.Record.GroupAdded = true;
    }
    for (const std::string& type : types) {
        if (const auto found = FindKey(lines, *group, type)) {
            std::string& line = lines[*found];
            // The earlier line is recorded before it is overwritten, and the line keeps its own
            // line end.
            change.Record.Earlier.push_back({type, std::string(WithoutLineEnd(line))});
            line = OwnLine(type, desktopId) + std::string(LineEnd(line));
            continue;
        }
        // A type that had no line is recorded without one, so the restore erases the line instead
        // of replacing it.
        change.Record.Earlier.push_back({type, std::nullopt});
        // After the group's last line that is not blank, so blank lines between groups stay
        // where they are.
        std::size_t at = group->End;
        // The loop stops just below the header, so in a group of only blank lines the new key goes
        // straight under the header.
        while (at > group->Header + 1 && IsBlank(WithoutLineEnd(lines[at - 1]), BlanksAndCr))
            --at;
        // The line before the insertion point may be the header or the file's last line without a
        // line end; it gets one so that the inserted line starts on its own line.
        if (LineEnd(lines[at - 1]).empty()) {
            lines[at - 1] += '\n';
            change.Record.LineEndAdded = true;
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     OwnLine(type, desktopId) + "\n");
        // The span grows with each insertion, so later types are searched and placed within the
        // new span.
        ++group->End;
    }
    change.Text = Join(lines);
    return change;
}

std::string RestoreDefaultApplications(std::string_view text, const DefaultsRecord& record,
                                       std::string_view desktopId) {
    auto lines = SplitKeepingLineEnds(text);
    auto group = FindDefaultsGroup(lines);
    // With no group, nothing of the change is left to undo and the text comes back unchanged.
    if (!group)
        return std::string(text);
    for (const EarlierDefault& earlier : record.Earlier) {
        const auto found = FindKey(lines, *group, earlier.Type);
        if (!found || WithoutLineEnd(lines[*found]) != OwnLine(earlier.Type, desktopId))
            continue; // gone, or the user chose another default since
        if (earlier.Line) {
            // The recorded line was stored without its line end; the current line's end is kept.
            lines[*found] = *earlier.Line + std::string(LineEnd(lines[*found]));
        } else {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*found));
            // The span shrinks with each erase, so later lookups and the emptiness test below stay
            // in step.
            --group->End;
        }
    }
    // The header is removed only when no line at all follows it in the group; blank lines the user
    // added keep the group.
    if (record.GroupAdded && group->End == group->Header + 1)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(group->Header));
    std::string restored = Join(lines);
    // Only one "\n" is taken off, and only when the text still ends with one.
    if (record.LineEndAdded && restored.ends_with('\n'))
        restored.pop_back();
    return restored;
}

std::string EncodeDefaultsRecord(const DefaultsRecord& record) {
    // Element order: version, the three flags, then a type and its earlier line for each type, in
    // the order SetDefaultApplications met them.
    std::vector<std::string> elements{std::string(RecordVersion),
                                      record.FileCreated ? "file-created" : "file-found",
                                      record.GroupAdded ? "group-added" : "group-found",
                                      record.LineEndAdded ? "line-end-added" : "line-end-found"};
    for (const auto& earlier : record.Earlier) {
        elements.push_back(earlier.Type);
        // "=" and the line, or "-" for no line (a key line always holds "=").
        elements.push_back(earlier.Line ? "=" + *earlier.Line : "-");
    }
    return EncodeEntryList(elements);
}

std::optional<DefaultsRecord> DecodeDefaultsRecord(std::string_view value) {
    const auto elements = DecodeEntryList(value);
    // At least the version and three flags, and an even count, so that types and lines come in
    // pairs.
    if (!elements || elements->size() < 4 || (*elements)[0] != RecordVersion ||
        elements->size() % 2 != 0)
        return std::nullopt;
    DefaultsRecord record;
    // Any word other than the one written for true, such as "file-found", reads as false; an
    // unknown word does not refuse the record.
    record.FileCreated = (*elements)[1] == "file-created";
    record.GroupAdded = (*elements)[2] == "group-added";
    record.LineEndAdded = (*elements)[3] == "line-end-added";
    for (std::size_t i = 4; i < elements->size(); i += 2) {
        const std::string& line = (*elements)[i + 1];
        // The "-" and "=" prefixes tell a missing line from an empty one: "=" alone decodes to an
        // empty earlier line.
        if (line == "-")
            record.Earlier.push_back({(*elements)[i], std::nullopt});
        else if (line.starts_with('='))
            record.Earlier.push_back({(*elements)[i], line.substr(1)});
        else
            return std::nullopt;
    }
    return record;
}

} // namespace vm
