/*
 * Splits a comma-separated line into fields and reads a field as a 32-bit integer. A field is
 * either bare text, trimmed of spaces and tabs, or text in double quotes taken exactly as written.
 * Quoted fields are marked, and ParseInteger refuses them.
 */
#include "core/field_reader.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <utility>

namespace vm {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// No escape exists for a quote inside quotes. Anything other than blanks between a closing quote
// and the next comma, or a missing closing quote, rejects the whole line. An empty line gives one
// empty field, and a trailing comma adds an empty last field. For ` "a, b" , 3` the result is the
// quoted "a, b" and a bare "3".
std::optional<std::vector<Field>> SplitFields(std::string_view line) {
    std::vector<Field> fields;
    std::size_t pos = 0;
    for (;;) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        Field field;
        if (pos < line.size() && line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            field.Text = std::string(line.substr(pos + 1, close - pos - 1));
            field.Quoted = true;
            pos = close + 1;
            while (pos < line.size() && IsBlank(line[pos]))
                ++pos;
            if (pos < line.size() && line[pos] != ',')
                return std::nullopt;
        } else {
            const std::size_t comma = std::min(line.find(',', pos), line.size());
            field.Text = std::string(TrimBlanks(line.substr(pos, comma - pos)));
            pos = comma;
        }
        fields.push_back(std::move(field));
        if (pos >= line.size())
            return fields;
        ++pos; // the comma
    }
}

// Takes one optional sign and then digits only, so "+5" gives 5 while "- 5", "5x" and an empty
// field give nothing.
std::optional<std::int32_t> ParseInteger(const Field& field) {
    if (field.Quoted)
        return std::nullopt;
    std::string_view text = TrimBlanks(field.Text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Digits are parsed as an unsigned magnitude so that -2147483648 is accepted.
    std::uint64_t magnitude = 0;
    // from_chars reports an error for digits that overflow 64 bits, so very long numbers are
    // refused here.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (negative) {
        // The magnitude may reach 2147483648 only when negative: "-2147483648" is accepted and
        // "2147483648" is not.
        if (magnitude > 2147483648ULL)
            return std::nullopt;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > 2147483647ULL)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

} // namespace vm
