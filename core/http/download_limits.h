#pragma once

#include <cstdint>

#include "core/store/transfer_file.h"
#include "core/update/update_signature.h"

namespace vm {

// The most a download of each kind may bring; a server that sends more is cut off there, so
// that it cannot fill the disk or the memory.
inline constexpr std::uintmax_t MaxUpdateInfoBytes = std::uintmax_t{1} << 20;
inline constexpr std::uintmax_t MaxSignatureFileBytes = std::uintmax_t{1} << 10;
inline constexpr std::uintmax_t MaxProgramFileBytes = MaxSignedFileSize;
inline constexpr std::uintmax_t MaxLinkFileBytes = MaxTransferFileBytes;

} // namespace vm
