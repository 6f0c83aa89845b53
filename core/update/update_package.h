#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// The byte that starts a run in a packed file: "]", count, value.
inline constexpr unsigned char RunMarker = ']';

// The largest program file an update may unpack to; a packed run can grow 85-fold, so a
// small hostile download must not be able to fill the disk.
inline constexpr std::uint64_t MaxUnpackedSize = std::uint64_t{512} << 20;

// The key byte added to the byte at 1-based position i of an update file. It depends only on
// i mod 100; the release tool uses the same key.
std::uint8_t ScrambleKey(std::uint64_t position);

// Whether the key is added (scrambling, as the release tool does) or taken away.
enum class KeyWay { Add, Remove };

// Adds or takes away the key, in place, for bytes whose first one stands at 1-based position
// firstPosition of the file. Scramble/Descramble are the two ways by name.
void ScrambleBytes(std::string& bytes, std::uint64_t firstPosition, KeyWay way);
void ScrambleBytes(std::string& bytes, std::uint64_t firstPosition);
void DescrambleBytes(std::string& bytes, std::uint64_t firstPosition);

// Run-length packing: "]", n, v stands for n copies of v (one for n = 0); every other byte
// stands for itself. A packed text that ends inside a run is damaged: nothing.
std::string PackBytes(std::string_view bytes);
std::optional<std::string> UnpackBytes(std::string_view packed);

// Whole-file transforms. An existing target is deleted first. False when a file cannot be
// read or written, or (Unpack) when the packed file ends inside a run or would unpack to more
// than maxSize bytes; the target is then removed.
bool ScrambleFile(const std::filesystem::path& source, const std::filesystem::path& target,
                  KeyWay way);
bool Scramble(const std::filesystem::path& source, const std::filesystem::path& target);
bool Descramble(const std::filesystem::path& source, const std::filesystem::path& target);
bool Pack(const std::filesystem::path& source, const std::filesystem::path& target);
bool Unpack(const std::filesystem::path& source, const std::filesystem::path& target,
            std::uint64_t maxSize = MaxUnpackedSize);

// The name the update files are named after: the running program file's own name, so that
// "vellumark" and the new file "vellumark.new" each find themselves.
std::string OwnFileName(const std::filesystem::path& programFile);

} // namespace vm
