/*
 * Makes copies of files that appear either complete or not at all. The bytes go to a temporary
 * file in the destination folder, which is finished and given the source's times. That file then
 * gets its final name by hard link, or by rename where links are unsupported. CopyToFreeName is
 * the shared path: CopyToNewFile uses one fixed name, and KeepReplacedCopy uses stamped, numbered
 * names in the Replaced folder, after which RemoveOldCopies trims that file's copies.
 * CopyOverKeepingReplaced keeps the existing target this way before renaming a new copy over it.
 */
#include "core/files/backup_copy.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/posix_file.h"
#include "core/files/text_file.h"

namespace vm {

namespace {

namespace fs = std::filesystem;

FileError ErrorOf(const std::error_code& error) {
    // Falls back to EIO when the error code's value is 0.
    return FileErrorFromErrno(error.value() != 0 ? error.value() : EIO);
}

// Returns errno of the failure, or 0.
int CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        if (const int error = WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(got))))
            return error;
    }
}

// Writes a flushed copy of source, with its modification time, to a new temporary file in
// folder and returns that file's path.
std::optional<FileError> WriteTemporaryCopy(const fs::path& source, const fs::path& folder,
                                            const std::string& baseName, fs::path& temp) {
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.IsOpen())
        return FileErrorFromErrno(errno);
    struct stat info {};
    if (::fstat(in.Get(), &info) != 0)
        return FileErrorFromErrno(errno);
    // Any source that is not a regular file is refused with EISDIR.
    if (!S_ISREG(info.st_mode))
        return FileErrorFromErrno(EISDIR);

    // The temporary file is in the destination folder, so the later link or rename stays within
    // one file system.
    TemporaryFile out(folder, baseName);
    if (!out.IsOpen())
        return FileErrorFromErrno(errno);
    if (const int error = CopyBytes(in.Get(), out.Get()); error != 0)
        return FileErrorFromErrno(error);
    // The copy keeps the source's time, so that the pair compares equal next time.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::futimens(out.Get(), times) != 0)
        return FileErrorFromErrno(errno);
    if (const int error = out.Finish(); error != 0)
        return FileErrorFromErrno(error);
    // From here the caller owns the temporary file and must unlink it.
    temp = out.Release();
    return std::nullopt;
}

constexpr std::size_t StampLength = 19; // "2026-12-12 21-06-57"

struct NameParts {
    std::string Stem;
    std::string Extension;
};

NameParts SplitName(std::string_view fileName) {
    const fs::path name(fileName);
    return {name.stem().string(), name.extension().string()};
}

// The order key of a kept copy of the file: its stamp and the number that tells apart
// copies of the same second; nothing for names of other files.
struct CopyKey {
    std::string Stamp;
    int Number = 1;
    fs::path Path;
};

// Accepts only names of the form Stem + " " + 19-character stamp, optionally followed by " " and 1
// to 3 digits, and then Extension. Without a number the key gets 1, so a copy without a number
// sorts below copies numbered 2 and up within the same second.
std::optional<CopyKey> KeyOfCopy(const fs::path& path, const NameParts& parts) {
    const std::string name = path.filename().string();
    const std::string prefix = parts.Stem + " ";
    if (name.size() < prefix.size() + StampLength + parts.Extension.size() ||
        !name.starts_with(prefix) || !name.ends_with(parts.Extension))
        return std::nullopt;
    const std::string middle =
        name.substr(prefix.size(), name.size() - prefix.size() - parts.Extension.size());
    CopyKey key{middle.substr(0, StampLength), 1, path};
    for (std::size_t i = 0; i < StampLength; ++i) {
        const char c = key.Stamp[i];
        // Positions 4, 7, 10, 13 and 16 must hold a non-digit; every other position must hold a
        // digit.
        const bool digitPlace = i != 4 && i != 7 && i != 10 && i != 13 && i != 16;
        if (digitPlace != (c >= '0' && c <= '9'))
            return std::nullopt;
    }
    const std::string rest = middle.substr(StampLength);
    if (!rest.empty()) {
        if (rest.size() < 2 || rest.size() > 4 || rest[0] != ' ' ||
            !std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        // One to three digits always fit in an int, so stoi cannot fail here.
        key.Number = std::stoi(rest.substr(1));
    }
    return key;
}

// Failing to list the folder ends the listing with what was found so far. Failed removals are
// ignored.
void RemoveOldCopies(const fs::path& replacedFolder, const NameParts& parts) {
    std::vector<CopyKey> copies;
    std::error_code error;
    for (fs::directory_iterator it(replacedFolder, error), end; !error && it != end;
         it.increment(error)) {
        // Only real copies count: a folder or a leftover named like one must not push
        // a kept copy out of the ten.
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored))
            continue;
        if (auto key = KeyOfCopy(it->path(), parts))
            copies.push_back(std::move(*key));
    }
    if (copies.size() <= ReplacedCopiesKept)
        return;
    // Fixed-width digit stamps compare as text in time order, so this sorts newest first, with the
    // higher number newer within one second. Everything after the first ReplacedCopiesKept is
    // removed.
    std::sort(copies.begin(), copies.end(), [](const CopyKey& a, const CopyKey& b) {
        return a.Stamp != b.Stamp ? a.Stamp > b.Stamp : a.Number > b.Number;
    });
    for (std::size_t i = ReplacedCopiesKept; i < copies.size(); ++i)
        fs::remove(copies[i].Path, error);
}

} // namespace

