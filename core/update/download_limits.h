#pragma once

#include <chrono>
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

// The slowest transfer a download is given time for, and the time any download has besides.
inline constexpr std::uintmax_t SlowestBytesPerSecond = 64 * 1024;
inline constexpr std::chrono::seconds DownloadDeadlineBase{180};

// The longest a download of at most bytes may take in all: a few minutes for a transfer file,
// longer for an update, as the slowest transfer needs. A server that sends a byte now and then,
// always before the no-progress timeout, is cut off at this. Once the answer announces its
// length, the deadline is that of the announced length.
constexpr std::chrono::seconds DownloadDeadline(std::uintmax_t bytes) {
    constexpr std::uintmax_t MostSeconds = std::uintmax_t{7} * 24 * 3600; // no overflow
    const std::uintmax_t seconds = bytes / SlowestBytesPerSecond;
    return DownloadDeadlineBase + std::chrono::seconds(static_cast<std::int64_t>(
                                      seconds < MostSeconds ? seconds : MostSeconds));
}

} // namespace vm
