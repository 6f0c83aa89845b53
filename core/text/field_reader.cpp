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

} // namespace

int SplitFieldViews(std::string_view line, FieldView* fields, int capacity) {
    // One pass over the characters: lines are short, so a plain loop beats searching.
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
        if (count == capacity)
            return capacity + 1;
        fields[count++] = field;
        if (p == end)
            return count;
        ++p; // the comma
    }
}

std::optional<std::vector<Field>> SplitFields(std::string_view line) {
    std::vector<FieldView> views(line.size() / 2 + 2);
    const int count = SplitFieldViews(line, views.data(), static_cast<int>(views.size()));
    if (count < 0)
        return std::nullopt;
    std::vector<Field> fields;
    fields.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        fields.push_back(Field{std::string(views[static_cast<std::size_t>(i)].Text),
                               views[static_cast<std::size_t>(i)].Quoted});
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
