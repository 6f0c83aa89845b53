#include "core/text/utf8_text.h"

namespace vm {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

} // namespace

void RemoveLastCharacter(std::string& text) {
    while (!text.empty()) {
        const char last = text.back();
        text.pop_back();
        if (!IsContinuationByte(last))
            break;
    }
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
        ++end;
        while (end < text.size() && IsContinuationByte(text[end]))
            ++end;
    }
    return std::string(text.substr(0, end));
}

std::string ShortenToWidth(std::string text, double limit,
                           const std::function<std::int32_t(std::string_view)>& width) {
    while (!text.empty() && width(text) > limit)
        RemoveLastCharacter(text);
    return text;
}

} // namespace vm
