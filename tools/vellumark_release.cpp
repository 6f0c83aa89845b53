// vellumark-release: prepares a built program file for the update server.
//
//   vellumark-release keygen SECRET_KEY_FILE PUBLIC_KEY_FILE
//   vellumark-release build --key SECRET_KEY_FILE --program FILE --version A.B.C.D
//                           --url DOWNLOAD_URL --out UPDATE_FILE [--title TEXT] [--text TEXT]
//                           [--platform NAME] [--beta] [--info INFO_FILE]
//
// "build" writes UPDATE_FILE (packed and scrambled), UPDATE_FILE.sig (the signed statement
// that the program file, by its SHA-256, is this version for this platform) and the update
// information item, appended to INFO_FILE or printed. Serve UPDATE_FILE at DOWNLOAD_URL and
// the statement at DOWNLOAD_URL + ".sig".

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/update/download_limits.h"
#include "core/update/update_info.h"
#include "core/update/update_package.h"
#include "core/update/update_signature.h"
#include "core/update/update_statement.h"

namespace {

// This text is printed with exit status 2 for a bad command line, and it is appended to the
// message for a missing required option.
constexpr const char* Usage =
    "Usage: vellumark-release keygen SECRET_KEY_FILE PUBLIC_KEY_FILE\n"
    "       vellumark-release build --key SECRET_KEY_FILE --program FILE --version A.B.C.D\n"
    "                               --url DOWNLOAD_URL --out UPDATE_FILE [--title TEXT]\n"
    "                               [--text TEXT] [--platform NAME] [--beta] [--info FILE]\n";

// The whole file is read in binary. The result is nullopt if the file cannot be opened or a read
// error occurs; an empty file gives an empty string, not nullopt.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Truncates by default; the info file is written with std::ios::app to append instead. The fail
// flag stays set through close, so the result is false if the open, the write or the close failed.
bool WriteFile(const std::filesystem::path& file, const std::string& bytes,
               std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(file, std::ios::binary | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// Returns 1 so that callers can write return Fail(...) and hand it straight back as the exit
// status.
int Fail(const std::string& message) {
    std::cerr << "vellumark-release: " << message << "\n";
    return 1;
}

// The order matters. An existing secret file is refused, then an empty file is made and limited to
// owner read and write, and only then is the secret written into it. The secret is wiped from
// memory whether or not that write worked. The public key is written last, so if that step fails
// the secret file stays and a rerun refuses to run.
int KeyGen(const std::filesystem::path& secretFile, const std::filesystem::path& publicFile) {
    std::error_code error;
    if (std::filesystem::exists(secretFile, error))
        return Fail(secretFile.string() + " exists; a release key is never overwritten");
    auto pair = vm::GenerateKeyPair();
    if (!pair)
        return Fail("the cryptography library could not start");
    // Created empty and closed to its owner before the secret goes in.
    if (!WriteFile(secretFile, {}))
        return Fail("cannot write " + secretFile.string());
    std::filesystem::permissions(
        secretFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        error);
    // The secret is written only if narrowing the permissions reported no error.
    const bool written =
        !error && WriteFile(secretFile, vm::ToHex(pair->Secret.data(), pair->Secret.size()) + "\n");
    vm::WipeSecret(pair->Secret);
    if (!written)
        return Fail("cannot write " + secretFile.string());
    if (!WriteFile(publicFile, vm::ToHex(pair->Public.data(), pair->Public.size()) + "\n"))
        return Fail("cannot write " + publicFile.string());
    return 0;
}

std::optional<vm::UpdateItem> ParseVersion(const std::string& text) {
    const vm::UpdateInfo info = vm::ReadUpdateInfo("<ITEM>\nVersion=" + text + "\n");
    const vm::UpdateItem& item = info.Items.front();
    std::string again = std::to_string(item.Major) + "." + std::to_string(item.Minor) + "." +
                        std::to_string(item.Revision) + "." + std::to_string(item.Release);
    // Every part must have been read: "1.14" is fine, "1.x" is not.
    std::string given = text;
    while (std::count(given.begin(), given.end(), '.') < 3)
        given += ".0";
    if (again != given)
        return std::nullopt;
    return item;
}

// One line of the information file cannot hold a line break; "|" stands for one.
std::string OneLine(const std::string& text) {
    // For example, "a\r\nb" becomes "a|b".
    std::string line;
    for (char c : text) {
        if (c == '\n')
            line += '|';
        else if (c != '\r')
            line += c;
    }
    return line;
}

// The steps run in this order: required options, version, secret key and program bytes are checked
// first; then the statement is signed and the secret wiped; then the update file and signature are
// written and read back; and only then is the information item written.
int Build(const std::map<std::string, std::string>& options, bool beta) {
    for (const char* required : {"--key", "--program", "--version", "--url", "--out"})
        if (!options.count(required))
            return Fail(std::string("missing ") + required + "\n" + Usage);
    const auto version = ParseVersion(options.at("--version"));
    if (!version)
        return Fail("the version must be up to four whole numbers 0..255 joined by dots");
    const auto keyText = ReadFile(options.at("--key"));
    auto secret = keyText ? vm::SecretKeyFromHex(*keyText) : std::nullopt;
    if (!secret)
        return Fail("cannot read a secret key from " + options.at("--key"));
    const std::filesystem::path program = options.at("--program");
    const auto bytes = ReadFile(program);
    if (!bytes)
        return Fail("cannot read " + program.string());
    // Returns the option's value, or the fallback when the option was not given.
    const auto option = [&](const char* name, std::string fallback) {
        const auto found = options.find(name);
        return found == options.end() ? fallback : found->second;
    };
    const std::string platform = option("--platform", std::string(vm::OwnPlatformName));
    // The statement names the SHA-256 of the unpacked program bytes, not of the scrambled update
    // file.
    const vm::UpdateStatement statement{platform, vm::VersionOf(*version), vm::Sha256Hex(*bytes)};
    const std::string signature = vm::SignStatement(statement, *secret);
    const vm::PublicKey publicKey = vm::PublicKeyOf(*secret);
    // The secret is wiped as soon as the signature and public key are made. The public key then
    // serves the read-back check and the final stderr line.
    vm::WipeSecret(*secret);
    if (signature.size() > vm::MaxSignatureFileBytes)
        return Fail("the platform name makes the signed statement too long");

    const std::filesystem::path out = options.at("--out");
    // This intermediate packed file is removed on both failure and success.
    const std::filesystem::path packed = out.string() + ".packing";
    const std::filesystem::path signatureFile = out.string() + ".sig";
    if (!vm::Pack(program, packed) || !vm::Scramble(packed, out) ||
        !WriteFile(signatureFile, signature)) {
        std::filesystem::remove(packed);
        return Fail("cannot write " + out.string());
    }
    std::filesystem::remove(packed);

    // Read the result back the way the program will, before anyone is offered it.
    const std::filesystem::path check = out.string() + ".checking";
    const auto readBack = ReadFile(signatureFile);
    const auto signedStatement =
        readBack ? vm::ReadSignedStatement(*readBack, publicKey) : std::nullopt;
    // The check undoes the scrambling and packing into the .checking file and compares its bytes
    // with the original program. It then verifies the signature with the public key derived from
    // the secret, and matches the platform, the version value and the unpacked file's hash. The &&
    // chain stops at the first failing step.
    const bool roundTrip =
        vm::Descramble(out, packed) && vm::Unpack(packed, check) && ReadFile(check) == bytes &&
        signedStatement && signedStatement->Platform == platform &&
        vm::VersionValue(signedStatement->Version) == vm::VersionValue(statement.Version) &&
        vm::FileSha256Hex(check) == signedStatement->Sha256Hex;
    // Both intermediate files are removed whatever the result. On failure, the update file and the
    // .sig file are left in place.
    std::filesystem::remove(packed);
    std::filesystem::remove(check);
    if (!roundTrip)
        return Fail("the written update file does not read back as the program");

    // The item carries the version text as given, so "1.14" stays "1.14" and is not padded.
    const std::string versionText = options.at("--version");
    const std::string item =
        "<ITEM>\r\nPlatform=" + platform + "\r\nVersion=" + versionText +
        "\r\nBeta=" + (beta ? "True" : "False") +
        "\r\nNews=False\r\nTitle=" + OneLine(option("--title", "Vellumark " + versionText)) +
        "\r\nText=" + OneLine(option("--text", "")) + "\r\nURL=" + options.at("--url") +
        "\r\n<END>\r\n";
    // Appending keeps earlier items in the info file. Without --info the item goes to stdout, and
    // the public key goes to stderr, so stdout holds only the item.
    if (options.count("--info")) {
        if (!WriteFile(options.at("--info"), item, std::ios::app))
            return Fail("cannot write " + options.at("--info"));
    } else {
        std::cout << item;
    }
    std::cerr << "public key " << vm::ToHex(publicKey.data(), publicKey.size()) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // keygen needs exactly two paths after it; any other word than "build" prints the usage.
    if (arguments.size() == 3 && arguments[0] == "keygen")
        return KeyGen(arguments[1], arguments[2]);
    if (arguments.empty() || arguments[0] != "build") {
        std::cerr << Usage;
        return 2;
    }
    std::map<std::string, std::string> options;
    bool beta = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--beta") {
            beta = true;
        } else if (name.rfind("--", 0) == 0 && i + 1 < arguments.size()) {
            options[name] = arguments[++i];
        } else {
            std::cerr << Usage;
            return 2;
        }
    }
    return Build(options, beta);
}
