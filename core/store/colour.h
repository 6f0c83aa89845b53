#pragma once

#include <cstdint>

namespace vm {

// A colour of red, green and blue bytes. The store's files hold it as the number 0x00BBGGRR;
// FromStored and Stored convert, and only the code that reads and writes files uses them.
struct Colour {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    // The top byte of a stored number, which nothing shows: kept so that a damaged value read
    // from the subjects file is written back as it was read.
    std::uint8_t StoredHighByte = 0;

    // blue = value \ 65536, green = the rest \ 256, red = what is left, of the low 24 bits.
    static constexpr Colour FromStored(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        return {
            static_cast<std::uint8_t>(bits & 0xFFu), static_cast<std::uint8_t>((bits >> 8) & 0xFFu),
            static_cast<std::uint8_t>((bits >> 16) & 0xFFu), static_cast<std::uint8_t>(bits >> 24)};
    }
    constexpr std::int32_t Stored() const {
        return static_cast<std::int32_t>((std::uint32_t{StoredHighByte} << 24) |
                                         (std::uint32_t{Blue} << 16) | (std::uint32_t{Green} << 8) |
                                         std::uint32_t{Red});
    }
    // The colour as shown: without a stored top byte.
    constexpr Colour Shown() const { return {Red, Green, Blue}; }

    bool operator==(const Colour&) const = default;
};

// The colour of three components 0 to 255, as RGB(r, g, b) gives them.
constexpr Colour Rgb(int red, int green, int blue) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
            static_cast<std::uint8_t>(blue)};
}

} // namespace vm
