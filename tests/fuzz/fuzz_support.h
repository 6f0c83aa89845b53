#pragma once

// What the fuzz targets share: a failed check aborts (libFuzzer reports the input), and a
// scratch data folder for the targets that read store files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vm::fuzz {

inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

// One folder per process, emptied before every input and removed when the process exits.
inline std::filesystem::path EmptyStoreFolder() {
    // Never destroyed: the exit handler still needs it after the statics are gone.
    static const std::filesystem::path* const folder = [] {
        const auto* path =
            new std::filesystem::path(std::filesystem::temp_directory_path() /
                                      ("vellumark-fuzz-store-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return path;
    }();
    for (const auto& entry : std::filesystem::directory_iterator(*folder))
        std::filesystem::remove_all(entry.path());
    return *folder;
}

inline void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data,
                       std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace vm::fuzz
