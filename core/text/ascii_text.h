#pragma once

#include <string>
#include <string_view>

// Text helpers for the ASCII keywords, names and header fields of files and protocols.
// They never consult the C locale: the Qt start-up sets it from the environment, and a
// single-byte locale would otherwise lower the bytes of UTF-8 texts.

namespace vm {

char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLower(std::string_view text);

bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// The characters a trim removes; each format names the set it has always used.
inline constexpr std::string_view SpaceOnly = " ";
inline constexpr std::string_view SpaceAndTab = " \t";
inline constexpr std::string_view BlanksAndCr = " \t\r";
inline constexpr std::string_view WhiteSpace = " \t\r\n";

std::string_view TrimLeft(std::string_view text, std::string_view set);
std::string_view TrimRight(std::string_view text, std::string_view set);
std::string_view Trim(std::string_view text, std::string_view set);
// Blanks from both ends and, at the end only, the CR a CRLF line leaves behind.
std::string_view TrimLineField(std::string_view text);

// True when text holds nothing but characters of set (or nothing at all).
bool IsBlank(std::string_view text, std::string_view set);

} // namespace vm
