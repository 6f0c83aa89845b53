#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// Owns a POSIX file descriptor and closes it once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes now so that a failing close can be reported; returns errno or 0.
    int Close();

private:
    int m_fd;
};

// Creates a new, empty hidden file ".<name>.tmp-<process>-<n>" in folder for writing, to be
// renamed over name once complete. Returns its descriptor and sets path, or returns -1 with
// errno set.
int CreateTemporaryFile(const std::filesystem::path& folder, const std::string& name,
                        std::filesystem::path& path);

// A file from CreateTemporaryFile that is removed again unless Release is called: the write
// of a complete copy that a rename then puts in place.
class TemporaryFile {
public:
    TemporaryFile(const std::filesystem::path& folder, const std::string& name);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return m_file.IsOpen(); } // false, with errno set, when not created
    int Get() const { return m_file.Get(); }
    const std::filesystem::path& Path() const { return m_path; }
    // Flushes the bytes to disk and closes; returns errno of a failure, or 0.
    int Finish();
    // Leaves the file for the caller, who renames or removes it.
    std::filesystem::path Release();

private:
    std::filesystem::path m_path; // before m_file, which fills it
    FileDescriptor m_file;
    bool m_created = false;
};

// Whether name is one of CreateTemporaryFile's names: ".<name>.tmp-<process>-<n>".
bool IsTemporaryFileName(std::string_view name);

// Removes the temporary files that interrupted saves left in folder, those last modified
// more than minimumAge before now; younger ones may belong to a save still running (another
// instance, another computer on a shared stick). Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder,
                                 std::chrono::system_clock::time_point now,
                                 std::chrono::seconds minimumAge = std::chrono::seconds(60));

// Writes all bytes, going on after interruptions; returns errno of a failure, or 0.
int WriteAll(int fd, std::string_view bytes);

// Makes a rename or a newly created name in the folder durable. Some file systems refuse
// to sync a folder; the data itself is already on disk then, so that is not a failure.
void SyncFolder(const std::filesystem::path& folder);

// Writes bytes to a temporary file in folder and renames it over file: the rename replaces
// the name itself, never what a link there would name. keepModeOf, when it names a regular
// file, gives the new file its permissions. Returns errno of a failure, or 0.
int ReplaceThroughTemporaryFile(const std::filesystem::path& folder,
                                const std::filesystem::path& file, std::string_view bytes,
                                const std::filesystem::path& keepModeOf = {});

// The bytes of a regular file, read to its end. Nothing, with errno set, when it cannot be
// opened or read or is not a regular file (EISDIR then).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// The whole file, or nothing when it cannot be read or is larger than limit bytes.
std::optional<std::string> ReadFileBounded(const std::filesystem::path& file, std::uintmax_t limit);

} // namespace vm
