#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// One comma-separated field of a data file line.
struct Field {
    std::string Text;
    bool Quoted = false;
};

// A field that points into the line it was read from.
struct FieldView {
    std::string_view Text;
    bool Quoted = false;
};

// Splits a line like SplitFields into at most capacity fields without copying. Returns the
// number of fields, capacity + 1 when the line has more, or -1 when it cannot be split.
int SplitFieldViews(std::string_view line, FieldView* fields, int capacity);

// Splits a line at commas outside double quotes. A quoted text runs up to the next double
// quote; blanks around unquoted fields are skipped. Returns nothing for a line that cannot
// be split (an unterminated quote, or text after a closing quote before the next comma).
std::optional<std::vector<Field>> SplitFields(std::string_view line);

// An unquoted whole number that fits in 32 bits (blanks around it and leading zeros allowed).
std::optional<std::int32_t> ParseInteger(const Field& field);
std::optional<std::int32_t> ParseInteger(const FieldView& field);

} // namespace vm
