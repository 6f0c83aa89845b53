#pragma once

#include "core/http/proxy_settings.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "core/store/undo_snapshot.h"
#include "core/twips.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vm {

struct PageRegion {
    std::int32_t Left, Top, Width, Height; // percent of the printable page
};

// The program's whole global state, created once by the application (and once per test).
// The names are the ones the rest of the program and its documentation use.
struct AppState {
    // Data store
    std::vector<ProjectRecord> ProjectList;
    std::vector<SubjectRecord> SubjectList;
    std::int32_t NextProjectID = 1;

    // Settings
    vm::Settings Settings;
    vm::ViewMode ViewMode = vm::ViewMode::Normal;

    // Where the store lives
    std::string DataDrive;            // "E:"
    std::filesystem::path DataFolder; // <root of E>/Harrowmere/Vellumark/
    ScreenMeasures Screen;

    bool BackupFetched = false;
    // Cleared while the store loader reads the files: lists saved meanwhile (a hand-over or
    // a click during a question of the loader) would replace the store with what little
    // was read so far.
    bool ListsLoaded = true;
    // Damaged data files of which no copy could be kept: no save replaces them until one is.
    std::set<std::filesystem::path> DamagedWithoutCopy;
    bool BringToFront = false;
    // While a tutorial holds the list still (SlideProjects 0), the user's own SlideProjects:
    // the value that settings saves write meanwhile.
    std::optional<std::uint8_t> HeldSlideProjects;

    // The last destructive action, kept while the information window offers to undo it.
    std::optional<UndoSnapshot> Undo;

    // List display
    std::vector<std::int32_t> DisplayOrder; // indices into ProjectList
    std::int32_t DisplayCount = 0;

    // How downloads reach the network ("proxy.ini")
    ProxySettings Proxy;

    // Class-mark colours (0x00BBGGRR), set by the store loader
    std::int32_t ImportantMarkColour = 0;
    std::int32_t UrgentMarkColour = 0;
    std::int32_t CompleteMarkColour = 0;
};

inline constexpr std::array<const char*, 12> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

inline constexpr std::array<PageRegion, 7> PageRegions = {{
    {1, 1, 98, 98},  // one month per page
    {1, 1, 98, 47},  // upper half
    {1, 52, 98, 47}, // lower half
    {1, 1, 48, 48},  // upper left quarter
    {51, 1, 48, 48}, // upper right quarter
    {1, 51, 48, 48}, // lower left quarter
    {51, 51, 48, 48} // lower right quarter
}};

// RGB(r, g, b) as the 0x00BBGGRR colour value the records store.
constexpr std::int32_t Rgb(int r, int g, int b) {
    return static_cast<std::int32_t>((static_cast<unsigned>(b) << 16) |
                                     (static_cast<unsigned>(g) << 8) | static_cast<unsigned>(r));
}

} // namespace vm
