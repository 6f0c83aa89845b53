/*
 * Reads, writes and applies each store's "Sync State" file, which records, per partner store and
 * per file, what both sides held after their last synchronisation. ReadSyncState parses the quoted
 * lines that SaveSyncState writes, so the two must keep one line format. RecordSynchronised fills
 * both states' Peers maps after a copy, and LastSynchronised reads them back to give DecideSync
 * its base. DecideSync compares the size and HashFile's value against that record to tell which
 * side changed, and falls back on the modification times, clamped by WithoutFutureTime, only when
 * both sides or neither did.
 */
#include "core/backup/sync_state.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

#include "core/files/backup_copy.h"
#include "core/files/no_follow_file.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "core/text/field_reader.h"
#include "core/text/stored_text.h"

namespace vm {

namespace {

// The whole text must be the number: "12x", an empty field, a leading space or a "+" all give
// nothing, and the unsigned types also refuse a "-". With base 16 the hash field
// "00000000000000ff" reads as 255.
template <typename Number> std::optional<Number> NumberOf(std::string_view text, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Store IDs are made here as 16 hexadecimal digits; anything else is not one of ours.
bool IsStoreID(std::string_view text) {
    // Accepts any run of 1 to 64 ASCII letters and digits, so IDs made by EnsureStoreID pass, and
    // so do longer alphanumeric ones; a quote, comma or space never does.
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// Always 16 lowercase digits, zero-padded: 255 gives "00000000000000ff". The 17th byte holds
// snprintf's terminator.
std::string Hex(std::uint64_t value) {
    char text[17] = {};
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

SyncStateRead ReadSyncState(const std::filesystem::path& folder, bool followLinks) {
    SyncStateRead read;
    const auto file = FindFileNoCase(folder, SyncStateFileName);
    const auto kind = EntryKindOf(file);
    if (kind == EntryKind::Missing)
        return read;
    if (!followLinks && kind == EntryKind::Link) {
        read.Status = SyncStateStatus::Link;
        return read;
    }
    read.Status = SyncStateStatus::Unreadable;
    // Status is already Unreadable, so every failure below reports that, except an ENOENT from
    // this read. Clearing errno first ensures that ENOENT comes from this read, so a file that
    // vanished after the kind check counts as Missing.
    errno = 0;
    const auto text = followLinks ? ReadFileBounded(file, SyncStateSizeLimit)
                                  : ReadTextNoFollow(file, SyncStateSizeLimit);
    if (!text) {
        if (errno == ENOENT)
            read.Status = SyncStateStatus::Missing;
        return read;
    }
    // "Store","<id>", perhaps "Was","<former id>", then "<peer id>","<file>",<size>,<time>,
    // "<hash>" per line. A line that
    // does not read is skipped: the pair it named is then decided by the times.
    SyncState state;
    LineReader reader(*text);
    for (std::string_view line; reader.Next(line);) {
        FieldView f[5];
        const int count = SplitFieldViews(line, f, 5);
        // A later "Store" or "Was" line replaces an earlier one.
        if (count == 2 && f[0].Quoted && f[0].Text == "Store" && f[1].Quoted &&
            IsStoreID(f[1].Text)) {
            state.StoreID = f[1].Text;
            continue;
        }
        if (count == 2 && f[0].Quoted && f[0].Text == "Was" && f[1].Quoted &&
            IsStoreID(f[1].Text)) {
            state.FormerID = f[1].Text;
            continue;
        }
        // A peer line needs all five fields and a valid peer ID. Size and time are bare decimals,
        // and the hash is quoted hex, as SaveSyncState writes them.
        if (count != 5 || !f[0].Quoted || !f[1].Quoted || !f[4].Quoted || !IsStoreID(f[0].Text))
            continue;
        const auto size = NumberOf<std::uintmax_t>(f[2].Text);
        const auto time = NumberOf<std::int64_t>(f[3].Text);
        const auto hash = NumberOf<std::uint64_t>(f[4].Text, 16);
        if (!size || !time || !hash)
            continue;
        // A repeated peer-and-file pair keeps the record of its last line.
        state.Peers[std::string(f[0].Text)][std::string(f[1].Text)] =
            SyncRecord{*size, *time, *hash};
    }
    // Without a "Store" line the file counts as Unreadable and its peer lines are dropped, so
    // State stays empty.
    if (state.StoreID.empty())
        return read;
    read.State = std::move(state);
    read.Status = SyncStateStatus::Read;
    return read;
}

SyncState LoadSyncState(const std::filesystem::path& folder) {
    return ReadSyncState(folder).State;
}

std::optional<FileError> SaveSyncState(const std::filesystem::path& folder, const SyncState& state,
                                       bool followLinks) {
    // The IDs go out between bare quotes, the peer and file names through QuotedStoredText.
    // std::map order sorts the lines by peer, then by file name, and each line ends in CR LF.
    std::string text = "\"Store\",\"" + state.StoreID + "\"\r\n";
    if (!state.FormerID.empty())
        text += "\"Was\",\"" + state.FormerID + "\"\r\n";
    for (const auto& [peer, files] : state.Peers)
        for (const auto& [name, record] : files)
            text += QuotedStoredText(peer) + "," + QuotedStoredText(name) + "," +
                    std::to_string(record.Size) + "," + std::to_string(record.Time) + ",\"" +
                    Hex(record.Hash) + "\"\r\n";
    const auto file = FindFileNoCase(folder, SyncStateFileName);
    // A false followLinks selects the no-follow writer, just as ReadSyncState refuses a link in
    // that case.
    if (!followLinks)
        return ReplaceFileNoFollow(file, text, {}, std::chrono::system_clock::now());
    return WriteFileAtomically(file, text);
}

std::optional<FileError> SetAsideDamagedSyncState(const std::filesystem::path& folder,
                                                  std::chrono::system_clock::time_point now,
                                                  std::filesystem::path* keptAs) {
    const auto file = FindFileNoCase(folder, SyncStateFileName);
    const std::string stamp = LocalStamp(now);
    // Tries "Sync State (damaged <stamp>)", then "<stamp> 2)" and so on up to "<stamp> 100)",
    // skipping any name already taken by a file, folder or link. When all 100 names are taken the
    // result is EEXIST.
    for (int number = 1; number <= 100; ++number) {
        const auto target = folder / (std::string(SyncStateFileName) + " (damaged " + stamp +
                                      (number > 1 ? " " + std::to_string(number) : "") + ")");
        if (EntryKindOf(target) != EntryKind::Missing)
            continue;
        // A rename moves the name itself: a folder with its contents, a file with its bytes.
        if (::rename(file.c_str(), target.c_str()) != 0)
            return FileErrorFromErrno(errno);
        // keptAs receives the new name only on success.
        if (keptAs != nullptr)
            *keptAs = target;
        return std::nullopt;
    }
    return FileErrorFromErrno(EEXIST);
}

void EnsureStoreID(SyncState& state) {
    if (!state.StoreID.empty())
        return;
    // The first draw fills the upper 32 bits and the second is xored into the lower, and Hex turns
    // the result into the 16-digit ID. An existing ID is never replaced.
    std::random_device device;
    const std::uint64_t value =
        (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device());
    state.StoreID = Hex(value);
}

std::optional<SyncRecord> LastSynchronised(const SyncState& local, const SyncState& backup,
                                           std::string_view fileName) {
    const std::string name(fileName);
    // Local's record of the backup is tried first, then the backup's record of local. A state
    // whose counterpart has no StoreID is skipped, and FormerID is not consulted, so a store known
    // only by its old ID gives nothing.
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
    // The IDs are made first so that neither record is filed under an empty ID.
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
    // Each byte is xored into the hash, which is then multiplied by the FNV prime. An empty file
    // leaves the starting value unchanged.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        for (std::size_t i = 0; i < got; ++i) {
            hash ^= buffer[i];
            hash *= 0x100000001b3ULL;
        }
        // A short read ends the loop both at end of file and on an error. ferror below tells the
        // two apart, so a failed read gives nothing rather than a partial hash.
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
    // Serials count days, so 1.0 is one day. With now at 100.25, a serial of 101.5 becomes 100.25,
    // while 101.2 is kept.
    return serial > now + 1.0 ? now : serial;
}

SyncDecision DecideSync(const SyncSide& local, const SyncSide& backup,
                        const std::optional<SyncRecord>& last, std::uintmax_t minSize,
                        SyncDirection direction, double now) {
    // "Get" ignores the record and the hashes and never reports that both sides changed.
    if (direction == SyncDirection::Get)
        return {DecideSyncAction(local.Facts, backup.Facts, minSize, direction), false};
    // The same size and hash mean equal contents, which gives the default decision, Nothing,
    // whatever the times say.
    if (local.Facts.Size == backup.Facts.Size && local.Hash == backup.Hash)
        return {};

    // Without a record both sides count as changed. Take a last record of 100 bytes with hash H: a
    // local copy of 120 bytes against a backup still at 100 bytes and H means only local changed,
    // and it goes to the backup if 120 reaches minSize.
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

    // The future times are clamped only on these copies, so the caller's facts stay as given.
    SyncFileFacts localFacts = local.Facts;
    SyncFileFacts backupFacts = backup.Facts;
    localFacts.Modified = WithoutFutureTime(localFacts.Modified, now);
    backupFacts.Modified = WithoutFutureTime(backupFacts.Modified, now);
    const SyncAction action = DecideSyncAction(localFacts, backupFacts, minSize, direction);
    // BothChanged needs a record, a change on both sides and a copy in either direction. Without a
    // record the times decide, but no conflict is reported.
    return {action,
            last.has_value() && localChanged && backupChanged && action != SyncAction::Nothing};
}

} // namespace vm
