// The synchronisation state's file and the conflicts' kept versions.
#include "calendar/server_sync.h"

#include <charconv>
#include <system_error>

#include "core/files/backup_copy.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"

namespace vm {

namespace {

namespace fs = std::filesystem;

// Everything in one file, so that a crash leaves either the old state or the new one.
constexpr std::string_view StateFileName = "Task List State.txt";
// ParseState requires this exact line followed by CR LF at the very start, and it treats a file
// with any other first line as holding no state.
constexpr std::string_view StateHeader = "Vellumark task list state 1";
// A state beyond this size is not read (1,000 tasks take about a megabyte).
constexpr std::uintmax_t StateSizeLimit = 256 * 1024 * 1024;

// Each value is stored as its length, a colon, its bytes and a line end, so that any bytes
// (a task's text with its own line ends) come back as they were.
void PutValue(std::string& out, std::string_view value) {
    out += std::to_string(value.size());
    out += ':';
    out += value;
    out += "\r\n";
}

// A number is stored as its decimal text, framed like any other value, so 42 becomes "2:42\r\n".
void PutNumber(std::string& out, std::int64_t value) {
    PutValue(out, std::to_string(value));
}

// Reads the framed values one after another from the front of the text. A call that fails returns
// nullopt and leaves the position where it was.
class ValueReader {
public:
    explicit ValueReader(std::string_view text) : m_text(text) {}

    std::optional<std::string_view> Value() {
        const std::size_t colon = m_text.find(':', m_position);
        // The length prefix must sit directly at the current position and must be 1 to 12
        // characters long, so an empty prefix or a run of text with a colon far ahead is refused
        // before any parsing.
        if (colon == std::string_view::npos || colon == m_position || colon - m_position > 12)
            return std::nullopt;
        std::size_t length = 0;
        const char* first = m_text.data() + m_position;
        const char* last = m_text.data() + colon;
        const auto [end, error] = std::from_chars(first, last, length);
        // The prefix must be all digits, and the length may not exceed what follows the colon, so
        // the substring below can never come up short.
        if (error != std::errc() || end != last || length > m_text.size() - colon - 1)
            return std::nullopt;
        const std::string_view value = m_text.substr(colon + 1, length);
        const std::size_t after = colon + 1 + length;
        // The value must be followed by CR LF. For "3:abc\r\n" at position 0, the colon is at 1,
        // the value is "abc", the CR LF is checked at 5, and the position moves to 7.
        if (m_text.substr(after, 2) != "\r\n")
            return std::nullopt;
        m_position = after + 2;
        return value;
    }

    // The whole value must be a signed decimal, so "12x" or an empty value gives nullopt.
    std::optional<std::int64_t> Number() {
        const auto value = Value();
        if (!value)
            return std::nullopt;
        std::int64_t number = 0;
        const auto [end, error] =
            std::from_chars(value->data(), value->data() + value->size(), number);
        if (error != std::errc() || end != value->data() + value->size())
            return std::nullopt;
        return number;
    }

