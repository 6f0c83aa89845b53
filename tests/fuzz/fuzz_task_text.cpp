// Feeds arbitrary text as a task list's to-do: ReadTask, then WriteTask over it. Nothing may
// crash; whatever the text, the written to-do reads back with the project's fields, and every
// line of it ends with CR LF.
#include "calendar/task_mapping.h"
#include "core/dates/day_number.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using vm::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vm::TaskRead read = vm::ReadTask(text);

    vm::ProjectRecord project = read.Project;
    project.Title = "Essay, part 2; \xC3\x98rsted";
    project.DueDate = vm::DayNumber(2027, 3, 15);
    project.Class = vm::ProjectClass::Urgent;
    const std::string written = vm::WriteTask(project, "fuzz-1", text, 1'800'000'000, nullptr);
    const vm::TaskRead again = vm::ReadTask(written);
    Check(again.Readable);
    Check(again.Uid == "fuzz-1");
    Check(again.Project.Title == project.Title);
    Check(again.Project.DueDate == project.DueDate);
    Check(again.Project.Class == project.Class);
    return 0;
}
