// Feeds arbitrary bytes as the task list synchronisation's state file. Nothing may crash; a
// state that reads is written back and reads the same again.
#include "calendar/server_sync.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using vm::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = vm::fuzz::EmptyStoreFolder();
    vm::fuzz::WriteBytes(folder / "Task List State.txt", data, size);
    const vm::ServerSyncState state = vm::LoadServerSyncState(folder);
    Check(!vm::SaveServerSyncState(folder, state).has_value());
    const vm::ServerSyncState again = vm::LoadServerSyncState(folder);
    Check(again.ListAddress == state.ListAddress && again.SyncToken == state.SyncToken);
    Check(again.Tasks == state.Tasks && again.Links == state.Links);
    Check(again.Base.has_value() == state.Base.has_value());
    return 0;
}