    // Lets ParseState refuse bytes that follow the closing "end".
    bool AtEnd() const { return m_position == m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

// Reads in the same order that StateText writes: header, list address, sync token, links, tasks,
// the optional base and "end". Any malformed or missing piece rejects the whole file rather than
// returning part of it.
std::optional<ServerSyncState> ParseState(std::string_view text) {
    if (!text.starts_with(std::string(StateHeader) + "\r\n"))
        return std::nullopt;
    ValueReader reader(text.substr(StateHeader.size() + 2));
    ServerSyncState state;
    const auto address = reader.Value();
    const auto token = reader.Value();
    const auto links = reader.Number();
    // A negative count is refused. A count larger than the entries present fails inside the loop
    // once the values run out.
    if (!address || !token || !links || *links < 0)
        return std::nullopt;
    state.ListAddress = *address;
    state.SyncToken = *token;
    for (std::int64_t i = 0; i < *links; ++i) {
        const auto id = reader.Number();
        const auto uid = reader.Value();
        const auto href = reader.Value();
        // An ID outside the 32-bit range rejects the file instead of being truncated.
        if (!id || !uid || !href || *id < INT32_MIN || *id > INT32_MAX)
            return std::nullopt;
        state.Links.push_back(
            {static_cast<std::int32_t>(*id), std::string(*uid), std::string(*href)});
    }
    const auto tasks = reader.Number();
    if (!tasks || *tasks < 0)
        return std::nullopt;
    for (std::int64_t i = 0; i < *tasks; ++i) {
        const auto href = reader.Value();
        const auto etag = reader.Value();
        const auto body = reader.Value();
        if (!href || !etag || !body)
            return std::nullopt;
        state.Tasks.push_back({std::string(*href), std::string(*etag), std::string(*body)});
    }
    const auto hasBase = reader.Number();
    if (!hasBase)
        return std::nullopt;
    // Any nonzero flag means a base follows. Its four texts come in the fixed order Projects,
    // Recurring, Subjects, Completed, which must match the order in StateText.
    if (*hasBase != 0) {
        StoreTexts texts;
        using Field = std::optional<std::string> StoreTexts::*;
        for (const Field field : {&StoreTexts::Projects, &StoreTexts::Recurring,
                                  &StoreTexts::Subjects, &StoreTexts::Completed}) {
            const auto value = reader.Value();
            if (!value)
                return std::nullopt;
            texts.*field = std::string(*value);
        }
        ParsedStore base = ParseStoreTexts(texts);
        // A base whose texts parse with any damage makes the whole state unreadable.
        if (base.Damage.Any())
            return std::nullopt;
        state.Base = std::move(base.Lists);
    }
    const auto end = reader.Value();
    // The last value must be exactly "end" with nothing after it, so a file cut off partway is
    // refused.
    if (!end || *end != "end" || !reader.AtEnd())
        return std::nullopt;
    return state;
}

std::string StateText(const ServerSyncState& state) {
    std::string out(StateHeader);
    out += "\r\n";
    PutValue(out, state.ListAddress);
    PutValue(out, state.SyncToken);
    PutNumber(out, static_cast<std::int64_t>(state.Links.size()));
    for (const auto& link : state.Links) {
        PutNumber(out, link.ProjectID);
        PutValue(out, link.Uid);
        PutValue(out, link.Href);
    }
    PutNumber(out, static_cast<std::int64_t>(state.Tasks.size()));
    for (const auto& task : state.Tasks) {
        PutValue(out, task.Href);
        PutValue(out, task.ETag);
        PutValue(out, task.Text);
    }
    PutNumber(out, state.Base ? 1 : 0);
    if (state.Base) {
        const StoreTexts texts = StoreTextsOf(*state.Base);
        for (const auto* text :
             {&texts.Projects, &texts.Recurring, &texts.Subjects, &texts.Completed})
            PutValue(out, text->value_or(""));
    }
    PutValue(out, "end");
    return out;
}

} // namespace

// A file that is missing, over the size limit, unreadable or malformed yields a default state, and
// the caller is not told which of these happened.
ServerSyncState LoadServerSyncState(const fs::path& folder) {
    const auto bytes = ReadFileBounded(folder / StateFileName, StateSizeLimit);
    if (!bytes)
        return {};
    auto state = ParseState(*bytes);
    return state ? std::move(*state) : ServerSyncState{};
}

// The folder is created first. Once that succeeds, whatever WriteFileAtomically returns is passed
// back.
std::optional<FileError> SaveServerSyncState(const fs::path& folder, const ServerSyncState& state) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return FileErrorFromErrno(error.value());
    return WriteFileAtomically(folder / StateFileName, StateText(state));
}

std::optional<FileError> KeepReplacedProjects(const fs::path& dataFolder, ServerSyncPlan& plan,
                                              std::chrono::system_clock::time_point now) {
    // With nothing replaced, nothing is created, not even the folder.
    if (plan.Replaced.empty())
        return std::nullopt;
    const fs::path folder = dataFolder / ReplacedFolderName;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return FileErrorFromErrno(error.value());
    // Every kept file from one call shares the same stamp, so the project ID and the counter below
    // are what tell them apart.
    const std::string stamp = LocalStamp(now);
    for (ReplacedProject& kept : plan.Replaced) {
        const std::string stem = "Project " + std::to_string(kept.ID) + " " + stamp;
        std::string name = stem + ".txt";
        // Picks the first free name: if "Project 7 <stamp>.txt" exists it tries "(2)", then "(3)",
        // and so on. If exists reports an error, the search stops at the current name.
        for (int n = 2; fs::exists(folder / name, error); ++n)
            name = stem + " (" + std::to_string(n) + ").txt";
        // The first failed write ends the call. Projects already written keep their FileName, and
        // later ones are left without one.
        if (auto failed = WriteFileAtomically(folder / name, kept.Text))
            return failed;
        kept.FileName = name;
    }
    return std::nullopt;
}

} // namespace vm
