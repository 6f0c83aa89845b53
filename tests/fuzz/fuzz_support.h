#pragma once

// What the fuzz targets share: a failed check aborts (libFuzzer reports the input), and a
// scratch data folder for the targets that read store files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_store.h"

namespace vm::fuzz {

inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

// One folder per process, emptied before every input; the store goes when the process
// exits (libFuzzer ends its runs with exit, which destroys the static).
inline std::filesystem::path EmptyStoreFolder() {
    static const vm::test::TempStore store;
    for (const auto& entry : std::filesystem::directory_iterator(store.Folder()))
        std::filesystem::remove_all(entry.path());
    return store.Folder();
}

inline void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data,
                       std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace vm::fuzz
