#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The platform name that marks an update item as a version of this program.
inline constexpr std::string_view OwnPlatformName = "Linux";

// The build number of this release: the fourth part of the running version (1.13.1.3).
// Raise it with every published build of the same version.
inline constexpr std::uint8_t ProgramRelease = 3;

// Items beyond this many in one information file are ignored, so that a huge or hostile
// file cannot exhaust memory.
inline constexpr std::size_t MaxUpdateItems = 1000;

struct UpdateVersion {
    std::uint8_t Major = 0;
    std::uint8_t Minor = 0;
    std::uint8_t Revision = 0;
    std::uint8_t Release = 0;
};

// One entry of the update information file: a version of a program, or a piece of news.
struct UpdateItem {
    std::string Title;
    std::string Text; // lines ended by CR LF
    bool PreRelease = false;
    std::uint8_t Major = 0;
    std::uint8_t Minor = 0;
    std::uint8_t Revision = 0;
    std::uint8_t Release = 0;
    std::string DownloadURL;
    std::string Platform;
    bool News = false;
};

struct UpdateInfo {
    std::vector<UpdateItem> Items;
    // The last "CHURL=" address of the file, if it had one.
    std::optional<std::string> ChangedUpdateURL;

    int ItemListLimit() const { return static_cast<int>(Items.size()) - 1; }
};

// Reads the update information from its text. Damaged lines leave fields unchanged; nothing
// stops the reading before the end.
UpdateInfo ReadUpdateInfo(std::string_view text);
// The same from a file (UTF-8, or Windows-1252 when it is not valid UTF-8); nothing when the
// file cannot be read.
std::optional<UpdateInfo> ReadUpdateInfoFile(const std::filesystem::path& file);

// This program's version: VELLUMARK_VERSION with ProgramRelease.
UpdateVersion RunningVersion();
UpdateVersion VersionOf(const UpdateItem& item);

// A number that orders versions part by part (Major first). 0 is below every real version.
std::uint32_t VersionValue(const UpdateVersion& version);

// The index of the newest item for this platform that is newer than running, or -1. Pre-
// releases count only with includePreRelease; of equal versions the first wins.
int ChooseBestUpdate(const std::vector<UpdateItem>& items, bool includePreRelease,
                     const UpdateVersion& running);

// The version list: the indices of the items shown, in order (every item but pre-releases
// while they are excluded).
std::vector<int> ShownUpdateItems(const std::vector<UpdateItem>& items, bool includePreRelease);
// The shown row a mouse release at height y (twips) selects.
int UpdateRowAt(int yTwips, int shownCount);
// "Major.Minor.Revision", or empty for news.
std::string VersionLabel(const UpdateItem& item);
// The download button: shown only for an address of more than three characters.
bool HasDownloadAddress(const UpdateItem& item);
// "Update" for this platform's versions, "Visit Link" for news, "Download" otherwise.
std::string DownloadButtonCaption(const UpdateItem& item);
// Whether the download button installs the item (its platform is ours, case ignored).
bool InstallsOnThisPlatform(const UpdateItem& item);

} // namespace vm
