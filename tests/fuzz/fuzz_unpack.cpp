// Feeds arbitrary bytes to the unpacker as a descrambled update file. Nothing may crash; what
// unpacks must pack and unpack back to the same bytes, and descrambling undoes scrambling.
#include "core/update/update_package.h"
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
    const std::string_view packed(reinterpret_cast<const char*>(data), size);
    const auto unpacked = vm::UnpackBytes(packed);
    if (unpacked) {
        Check(unpacked->size() <= size * 85);
        Check(vm::UnpackBytes(vm::PackBytes(*unpacked)) == unpacked);
    }
    std::string scrambled(packed);
    vm::ScrambleBytes(scrambled, size + 1);
    vm::DescrambleBytes(scrambled, size + 1);
    Check(scrambled == packed);
    return 0;
}
