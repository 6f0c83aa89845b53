/*
 * Creates a randomly named directory under the system temporary folder, builds a nested data
 * folder inside it and points the state at that folder on drive E. Write, Read and Exists resolve
 * names inside that folder, using the free WriteBytes and ReadBytes. The destructor removes the
 * whole tree.
 */
#include "tests/support/temp_store.h"

#include "core/files/posix_file.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace vm::test {

namespace {

std::filesystem::path MakeUniqueDirectory() {
    std::random_device seed;
    std::mt19937_64 generator(seed());
    // Up to 100 names are tried. create_directory returns false when a name already exists, so a
    // clash just draws another name, and a hundredth clash throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = std::filesystem::temp_directory_path() /
                   ("vellumark-test-" + std::to_string(generator()));
        if (std::filesystem::create_directory(dir))
            return dir;
    }
    throw std::runtime_error("cannot create a temporary directory");
}

} // namespace

TempStore::TempStore() : m_root(MakeUniqueDirectory()) {
    m_folder = m_root / "Harrowmere" / "Vellumark";
    std::filesystem::create_directories(m_folder);
    m_state.DataDrive = "E:";
    m_state.DataFolder = m_folder;
}

TempStore::~TempStore() {
    std::error_code ignored;
    // Owner permissions go back on the root before removal, so a root left without them can still
    // be emptied. Errors land in ignored instead of throwing from the destructor.
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_root, ignored);
}

void TempStore::Write(std::string_view name, std::string_view bytes) const {
    WriteBytes(m_folder / name, bytes);
}

std::string TempStore::Read(std::string_view name) const {
    return ReadBytes(m_folder / name);
}

bool TempStore::Exists(std::string_view name) const {
    return std::filesystem::exists(m_folder / name);
}

std::string ReadBytes(const std::filesystem::path& file) {
    // The core's reader, not a character-by-character stream copy: the test helpers are not
    // optimised, and the crash loop reads whole stores after every kill.
    return ReadFileBytes(file).value_or(std::string());
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    // Creates or truncates the file; a failed open or write is not reported.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace vm::test