std::string LocalStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32] = {};
    // Uses the local time zone and puts hyphens between hour, minute and second.
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

// The stem and extension come from std::filesystem. A name without an extension gets the stamp at
// its end.
std::string ReplacedCopyName(std::string_view fileName, std::chrono::system_clock::time_point now) {
    const NameParts parts = SplitName(fileName);
    return parts.Stem + " " + LocalStamp(now) + parts.Extension;
}

// Creates the folder when needed. Copies are named with " 2" up to " 999" inserted when earlier
// names are taken. Old copies are trimmed only after the new copy exists, and keptCopy is set only
// on success.
std::optional<FileError> KeepReplacedCopy(const fs::path& file, const fs::path& replacedFolder,
                                          std::chrono::system_clock::time_point now,
                                          fs::path* keptCopy) {
    std::error_code error;
    fs::create_directories(replacedFolder, error);
    if (error)
        return ErrorOf(error);

    const std::string fileName = file.filename().string();
    const NameParts parts = SplitName(fileName);
    // Copies made within one second are told apart by a number: "... 21-06-57 2.txt".
    const std::string name = ReplacedCopyName(fileName, now);
    const auto numbered = [&](int number) {
        if (number == 1)
            return name;
        std::string numberedName = name;
        numberedName.insert(name.size() - parts.Extension.size(), " " + std::to_string(number));
        return numberedName;
    };
    fs::path keep;
    if (auto failed = CopyToFreeName(file, replacedFolder, numbered, 999, keep))
        return failed;
    RemoveOldCopies(replacedFolder, parts);
    if (keptCopy != nullptr)
        *keptCopy = keep;
    return std::nullopt;
}

// With lastNumber 1 only the target's own name is tried, so an existing target ends in an EEXIST
// error.
std::optional<FileError> CopyToNewFile(const fs::path& source, const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::path copy;
    return CopyToFreeName(
        source, folder, [&](int) { return target.filename().string(); }, 1, copy);
}

// The temporary file is named after nameFor(1). The loop tries the next number only while the name
// is taken (EEXIST), and any other failure stops it.
std::optional<FileError> CopyToFreeName(const fs::path& source, const fs::path& folder,
                                        const std::function<std::string(int number)>& nameFor,
                                        int lastNumber, fs::path& copy) {
    fs::path temp;
    if (auto failed = WriteTemporaryCopy(source, folder, nameFor(1), temp))
        return failed;
    int error = EEXIST;
    for (int number = 1; number <= lastNumber && error == EEXIST; ++number) {
        const fs::path target = folder / nameFor(number);
        // A hard link gives the complete copy its name without replacing anything; file
        // systems without hard links (FAT sticks) take a rename after a check.
        error = ::link(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
        if (error == EPERM || error == ENOTSUP || error == ENOSYS) {
            std::error_code ignored;
            if (fs::exists(target, ignored))
                error = EEXIST;
            else
                error = ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
        }
        // Success leaves error 0, which also ends the loop.
        if (error == 0)
            copy = target;
    }
    ::unlink(temp.c_str());
    if (error != 0)
        return FileErrorFromErrno(error);
    SyncFolder(folder);
    return std::nullopt;
}

// The store folder is the link's own folder, while the temporary copy goes beside the resolved
// target. The order matters: the new copy is written first, then the old target is kept, then the
// rename replaces it. Any failure before the rename unlinks the temporary file and leaves the
// target as it was.
std::optional<FileError> CopyOverKeepingReplaced(const fs::path& source, const fs::path& link,
                                                 std::chrono::system_clock::time_point now,
                                                 fs::path* keptCopy) {
    // A link stays a link: the copy replaces its target. Replaced copies stay in the store.
    const fs::path target = SaveTarget(link);
    const fs::path store = link.parent_path().empty() ? fs::path(".") : link.parent_path();
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::path temp;
    if (auto failed = WriteTemporaryCopy(source, folder, target.filename().string(), temp))
        return failed;
    auto fail = [&](FileError error) {
        ::unlink(temp.c_str());
        return error;
    };

    std::error_code error;
    // A directory at the target is refused. A missing target is just written, with nothing kept
    // and keptCopy untouched.
    const fs::file_status status = fs::symlink_status(target, error);
    if (fs::is_directory(status))
        return fail(FileErrorFromErrno(EISDIR));
    if (fs::exists(status)) {
        if (auto failed = KeepReplacedCopy(target, store / ReplacedFolderName, now, keptCopy))
            return fail(*failed);
    }
    // rename puts the finished copy in place of the old target in one step.
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(FileErrorFromErrno(errno));
    SyncFolder(folder);
    return std::nullopt;
}

} // namespace vm
