#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vm {

// How many characters text holds (its bytes that start a UTF-8 sequence).
std::size_t CharacterCount(std::string_view text);
// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF).
bool IsValidUtf8(std::string_view text);
// Appends code point code to out as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// text without its last character (a whole UTF-8 sequence); empty stays empty.
void RemoveLastCharacter(std::string& text);
// The first count characters of text (whole UTF-8 sequences).
std::string FirstCharacters(std::string_view text, std::size_t count);
// text with whole characters taken off its end, without an ellipsis, until width says it is
// no wider than limit (the screen's calendar and the printed one cut titles so).
std::string ShortenToWidth(std::string text, double limit,
                           const std::function<std::int32_t(std::string_view)>& width);

} // namespace vm
