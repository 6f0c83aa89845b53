#pragma once

#include "core/store/records.h"
#include "core/store/settings.h"
#include "core/store/undo_snapshot.h"
#include "core/store/view_mode.h"
#include "core/twips.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vm {

// The part of the program's state that the store, list and print code work on: the
// records, the settings, where they live and the order the list shows them in. StoreState
// adds what only the program above core needs; these functions take this part, so that
// they stay below it.
struct StoreState {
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

    // Cleared while the store loader reads the files: lists saved meanwhile (a hand-over or
    // a click during a question of the loader) would replace the store with what little
    // was read so far.
    bool ListsLoaded = true;
    // Damaged data files of which no copy could be kept: no save replaces them until one is.
    std::set<std::filesystem::path> DamagedWithoutCopy;
    // While a tutorial holds the list still (SlideProjects 0), the user's own SlideProjects:
    // the value that settings saves write meanwhile.
    std::optional<std::uint8_t> HeldSlideProjects;

    // The last destructive action, kept while the information window offers to undo it.
    std::optional<UndoSnapshot> Undo;

    // List display
    std::vector<std::int32_t> DisplayOrder; // indices into ProjectList
    std::int32_t DisplayCount = 0;

    // Class-mark colours, set by the store loader
    Colour ImportantMarkColour;
    Colour UrgentMarkColour;
    Colour CompleteMarkColour;
};

} // namespace vm
