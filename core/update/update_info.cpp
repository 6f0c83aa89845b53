/*
 * Reads the update list, a line-based text of <ITEM> blocks holding Key=value lines, into
 * UpdateInfo and chooses among its items. ReadUpdateInfo fills the item that the latest <ITEM>
 * opened until <END>, while CHURL= lines count anywhere. ReadUpdateInfoFile first reads the file
 * within a size limit. A version's four bytes are packed into one number by VersionValue, and
 * ChooseBestUpdate compares that number with the running version. The remaining functions give
 * list rows, labels and button captions for one item.
 */
#include "core/update/update_info.h"

#include "core/files/posix_file.h"
#include "core/files/text_file.h"
#include "core/text/ascii_text.h"
#include "core/update/download_limits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace vm {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    return Trim(text, SpaceAndTab);
}

std::optional<std::uint8_t> ParseVersionPart(std::string_view text) {
    text = TrimBlanks(text);
    unsigned value = 0;
    // from_chars into an unsigned type rejects a sign, so "-1" fails. "256" fails the range check,
    // and "1a" fails the end test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// "True", "False" (any case) or a number, 0 meaning false.
std::optional<bool> ParseTruth(std::string_view text) {
    text = TrimBlanks(text);
    if (EqualNoCase(text, "true"))
        return true;
    if (EqualNoCase(text, "false"))
        return false;
    // std::from_chars accepts no leading "+", so it is removed here. "-0" and "0.0" give false,
    // and "2.5" gives true.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value != 0;
}

void ReadVersion(std::string_view value, UpdateItem& item) {
    // The parts fill in order. A part that does not parse keeps its earlier value, and text after
    // a fourth dot is ignored. For example, "3.x.7" sets Major to 3 and Revision to 7 and leaves
    // Minor and Release as they were.
    std::uint8_t* const parts[] = {&item.Major, &item.Minor, &item.Revision, &item.Release};
    for (std::uint8_t* part : parts) {
        const std::size_t dot = value.find('.');
        if (const auto number = ParseVersionPart(value.substr(0, dot)))
            *part = *number;
        if (dot == std::string_view::npos)
            break;
        value.remove_prefix(dot + 1);
    }
}

// Each "|" becomes CR LF; unlike DecodeNotes, nothing else is replaced.
std::string LinesFromBars(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (char c : value) {
        if (c == '|')
            text += "\r\n";
        else
            text += c;
    }
    return text;
}

} // namespace

UpdateInfo ReadUpdateInfo(std::string_view text) {
    UpdateInfo info;
    UpdateItem* current = nullptr;
    LineReader reader(text, false);
    std::string_view line;
    while (reader.Next(line)) {
        // Prefixes are matched case-sensitively at the very start of the line, with no blanks
        // before them. Values other than CHURL's are kept untrimmed.
        if (line.starts_with("<ITEM>")) {
            // Past MaxUpdateItems an <ITEM> opens nothing, so the key lines of that item and of
            // every later one are skipped.
            if (info.Items.size() < MaxUpdateItems) {
                info.Items.emplace_back();
                current = &info.Items.back();
            } else {
                current = nullptr;
            }
            continue;
        }
        if (line.starts_with("<END>")) {
            current = nullptr;
            continue;
        }
        // This check comes before the current-item check, so CHURL counts inside and outside
        // items. The last non-empty one wins.
        if (line.starts_with("CHURL=")) {
            // An empty address would end every later check, so it is not taken.
            const std::string_view url = TrimBlanks(line.substr(6));
            if (!url.empty())
                info.ChangedUpdateURL = std::string(url);
            continue;
        }
        // Key lines outside an item are ignored. A repeated key overwrites the earlier value.
        if (current == nullptr)
            continue;
        if (line.starts_with("Platform=")) {
            current->Platform = std::string(line.substr(9));
        } else if (line.starts_with("Version=")) {
            ReadVersion(line.substr(8), *current);
        } else if (line.starts_with("Beta=")) {
            // An unreadable Beta or News value leaves the flag as it was.
            if (const auto truth = ParseTruth(line.substr(5)))
                current->PreRelease = *truth;
        } else if (line.starts_with("News=")) {
            if (const auto truth = ParseTruth(line.substr(5)))
                current->News = *truth;
        } else if (line.starts_with("Title=")) {
            current->Title = std::string(line.substr(6));
        } else if (line.starts_with("Text=")) {
            current->Text = LinesFromBars(line.substr(5));
        } else if (line.starts_with("URL=")) {
            current->DownloadURL = std::string(line.substr(4));
        }
    }
    return info;
}

