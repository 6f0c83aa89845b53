/*
 * Wraps libsodium's Ed25519 calls for update files: hex conversion of keys, key generation,
 * signing, and checking a signature over a whole file. Calls that need a started library go
 * through SodiumReady, which starts it once per process.
 */
#include "core/update/update_signature.h"

#include <sodium.h>
#include <system_error>

#include "core/files/posix_file.h"
#include "core/text/ascii_text.h"

namespace vm {

namespace {

bool SodiumReady() {
    // The function-local static runs sodium_init only once, even with several threads. A failed
    // start is remembered, so every later call fails too.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

template <std::size_t Size>
std::optional<std::array<unsigned char, Size>> FromHex(std::string_view hex) {
    hex = Trim(hex, WhiteSpace);
    if (hex.size() != Size * 2 || !SodiumReady())
        return std::nullopt;
    std::array<unsigned char, Size> bytes{};
    std::size_t length = 0;
    // No ignore characters are passed, so anything but hex digits fails. The length check also
    // rejects a decode that stops short.
    if (sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length,
                       nullptr) != 0 ||
        length != Size)
        return std::nullopt;
    return bytes;
}

} // namespace

namespace {

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

std::string ToHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High nibble first, lowercase: byte 0xA5 gives "a5", the form the statement reader
        // accepts.
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0F];
    }
    return hex;
}

std::optional<PublicKey> PublicKeyFromHex(std::string_view hex) {
    return FromHex<PublicKeySize>(hex);
}

std::optional<SecretKey> SecretKeyFromHex(std::string_view hex) {
    return FromHex<SecretKeySize>(hex);
}

PublicKey PublicKeyOf(const SecretKey& key) {
    PublicKey pair{};
    // libsodium's secret key carries the public half, which this copies out.
    crypto_sign_ed25519_sk_to_pk(pair.data(), key.data());
    return pair;
}

std::optional<KeyPair> GenerateKeyPair() {
    if (!SodiumReady())
        return std::nullopt;
    KeyPair pair;
    crypto_sign_keypair(pair.Public.data(), pair.Secret.data());
    return pair;
}

std::string SignBytes(std::string_view message, const SecretKey& key) {
    std::string signature(SignatureSize, '\0');
    if (!SodiumReady())
        return {};
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         Bytes(message), message.size(), key.data());
    return signature;
}

bool VerifySignature(std::string_view message, std::string_view signature, const PublicKey& key) {
    if (signature.size() != SignatureSize || !SodiumReady())
        return false;
    return crypto_sign_verify_detached(Bytes(signature), Bytes(message), message.size(),
                                       key.data()) == 0;
}

bool VerifyFileSignature(const std::filesystem::path& file,
                         const std::filesystem::path& signatureFile, const PublicKey& key) {
    // The signature is read first, so an unreadable signature file fails without reading the large
    // update file.
    const auto signature = ReadFileBounded(signatureFile, SignatureSize);
    if (!signature)
        return false;
    const auto message = ReadFileBounded(file, MaxSignedFileSize);
    return message && VerifySignature(*message, *signature, key);
}

void WipeSecret(SecretKey& key) {
    sodium_memzero(key.data(), key.size());
}

} // namespace vm
