// Feeds arbitrary bytes to the settings readers as Local Settings, Portable Settings and an
// old Settings file. Nothing may crash, and the settings settle: the first save may still
// change them (a list stored near the right edge is docked when read, and a docked list is
// stored at the top), but from the second save on, reading and saving writes the same bytes.
#include "core/app_state.h"
#include "core/store/settings_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool SaveBoth(vm::AppState& state) {
    return !vm::SaveSettings(state, vm::SettingsFile::Local) &&
           !vm::SaveSettings(state, vm::SettingsFile::Portable);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const auto folder = vm::fuzz::EmptyStoreFolder();
    // The first byte says how the rest is shared out among the three files.
    const std::size_t rest = size - 1;
    const std::size_t local = rest * (data[0] & 0x0F) / 15;
    const std::size_t portable = (rest - local) * (data[0] >> 4) / 15;
    vm::fuzz::WriteBytes(folder / "Local Settings", data + 1, local);
    vm::fuzz::WriteBytes(folder / "Portable Settings", data + 1 + local, portable);
    if (data[0] & 0x01)
        vm::fuzz::WriteBytes(folder / "Settings", data + 1 + local + portable,
                             rest - local - portable);

    vm::AppState state;
    state.DataFolder = folder;
    vm::ConvertOldSettings(state);
    vm::LoadSettings(state);
    if (!SaveBoth(state))
        return 0;
    vm::AppState settled;
    settled.DataFolder = folder;
    vm::LoadSettings(settled);
    if (!SaveBoth(settled))
        return 0;
    const auto localBytes = Bytes(folder / "Local Settings");
    const auto portableBytes = Bytes(folder / "Portable Settings");

    vm::AppState again;
    again.DataFolder = folder;
    vm::LoadSettings(again);
    if (!SaveBoth(again) || Bytes(folder / "Local Settings") != localBytes ||
        Bytes(folder / "Portable Settings") != portableBytes)
        std::abort();
    return 0;
}
