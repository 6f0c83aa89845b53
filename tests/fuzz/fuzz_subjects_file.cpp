// Feeds arbitrary bytes to the reader of Subjects.txt. Nothing may crash, and what was saved
// reads back whole and unchanged: the second save writes the same bytes as the first. (The
// first save may hold fewer subjects than were read: one without a name is not written.)
#include "core/app_state.h"
#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = vm::fuzz::EmptyStoreFolder();
    vm::fuzz::WriteBytes(folder / "Subjects.txt", data, size);
    const vm::LoadOptions options{.KeepDamagedCopy = false};

    vm::AppState state;
    state.DataFolder = folder;
    vm::LoadSubjects(state, options);
    if (vm::SaveSubjects(state))
        return 0;
    const auto first = vm::ReadText(folder / "Subjects.txt");

    vm::AppState again;
    again.DataFolder = folder;
    const vm::LoadResult reread = vm::LoadSubjects(again, options);
    if (reread.Damage || again.SubjectList.size() > state.SubjectList.size() ||
        vm::SaveSubjects(again) || vm::ReadText(folder / "Subjects.txt") != first)
        std::abort();
    return 0;
}
