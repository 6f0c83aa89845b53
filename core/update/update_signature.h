#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// Ed25519 (libsodium) signatures over update files.
inline constexpr std::size_t SignatureSize = 64;
inline constexpr std::size_t PublicKeySize = 32;
inline constexpr std::size_t SecretKeySize = 64;

// The largest file whose signature is checked; the whole file is read for it.
inline constexpr std::uintmax_t MaxSignedFileSize = std::uintmax_t{512} << 20;

using PublicKey = std::array<unsigned char, PublicKeySize>;
using SecretKey = std::array<unsigned char, SecretKeySize>;

struct KeyPair {
    PublicKey Public{};
    SecretKey Secret{};
};

std::string ToHex(const unsigned char* bytes, std::size_t size);
// Exactly 64 (public) or 128 (secret) hex digits, blanks and line ends around them allowed.
std::optional<PublicKey> PublicKeyFromHex(std::string_view hex);
std::optional<SecretKey> SecretKeyFromHex(std::string_view hex);

// The public half of a secret key.
PublicKey PublicKeyOf(const SecretKey& key);
// Nothing when the library cannot start.
std::optional<KeyPair> GenerateKeyPair();
// The detached signature (SignatureSize bytes) of message.
std::string SignBytes(std::string_view message, const SecretKey& key);
// False for a signature of the wrong length or one that does not match.
bool VerifySignature(std::string_view message, std::string_view signature, const PublicKey& key);
// The same for a file and a file holding the raw signature bytes. False when either cannot
// be read or the file is larger than MaxSignedFileSize.
bool VerifyFileSignature(const std::filesystem::path& file,
                         const std::filesystem::path& signatureFile, const PublicKey& key);

// Overwrites a secret so that it does not linger in memory.
void WipeSecret(SecretKey& key);

} // namespace vm
