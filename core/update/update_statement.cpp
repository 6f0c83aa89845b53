/*
 * Builds and reads a signed text statement that ties an update file to a platform, a version and a
 * SHA-256 hash. SignStatement writes the heading, Platform, Version and SHA256 lines, then appends
 * a Signature line holding the hex Ed25519 signature of those lines. ReadSignedStatement reverses
 * this and verifies the signature before it parses any field. CheckUpdateStatement then compares
 * the statement with the downloaded file, the running platform and the expected version, in that
 * order, and reports the first mismatch.
 */
#include "core/update/update_statement.h"

#include <charconv>
#include <sodium.h>

#include "core/files/posix_file.h"
#include "core/update/download_limits.h"

namespace vm {

namespace {

constexpr std::string_view Heading = "Vellumark update statement\n";
constexpr std::string_view SignatureKey = "Signature=";

std::string StatementBody(const UpdateStatement& statement) {
    return std::string(Heading) + "Platform=" + statement.Platform + "\n" +
           "Version=" + VersionText(statement.Version) + "\n" + "SHA256=" + statement.Sha256Hex +
           "\n";
}

std::optional<UpdateVersion> ParseVersion(std::string_view text) {
    unsigned parts[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parts[i]);
        if (error != std::errc() || end == text.data() || parts[i] > 255)
            return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (i < 3) {
            if (text.empty() || text.front() != '.')
                return std::nullopt;
            text.remove_prefix(1);
        }
    }
    if (!text.empty())
        return std::nullopt;
    return UpdateVersion{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                         static_cast<std::uint8_t>(parts[2]), static_cast<std::uint8_t>(parts[3])};
}

bool IsLowerHex(std::string_view text) {
    // Empty text passes; callers check the length separately.
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The value of "key=" on the line that starts at text, and text moved past that line.
std::optional<std::string_view> TakeLine(std::string_view& text, std::string_view key) {
    const std::size_t end = text.find('\n');
    // A line without a closing line feed is refused, so the last field must also end in "\n".
    if (end == std::string_view::npos || text.substr(0, key.size()) != key)
        return std::nullopt;
    const std::string_view value = text.substr(key.size(), end - key.size());
    text.remove_prefix(end + 1);
    return value;
}

} // namespace

std::string VersionText(const UpdateVersion& version) {
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Revision) + "." + std::to_string(version.Release);
}

std::string SignStatement(const UpdateStatement& statement, const SecretKey& key) {
    const std::string body = StatementBody(statement);
    const std::string signature = SignBytes(body, key);
    return body + std::string(SignatureKey) +
           ToHex(reinterpret_cast<const unsigned char*>(signature.data()), signature.size()) + "\n";
}

std::optional<UpdateStatement> ReadSignedStatement(std::string_view text, const PublicKey& key) {
    if (text.size() > MaxSignatureFileBytes)
        return std::nullopt;
    // The last "\nSignature=" is taken, so the body keeps its own final newline and the signature
    // line must come last.
    const std::size_t signatureAt = text.rfind(std::string("\n") + std::string(SignatureKey));
    if (signatureAt == std::string_view::npos)
        return std::nullopt;
    const std::string_view body = text.substr(0, signatureAt + 1);
    std::string_view signatureLine = text.substr(signatureAt + 1);
    const auto signatureHex = TakeLine(signatureLine, SignatureKey);
    // Only 128 lowercase hex digits with nothing after the line's newline are accepted, so the
    // from_chars loop below cannot meet a bad digit.
    if (!signatureHex || !signatureLine.empty() || signatureHex->size() != SignatureSize * 2 ||
        !IsLowerHex(*signatureHex))
        return std::nullopt;
    std::string signature(SignatureSize, '\0');
    for (std::size_t i = 0; i < SignatureSize; ++i) {
        unsigned value = 0;
        std::from_chars(signatureHex->data() + 2 * i, signatureHex->data() + 2 * i + 2, value, 16);
        signature[i] = static_cast<char>(value);
    }
    if (!VerifySignature(body, signature, key))
        return std::nullopt;

    // Only signed text is read from here on.
    std::string_view rest = body;
    if (rest.substr(0, Heading.size()) != Heading)
        return std::nullopt;
    rest.remove_prefix(Heading.size());
    const auto platform = TakeLine(rest, "Platform=");
    // The fields must appear in this fixed order. Each lookup runs only when the one before it
    // succeeded, because TakeLine moves rest forward.
    const auto version = platform ? TakeLine(rest, "Version=") : std::nullopt;
    const auto hash = version ? TakeLine(rest, "SHA256=") : std::nullopt;
    const auto parsed = version ? ParseVersion(*version) : std::nullopt;
    // rest must be empty, so a signed body with extra lines is rejected.
    if (!hash || !parsed || !rest.empty() || hash->size() != 64 || !IsLowerHex(*hash))
        return std::nullopt;
    return UpdateStatement{std::string(*platform), *parsed, std::string(*hash)};
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Lowercase hex is the same form the reader demands, so hashes compare as plain strings.
    return ToHex(digest, sizeof digest);
}

std::optional<std::string> FileSha256Hex(const std::filesystem::path& file) {
    const auto bytes = ReadFileBounded(file, MaxSignedFileSize);
    if (!bytes)
        return std::nullopt;
    return Sha256Hex(*bytes);
}

StatementCheck CheckUpdateStatement(const std::filesystem::path& file,
                                    const std::filesystem::path& signatureFile,
                                    const PublicKey& key, const UpdateVersion& expected) {
    const auto text = ReadFileBounded(signatureFile, MaxSignatureFileBytes);
    const auto statement = text ? ReadSignedStatement(*text, key) : std::nullopt;
    if (!statement)
        return StatementCheck::Unreadable;
    // An unreadable file gives an empty optional, which never equals the stated hash, so it counts
    // as OtherFile.
    if (FileSha256Hex(file) != statement->Sha256Hex)
        return StatementCheck::OtherFile;
    if (statement->Platform != OwnPlatformName)
        return StatementCheck::OtherPlatform;
    // Compared through VersionValue, so the check passes only when all four parts are equal.
    if (VersionValue(statement->Version) != VersionValue(expected))
        return StatementCheck::OtherVersion;
    return StatementCheck::Good;
}

} // namespace vm
