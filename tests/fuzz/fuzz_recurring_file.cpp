// Feeds arbitrary bytes to the reader of the recurring-project file, over a store whose
// projects lie at the edges of the date range, then moves the recurring projects on to a
// day the input picks. Nothing may crash (no overflow), every date moved stays after the
// old one, and the recurrences save and read back unchanged.
#include "core/app_state.h"
#include "core/store/data_files.h"
#include "core/store/recurrence.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// IDs 1 to 5, due at the first day, in the middle and at the last days the store holds.
constexpr const char* Projects = " 6 \r\n"
                                 "1,\"A\",\"\",-657434,0,-1,\"\"\r\n"
                                 "2,\"B\",\"\",45000,0,-1,\"\"\r\n"
                                 "3,\"C\",\"\",2958465,0,-1,\"\"\r\n"
                                 "4,\"D\",\"\",2147483640,0,-1,\"\"\r\n"
                                 "5,\"E\",\"\",-2147483640,0,-1,\"\"\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    std::int32_t today = 0;
    std::memcpy(&today, data, sizeof today);
    const auto folder = vm::fuzz::EmptyStoreFolder();
    vm::fuzz::WriteBytes(folder / "Projects.txt", reinterpret_cast<const std::uint8_t*>(Projects),
                         std::strlen(Projects));
    vm::fuzz::WriteBytes(folder / "Recuring projects.txt", data + 4, size - 4);
    const vm::LoadOptions options{.KeepDamagedCopy = false};

    vm::AppState state;
    state.DataFolder = folder;
    vm::LoadProjects(state, options);
    const auto before = state.ProjectList;
    vm::AdvanceRecurringProjects(state.ProjectList, today);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (state.ProjectList[i].DueDate < before[i].DueDate)
            std::abort();
    if (vm::SaveProjects(state))
        return 0;

    vm::AppState again;
    again.DataFolder = folder;
    vm::LoadProjects(again, options);
    if (again.ProjectList.size() != state.ProjectList.size())
        std::abort();
    for (std::size_t i = 0; i < again.ProjectList.size(); ++i)
        if (again.ProjectList[i].Recurrence != state.ProjectList[i].Recurrence ||
            again.ProjectList[i].DueDate != state.ProjectList[i].DueDate)
            std::abort();
    return 0;
}
