#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/update/update_info.h"
#include "core/update/update_signature.h"

namespace vm {

// What a release signs: this file (by its SHA-256) is this version for this platform. The
// signature over the program bytes alone would let anyone replay an older signed release
// under a newer version number; the statement binds the three together.
struct UpdateStatement {
    std::string Platform;
    UpdateVersion Version;
    std::string Sha256Hex; // 64 lower-case hex digits
};

// The ".sig" file of an update: the statement's lines and a last line "Signature=" with the
// Ed25519 signature (hex) of everything before that line.
std::string SignStatement(const UpdateStatement& statement, const SecretKey& key);

// The statement of a ".sig" file's text; nothing unless its signature verifies against key
// and every line reads.
std::optional<UpdateStatement> ReadSignedStatement(std::string_view text, const PublicKey& key);

// The SHA-256 of bytes as lower-case hex.
std::string Sha256Hex(std::string_view bytes);
// The SHA-256 of a file as hex; nothing when it cannot be read or is larger than
// MaxSignedFileSize.
std::optional<std::string> FileSha256Hex(const std::filesystem::path& file);

// "1.13.2.0"
std::string VersionText(const UpdateVersion& version);

enum class StatementCheck { Good, Unreadable, OtherFile, OtherPlatform, OtherVersion };

// Checks a downloaded program file against its ".sig" file: the signature verifies, the hash
// is the file's, the platform is this program's, and the version is expected.
StatementCheck CheckUpdateStatement(const std::filesystem::path& file,
                                    const std::filesystem::path& signatureFile,
                                    const PublicKey& key, const UpdateVersion& expected);

} // namespace vm
