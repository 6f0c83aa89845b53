// Feeds arbitrary bytes to the update information reader as a downloaded information file.
// Nothing may crash; the list stays bounded and the best choice is one of its own items.
#include "core/files/text_file.h"
#include "core/update/update_info.h"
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
    const vm::UpdateInfo info = vm::ReadUpdateInfo(text);
    Check(info.Items.size() <= vm::MaxUpdateItems);
    for (const bool includePreRelease : {false, true}) {
        const int best = vm::ChooseBestUpdate(info.Items, includePreRelease, vm::RunningVersion());
        Check(best >= -1 && best <= info.ItemListLimit());
        if (best >= 0) {
            const vm::UpdateItem& item = info.Items[static_cast<std::size_t>(best)];
            Check(item.Platform == vm::OwnPlatformName);
            Check(includePreRelease || !item.PreRelease);
            Check(vm::VersionValue(vm::VersionOf(item)) > vm::VersionValue(vm::RunningVersion()));
        }
        const auto shown = vm::ShownUpdateItems(info.Items, includePreRelease);
        for (const auto& item : info.Items)
            (void)vm::DownloadButtonCaption(item);
        Check(vm::UpdateRowAt(static_cast<int>(size) * 7 - 500, static_cast<int>(shown.size())) <
              static_cast<int>(shown.size()) + 1);
    }
    return 0;
}
