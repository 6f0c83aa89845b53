// Feeds arbitrary bytes to the transfer-file reader as a friend's .vmst file. Nothing may
// crash; a file that is accepted must import as the rules say and must read back the same
// from its own export.
#include "core/app_state.h"
#include "core/files/text_file.h"
#include "core/store/transfer_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using vm::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        vm::DecodeStoredText(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto file = vm::ParseTransferFile(text);
    if (!file)
        return 0;
    Check(file->Projects.size() <= vm::MaxTransferProjects);

    vm::AppState state;
    state.NextProjectID = 1;
    const vm::ImportSummary first = vm::AddTransferFile(state, *file);
    Check(first.Read == static_cast<std::int32_t>(file->Projects.size()));
    Check(first.Added >= 0 && first.Added <= first.Read);
    Check(state.ProjectList.size() == static_cast<std::size_t>(first.Added));
    Check(first.SubjectAdded && state.SubjectList.size() == 1);
    std::int32_t open = 0;
    for (const auto& project : state.ProjectList)
        if (project.Class != vm::ProjectClass::Delivered)
            ++open;
    Check(state.NextProjectID == 1 + open);

    // A second import adds only what matched a delivered project.
    const vm::ImportSummary second = vm::AddTransferFile(state, *file);
    Check(!second.SubjectAdded);
    Check(second.Added <= second.Read);

    // The subject exported under its own name reads back as the projects that are not
    // delivered and carry that subject.
    vm::AppState exporter;
    exporter.SubjectList.push_back({file->SubjectName, file->Colour, false});
    exporter.ProjectList = file->Projects;
    const auto again = vm::ParseTransferFile(vm::TransferFileText(exporter, 0, file->SubjectName));
    Check(again.has_value());
    Check(again->SubjectName == file->SubjectName && again->Colour == file->Colour);
    std::size_t k = 0;
    for (const auto& project : file->Projects) {
        if (project.Subject != file->SubjectName || project.Class == vm::ProjectClass::Delivered)
            continue;
        Check(k < again->Projects.size());
        const auto& back = again->Projects[k++];
        Check(back.ID == project.ID && back.Title == project.Title &&
              back.Subject == project.Subject && back.DueDate == project.DueDate &&
              back.Class == project.Class && back.Weighting == project.Weighting &&
              back.Notes == project.Notes);
    }
    Check(k == again->Projects.size());
    return 0;
}
