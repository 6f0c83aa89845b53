/*
 * Writes the feed list and the feed links as lines of comma-separated fields and reads them back,
 * one record a line with the same field order on both sides. Text fields are quoted with their own
 * %XX escape; FieldCursor takes a line's fields in turn, and ParseLines keeps a record only when
 * every field had the expected form and none was left over. Records without an address or UID are
 * dropped after parsing as well. The read and write functions find the file in the data folder
 * without regard to case; a file that cannot be read gives an empty list, and writes replace the
 * whole file atomically.
 */
#include "core/feeds/feed_files.h"

#include <cerrno>

#include "core/files/text_file.h"
#include "core/text/field_reader.h"

namespace vm {

namespace {

namespace fs = std::filesystem;

// The fields have no escape of their own: a double quote, a percent sign and the control
// characters are written as %XX, so that a UID or an address comes back exactly.
std::string Quoted(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // For example, "%" becomes "%25" and a tab "%09"; the digits are upper case because
        // Unquoted reads only 'A' to 'F'.
        if (c == '"' || c == '%' || byte < 0x20 || byte == 0x7F) {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::optional<std::string> Unquoted(const Field& field) {
    // Every text field is written quoted, so an unquoted one makes the line unreadable.
    if (!field.Quoted)
        return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    const std::string& text = field.Text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A "%" needs two more characters: a field ending in "%4" is unreadable as a whole.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = digit(text[i + 1]);
        const int low = digit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Lower-case hex digits are refused, so only what Quoted writes is accepted.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<std::int64_t> ParseWhole(const Field& field) {
    // At most 18 digits, so the value always fits in int64 without overflow; there is no sign, so
    // a negative number is unreadable.
    if (field.Quoted || field.Text.empty() || field.Text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : field.Text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Takes a line's fields one after the other, each as what it must be; a field that is not
// remembers the line as unreadable, and the record made from it is dropped.
class FieldCursor {
public:
    explicit FieldCursor(const std::vector<Field>& fields) : m_fields(fields) {}

    // Each read takes the next field even after an earlier one failed, so every field keeps its
    // place; a failed read gives an empty string or 0.
    std::string Text() { return Take(Unquoted(Next())).value_or(std::string()); }
    std::int64_t Whole() { return Take(ParseWhole(Next())).value_or(0); }
    std::int32_t Integer() { return Take(ParseInteger(Next())).value_or(0); }
    // Any readable nonzero integer counts as true.
    bool Flag() { return Integer() != 0; }

    // Every field read as what it must be, and none left over.
    bool Read() const { return m_read && m_next == m_fields.size(); }

private:
    const Field& Next() {
        // Reads past the last field return this empty field and mark the line unreadable.
        static const Field missing;
        if (m_next >= m_fields.size()) {
            m_read = false;
            return missing;
        }
        return m_fields[m_next++];
    }
    template <typename T> std::optional<T> Take(std::optional<T> value) {
        // Once false, m_read stays false for the rest of the line.
        m_read = m_read && value.has_value();
        return value;
    }

    // A reference, so a cursor must not outlive the fields vector it was made from.
    const std::vector<Field>& m_fields;
    std::size_t m_next = 0;
    bool m_read = true;
};

// Records of one kind, a line each: a line that cannot be read is left out.
template <typename Record, typename Parse>
std::vector<Record> ParseLines(std::string_view text, Parse parse) {
    std::vector<Record> records;
    LineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const auto fields = SplitFields(line);
        // A line SplitFields cannot split is skipped, like a line with any unreadable field.
        if (!fields)
            continue;
        FieldCursor cursor(*fields);
        // Braced initialisers run from left to right: the fields are read in file order.
        Record record = parse(cursor);
        // A line with too few, too many or wrongly formed fields is dropped; the others are kept
        // in file order.
        if (cursor.Read())
            records.push_back(std::move(record));
    }
    return records;
}

std::string ReadOrEmpty(const fs::path& file) {
    errno = 0;
    return ReadText(file).value_or(std::string());
}

} // namespace

std::string FeedListText(const std::vector<FeedSettings>& feeds) {
    std::string text;
    for (const FeedSettings& feed : feeds) {
        // Fields in the order ParseFeedList reads them: address, subject, per-course flag, last
        // refresh, result, ETag, last modified; numbers unquoted, each line ending in CR LF.
        text += Quoted(feed.Address) + "," + Quoted(feed.Subject) + "," +
                (feed.PerCourse ? "1" : "0") + "," + std::to_string(feed.LastRefresh) + "," +
                Quoted(feed.LastResult) + "," + Quoted(feed.ETag) + "," +
                Quoted(feed.LastModified) + "\r\n";
    }
    return text;
}

std::string FeedLinksText(const std::vector<FeedLink>& links) {
    std::string text;
    for (const FeedLink& link : links) {
        // Order: feed, UID, recurrence id, project id, title, due date, notes, gone flag, as
        // ParseFeedLinks reads them back.
        text += Quoted(link.Feed) + "," + Quoted(link.Uid) + "," + Quoted(link.RecurrenceId) + "," +
                std::to_string(link.ProjectID) + "," + Quoted(link.Title) + "," +
                std::to_string(link.DueDate) + "," + Quoted(link.Notes) + "," +
                (link.Gone ? "1" : "0") + "\r\n";
    }
    return text;
}

std::vector<FeedSettings> ParseFeedList(std::string_view text) {
    std::vector<FeedSettings> feeds = ParseLines<FeedSettings>(text, [](FieldCursor& f) {
        return FeedSettings{f.Text(), f.Text(), f.Flag(), f.Whole(), f.Text(), f.Text(), f.Text()};
    });
    // A line read whole but with an empty address is dropped as well.
    std::erase_if(feeds, [](const FeedSettings& feed) { return feed.Address.empty(); });
    return feeds;
}

std::vector<FeedLink> ParseFeedLinks(std::string_view text) {
    std::vector<FeedLink> links = ParseLines<FeedLink>(text, [](FieldCursor& f) {
        return FeedLink{f.Text(), f.Text(),    f.Text(), f.Integer(),
                        f.Text(), f.Integer(), f.Text(), f.Flag()};
    });
    // Links with an empty UID are dropped after parsing.
    std::erase_if(links, [](const FeedLink& link) { return link.Uid.empty(); });
    return links;
}

std::vector<FeedSettings> ReadFeedList(const fs::path& dataFolder) {
    // A missing or unreadable file parses as empty text and gives no feeds.
    return ParseFeedList(ReadOrEmpty(FindFileNoCase(dataFolder, FeedListFileName)));
}

std::vector<FeedLink> ReadFeedLinks(const fs::path& dataFolder) {
    return ParseFeedLinks(ReadOrEmpty(FindFileNoCase(dataFolder, FeedLinksFileName)));
}

std::optional<FileError> WriteFeedList(const fs::path& dataFolder,
                                       const std::vector<FeedSettings>& feeds) {
    // The whole list is written anew each time, so callers pass every feed, not only the changed
    // ones.
    return WriteFileAtomically(FindFileNoCase(dataFolder, FeedListFileName), FeedListText(feeds));
}

std::optional<FileError> WriteFeedLinks(const fs::path& dataFolder,
                                        const std::vector<FeedLink>& links) {
    return WriteFileAtomically(FindFileNoCase(dataFolder, FeedLinksFileName), FeedLinksText(links));
}

} // namespace vm
