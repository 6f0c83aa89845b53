#include "core/text/field_reader.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <utility>

#include "core/text/ascii_text.h"

namespace vm {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One pass over the characters, handing each field to keep; keep returns false to stop
// (the line has more fields than wanted). Returns the number of fields kept, -1 when the
// line cannot be split, or -2 when keep stopped.
template <typename Keep> int SplitEach(std::string_view line, Keep keep) {
    // Lines are short, so a plain loop beats searching.
    const char* p = line.data();
    const char* const end = p + line.size();
    int count = 0;
    for (;;) {
        while (p != end && IsBlank(*p))
            ++p;
        FieldView field;
        if (p != end && *p == '"') {
            const char* const start = ++p;
            while (p != end && *p != '"')
                ++p;
            if (p == end)
                return -1;
            field.Text = std::string_view(start, static_cast<std::size_t>(p - start));
            field.Quoted = true;
            ++p;
            while (p != end && IsBlank(*p))
                ++p;
            if (p != end && *p != ',')
                return -1;
        } else {
            const char* const start = p;
            while (p != end && *p != ',')
                ++p;
            const char* last = p;
            while (last != start && IsBlank(last[-1]))
                --last;
            field.Text = std::string_view(start, static_cast<std::size_t>(last - start));
        }
        if (!keep(field))
            return -2;
        ++count;
        if (p == end)
            return count;
        ++p; // the comma
    }
}

} // namespace

int SplitFieldViews(std::string_view line, FieldView* fields, int capacity) {
    int kept = 0;
    const int count = SplitEach(line, [&](const FieldView& field) {
        if (kept == capacity)
            return false;
        fields[kept++] = field;
        return true;
    });
    return count == -2 ? capacity + 1 : count;
}

std::optional<std::vector<Field>> SplitFields(std::string_view line) {
    // Fields are taken as they are found, so memory follows the fields the line holds,
    // not its length.
    std::vector<Field> fields;
    const int count = SplitEach(line, [&](const FieldView& field) {
        fields.push_back(Field{std::string(field.Text), field.Quoted});
        return true;
    });
    if (count < 0)
        return std::nullopt;
    return fields;
}

std::optional<std::int32_t> ParseInteger(const Field& field) {
    return ParseInteger(FieldView{field.Text, field.Quoted});
}

std::optional<std::int32_t> ParseInteger(const FieldView& field) {
    if (field.Quoted)
        return std::nullopt;
    // Most stored numbers are a few plain digits, perhaps negative.
    if (!field.Text.empty() && field.Text.size() <= 9) {
        std::string_view digits = field.Text;
        const bool minus = digits.front() == '-';
        if (minus)
            digits.remove_prefix(1);
        std::int32_t value = 0;
        bool plain = !digits.empty();
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                plain = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (plain)
            return minus ? -value : value;
    }
    std::string_view text = Trim(field.Text, SpaceAndTab);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Digits are parsed as an unsigned magnitude so that -2147483648 is accepted.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (negative) {
        if (magnitude > 2147483648ULL)
            return std::nullopt;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > 2147483647ULL)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

} // namespace vm
