/*
 * Encodes bytes as Base64. Each three bytes are packed into a 24-bit group, and its four 6-bit
 * pieces are written out as alphabet characters. A one- or two-byte tail is padded with "=".
 */
#include "core/text/base64.h"

#include <cstddef>
#include <cstdint>

namespace vm {

std::string Base64Encode(std::string_view bytes) {
    static constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every group of three bytes that has begun gives four characters, so 4 bytes reserve (4 + 2)
    // / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The cast goes through unsigned char so that bytes of 0x80 and above do not sign-extend into
    // the high bits of the group.
    auto byteAt = [&](std::size_t index) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[index]));
    };
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (byteAt(i) << 16) | (byteAt(i + 1) << 8) | byteAt(i + 2);
        out += Alphabet[(group >> 18) & 63];
        out += Alphabet[(group >> 12) & 63];
        out += Alphabet[(group >> 6) & 63];
        out += Alphabet[group & 63];
    }
    // rest is 0, 1 or 2. For "M" the group is 0x4D0000, which yields "TQ==".
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t group = byteAt(i) << 16;
        out += Alphabet[(group >> 18) & 63];
        out += Alphabet[(group >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t group = (byteAt(i) << 16) | (byteAt(i + 1) << 8);
        out += Alphabet[(group >> 18) & 63];
        out += Alphabet[(group >> 12) & 63];
        out += Alphabet[(group >> 6) & 63];
        out += '=';
    }
    return out;
}

} // namespace vm