std::optional<UpdateInfo> ReadUpdateInfoFile(const std::filesystem::path& file) {
    // Nothing is returned when ReadFileBounded gives nothing; the limit applies before any
    // parsing.
    const auto bytes = ReadFileBounded(file, MaxUpdateInfoBytes);
    if (!bytes)
        return std::nullopt;
    return ReadUpdateInfo(DecodeStoredText(*bytes));
}

UpdateVersion RunningVersion() {
    UpdateItem item;
    // The release part always comes from ProgramRelease, replacing any fourth part read from the
    // version text.
    ReadVersion(VELLUMARK_VERSION, item);
    item.Release = ProgramRelease;
    return VersionOf(item);
}

UpdateVersion VersionOf(const UpdateItem& item) {
    return {item.Major, item.Minor, item.Revision, item.Release};
}

std::uint32_t VersionValue(const UpdateVersion& version) {
    // Major goes in the top byte and Release in the lowest, so comparing values compares versions
    // part by part. 1.2.3 release 4 gives 0x01020304, which is below 1.3.0 release 0, 0x01030000.
    return static_cast<std::uint32_t>(version.Major) << 24 |
           static_cast<std::uint32_t>(version.Minor) << 16 |
           static_cast<std::uint32_t>(version.Revision) << 8 | version.Release;
}

int ChooseBestUpdate(const std::vector<UpdateItem>& items, bool includePreRelease,
                     const UpdateVersion& running) {
    int best = -1;
    // bar starts at the running version, so only a strictly newer item wins. On equal values the
    // earlier item stays, and -1 means no item is newer.
    std::uint32_t bar = VersionValue(running);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UpdateItem& item = items[i];
        // The platform must match exactly, case included. An unwanted pre-release scores 0, which
        // never exceeds bar.
        if (item.Platform != OwnPlatformName)
            continue;
        const std::uint32_t value =
            item.PreRelease && !includePreRelease ? 0 : VersionValue(VersionOf(item));
        if (value > bar) {
            best = static_cast<int>(i);
            bar = value;
        }
    }
    return best;
}

// Gives the indices of the items to list, in their original order; pre-releases are dropped unless
// they are included.
std::vector<int> ShownUpdateItems(const std::vector<UpdateItem>& items, bool includePreRelease) {
    std::vector<int> shown;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (includePreRelease || !items[i].PreRelease)
            shown.push_back(static_cast<int>(i));
    return shown;
}

int UpdateRowAt(int yTwips, int shownCount) {
    // Int() rounds down, also below the first row's top.
    const int offset = yTwips - 60;
    // Rows are 300 twips tall and start at 60, and the division rounds toward minus infinity. y =
    // 400 gives offset 340, row 1. y = 30 gives offset -30, row -1, which is then raised to 0.
    int row = offset >= 0 ? offset / 300 : -((-offset + 299) / 300);
    row = std::max(row, 0);
    // The row is capped at the last shown row, and it is 0 when nothing is shown.
    return std::min(row, std::max(shownCount - 1, 0));
}

std::string VersionLabel(const UpdateItem& item) {
    // News items get an empty label.
    if (item.News)
        return {};
    return std::to_string(item.Major) + "." + std::to_string(item.Minor) + "." +
           std::to_string(item.Revision);
}

bool HasDownloadAddress(const UpdateItem& item) {
    // An address of three characters or fewer counts as none.
    return item.DownloadURL.size() > 3;
}

std::string DownloadButtonCaption(const UpdateItem& item) {
    // A matching platform is checked before News, and the comparison here is exact, while
    // InstallsOnThisPlatform ignores case.
    if (item.Platform == OwnPlatformName)
        return "Update";
    return item.News ? "Visit Link" : "Download";
}

bool InstallsOnThisPlatform(const UpdateItem& item) {
    return EqualNoCase(item.Platform, OwnPlatformName);
}

} // namespace vm
