/*
 * Reads and writes the list files of a store as one set, and keeps per backup store a folder of
 * the lists as both held them after their last synchronisation. ReadListTexts reads each file of
 * ListFiles into a StoreTexts, and ReadSyncBase parses that folder's texts back into lists.
 * WriteSyncBase writes every list file atomically in ListFiles order. HoldsMergedList tells
 * whether a side must still be written. Where no base folder exists yet, BaseFromRecords rebuilds
 * a base from the size and hash each store recorded per file.
 */
#include "core/backup/list_files.h"

#include <cerrno>
#include <system_error>

#include "core/files/no_follow_file.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"

namespace vm {

namespace {

namespace fs = std::filesystem;

fs::path SyncBaseFolder(const fs::path& dataFolder, const std::string& peer) {
    // The peer name is one more path component below the "Sync Base" folder of the data folder.
    return dataFolder / SyncBaseFolderName / peer;
}

// FNV-1a over a text, as HashFile hashes a file's bytes.
std::uint64_t HashText(std::string_view text) {
    // The 64-bit FNV offset basis; each byte is XORed in and then multiplied by the 64-bit FNV
    // prime.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace

ListTexts ReadListTexts(const fs::path& folder, bool noFollow) {
    // A file found missing leaves its text empty and the loop goes on; any other failure stops it
    // at once with the file named in FailedFile.
    ListTexts read;
    StoreTexts texts;
    for (const ListFile& list : ListFiles) {
        const fs::path file = FindFileNoCase(folder, list.Name);
        const auto kind = EntryKindOf(file);
        // Set before each check so that an early return names the file at fault; on success Texts
        // being present is what marks the read as complete.
        read.FailedFile = list.Name;
        // No entry kind means the kind could not be determined, and errno holds the reason.
        if (!kind) {
            read.Failure = FileErrorFromErrno(errno);
            return read;
        }
        if (*kind == EntryKind::Missing)
            continue;
        if (noFollow && *kind == EntryKind::Link) {
            read.Link = true;
            read.Failure = FileErrorFromErrno(ELOOP);
            return read;
        }
        // Cleared so that a read that fails without setting errno reports EIO instead of an older
        // code.
        errno = 0;
        auto text = noFollow ? ReadTextNoFollow(file, BackupFileSizeLimit) : ReadText(file);
        if (!text) {
            if (!noFollow && errno == ENOENT)
                continue; // a dangling link the student made reads as a missing file
            read.Failure = FileErrorFromErrno(errno != 0 ? errno : EIO);
            return read;
        }
        // The member pointer of the list entry picks the StoreTexts field this file fills.
        texts.*list.Text = std::move(*text);
    }
    read.Texts = std::move(texts);
    return read;
}

std::optional<StoreLists> ReadSyncBase(const fs::path& dataFolder, const std::string& peer,
                                       std::chrono::system_clock::time_point now) {
    // With no peer name there is no base folder to read.
    if (peer.empty())
        return std::nullopt;
    const fs::path folder = SyncBaseFolder(dataFolder, peer);
    RemoveLeftoverTemporaryFiles(folder, now);
    std::error_code error;
    // The error_code form keeps a missing or inaccessible folder from throwing; without a projects
    // file the folder holds no base.
    if (!fs::is_regular_file(folder / ProjectsFileName, error))
        return std::nullopt;
    // A base with any unreadable list is not used; the lists are returned whatever damage the
    // parse reports.
    const auto texts = ReadListTexts(folder, false).Texts;
    if (!texts)
        return std::nullopt;
    return ParseStoreTexts(*texts).Lists;
}

void WriteSyncBase(const fs::path& dataFolder, const std::string& peer, const StoreTexts& texts) {
    const fs::path folder = SyncBaseFolder(dataFolder, peer);
    std::error_code error;
    fs::create_directories(folder, error);
    // If the folder cannot be created nothing is written, and the base stays as it was.
    if (error)
        return;
    for (const ListFile& list : ListFiles)
        WriteFileAtomically(folder / list.Name, (texts.*list.Text).value_or(""));
}

bool HoldsMergedList(const ParsedStore& side, const StoreTexts& sideTexts, const StoreTexts& merged,
                     const ListFile& list) {
    // A side read only in part is always written again.
    if (side.Damage.*list.Damage)
        return false;
    // merged must hold a text for every list file.
    const std::string& wanted = *(merged.*list.Text);
    // A missing file counts as holding an empty list, except the projects file, which must exist.
    if (!(sideTexts.*list.Text))
        return wanted.empty() && list.Name != ProjectsFileName;
    // Compares the side's lists as the writer would serialise them with the merged text, so
    // differences in layout alone also cause a rewrite.
    return *(StoreTextsOf(side.Lists).*list.Text) == wanted;
}

std::optional<StoreLists> BaseFromRecords(const SyncState& local, const std::string& peer,
                                          const StoreTexts& localTexts,
                                          const StoreTexts& backupTexts) {
    // Records are kept per peer and per file name: a size and a hash of what both stores held.
    const auto records = local.Peers.find(peer);
    if (peer.empty() || records == local.Peers.end())
        return std::nullopt;
    auto matches = [&](std::string_view name, const StoreTexts& texts) {
        const auto record = records->second.find(std::string(name));
        if (record == records->second.end())
            return false;
        // Only the projects, subjects and history files are looked up; any other name falls to the
        // history text.
        const std::optional<std::string>& text =
            name == ProjectsFileName
                ? texts.Projects
                : (name == SubjectsFileName ? texts.Subjects : texts.Completed);
        if (!text)
            return false;
        std::uint64_t hash = HashText(*text);
        // The projects record covers the recurring file too: its hash is mixed in as hash * 31 +
        // HashText(recurring) whenever that text exists.
        if (name == ProjectsFileName && texts.Recurring)
            hash = hash * 31 + HashText(*texts.Recurring);
        return text->size() == record->second.Size && hash == record->second.Hash;
    };
    StoreLists base;
    bool projects = false;
    bool subjects = false;
    bool delivered = false;
    // The local texts are tried first, so when both sides match a record the local lists are used.
    // Each list is taken from the first side that matches its record and parses without damage; a
    // list that matches on neither side stays empty in the base.
    for (const StoreTexts* texts : {&localTexts, &backupTexts}) {
        const ParsedStore parsed = ParseStoreTexts(*texts);
        if (!projects && matches(ProjectsFileName, *texts) && !parsed.Damage.Projects) {
            base.NextProjectID = parsed.Lists.NextProjectID;
            base.Projects = parsed.Lists.Projects;
            projects = true;
        }
        if (!subjects && matches(SubjectsFileName, *texts) && !parsed.Damage.Subjects) {
            base.Subjects = parsed.Lists.Subjects;
            subjects = true;
        }
        if (!delivered && matches(CompletedFileName, *texts) && !parsed.Damage.Completed) {
            base.Delivered = parsed.Lists.Delivered;
            delivered = true;
        }
    }
    // Without even one matched list there is no base, and the merge runs without one.
    if (projects || subjects || delivered)
        return base;
    return std::nullopt;
}

} // namespace vm
