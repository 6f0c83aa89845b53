#pragma once

#include "core/app_state.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vm::test {

// A data folder in a fresh temporary directory, removed again with the object, and a
// state whose DataFolder points at it.
class TempStore {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    const std::filesystem::path& Root() const { return m_root; } // the drive's root
    const std::filesystem::path& Folder() const { return m_folder; }
    AppState& State() { return m_state; }

    void Write(std::string_view name, std::string_view bytes) const;
    std::string Read(std::string_view name) const; // empty when missing
    bool Exists(std::string_view name) const;

private:
    std::filesystem::path m_root;
    std::filesystem::path m_folder;
    AppState m_state;
};

// Reads a whole file as bytes (empty when missing).
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

} // namespace vm::test
