#include "core/backup/sync_state.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

#include "core/store/data_files.h"
#include "core/text/field_reader.h"
#include "core/text/stored_text.h"
#include "core/text/text_file.h"

namespace vm {

namespace {

template <typename Number> std::optional<Number> NumberOf(std::string_view text, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Hex(std::uint64_t value) {
    char text[17] = {};
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

SyncState LoadSyncState(const std::filesystem::path& folder) {
    SyncState state;
    const auto lines = ReadTextLines(FindFileNoCase(folder, SyncStateFileName));
    if (!lines)
        return state;
    // "Store","<id>" then "<peer id>","<file>",<size>,<time>,"<hash>" per line. A line that
    // does not read is skipped: the pair it named is then decided by the times.
    for (const std::string& line : *lines) {
        const auto fields = SplitFields(line);
        if (!fields)
            continue;
        const auto& f = *fields;
        if (f.size() == 2 && f[0].Quoted && f[0].Text == "Store" && f[1].Quoted) {
            state.StoreID = f[1].Text;
            continue;
        }
        if (f.size() != 5 || !f[0].Quoted || !f[1].Quoted || !f[4].Quoted)
            continue;
        const auto size = NumberOf<std::uintmax_t>(f[2].Text);
        const auto time = NumberOf<std::int64_t>(f[3].Text);
        const auto hash = NumberOf<std::uint64_t>(f[4].Text, 16);
        if (!size || !time || !hash)
            continue;
        state.Peers[f[0].Text][f[1].Text] = SyncRecord{*size, *time, *hash};
    }
    return state;
}

std::optional<FileError> SaveSyncState(const std::filesystem::path& folder,
                                       const SyncState& state) {
    std::string text = "\"Store\",\"" + state.StoreID + "\"\r\n";
    for (const auto& [peer, files] : state.Peers)
        for (const auto& [name, record] : files)
            text += QuotedStoredText(peer) + "," + QuotedStoredText(name) + "," +
                    std::to_string(record.Size) + "," + std::to_string(record.Time) + ",\"" +
                    Hex(record.Hash) + "\"\r\n";
    return WriteFileAtomically(FindFileNoCase(folder, SyncStateFileName), text);
}

void EnsureStoreID(SyncState& state) {
    if (!state.StoreID.empty())
        return;
    std::random_device device;
    const std::uint64_t value =
        (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device());
    state.StoreID = Hex(value);
}

std::optional<SyncRecord> LastSynchronised(const SyncState& local, const SyncState& backup,
                                           std::string_view fileName) {
    const std::string name(fileName);
    for (const auto& [self, other] : {std::pair{&local, &backup}, std::pair{&backup, &local}}) {
        if (other->StoreID.empty())
            continue;
        const auto peer = self->Peers.find(other->StoreID);
        if (peer == self->Peers.end())
            continue;
        const auto found = peer->second.find(name);
        if (found != peer->second.end())
            return found->second;
    }
    return std::nullopt;
}

void RecordSynchronised(SyncState& local, SyncState& backup, std::string_view fileName,
                        const SyncRecord& record) {
    EnsureStoreID(local);
    EnsureStoreID(backup);
    const std::string name(fileName);
    local.Peers[backup.StoreID][name] = record;
    backup.Peers[local.StoreID][name] = record;
}

std::optional<std::uint64_t> HashFile(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr)
        return std::nullopt;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        for (std::size_t i = 0; i < got; ++i) {
            hash ^= buffer[i];
            hash *= 0x100000001b3ULL;
        }
        if (got < buffer.size())
            break;
    }
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed)
        return std::nullopt;
    return hash;
}

double WithoutFutureTime(double serial, double now) {
    return serial > now + 1.0 ? now : serial;
}

SyncDecision DecideSync(const SyncSide& local, const SyncSide& backup,
                        const std::optional<SyncRecord>& last, std::uintmax_t minSize,
                        SyncDirection direction, double now) {
    if (direction == SyncDirection::Get)
        return {DecideSyncAction(local.Facts, backup.Facts, minSize, direction), false};
    if (local.Facts.Size == backup.Facts.Size && local.Hash == backup.Hash)
        return {};

    auto changed = [&last](const SyncSide& side) {
        return !last || side.Facts.Size != last->Size || side.Hash != last->Hash;
    };
    const bool localChanged = changed(local);
    const bool backupChanged = changed(backup);
    // An emptied copy is left to the rule that keeps an empty store from winning.
    if (localChanged && !backupChanged && local.Facts.Size >= minSize)
        return {SyncAction::CopyToBackup, false};
    if (backupChanged && !localChanged && backup.Facts.Size >= minSize)
        return {SyncAction::TakeFromBackup, false};

    SyncFileFacts localFacts = local.Facts;
    SyncFileFacts backupFacts = backup.Facts;
    localFacts.Modified = WithoutFutureTime(localFacts.Modified, now);
    backupFacts.Modified = WithoutFutureTime(backupFacts.Modified, now);
    const SyncAction action = DecideSyncAction(localFacts, backupFacts, minSize, direction);
    return {action,
            last.has_value() && localChanged && backupChanged && action != SyncAction::Nothing};
}

} // namespace vm
