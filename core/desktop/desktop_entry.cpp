/*
 * Writes and reads the parts of a desktop entry: escaped string values, ";"-separated lists, a
 * quoted Exec line for the program, and the group and key lines of a key file. Writing and reading
 * come in pairs: EscapeEntryString with UnescapeEntryString, EncodeEntryList with DecodeEntryList,
 * and QuoteExecArgument with SplitExecLine, so each reader takes back what its writer wrote.
 * ExpandExecFieldCodes turns a split Exec line into the arguments for one target, and KeyFileValue
 * finds the raw value of one key in the text of a whole file.
 */
#include "core/desktop/desktop_entry.h"

#include "core/files/text_file.h"
#include "core/text/ascii_text.h"
#include "core/text/utf8_text.h"

namespace vm {

std::string EscapeEntryString(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A leading blank becomes "\s" so the trimming in KeyFileValue cannot remove it; blanks
        // elsewhere are written as they are.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == ' ' && i == 0)
            out += "\\s";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> UnescapeEntryString(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        // A backslash at the very end, or before anything but s, n, t, r or a backslash, makes the
        // whole value unreadable.
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::string QuoteExecArgument(std::string_view argument) {
    constexpr std::string_view Reserved = " \t\n\"'\\><~|&;$*?#()`";
    // Each character that takes a backslash is also in Reserved, so backslashes are only ever
    // added inside quotes. "%" is doubled either way so it is not read as a field code: "/opt/a
    // b/vm" becomes "\"/opt/a b/vm\"", and "50%" becomes "50%%".
    const bool quoted = argument.empty() || argument.find_first_of(Reserved) != std::string::npos;
    std::string out = quoted ? "\"" : "";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return quoted ? out + "\"" : out;
}

std::string ExecProgram(const std::filesystem::path& program) {
    const std::string path = program.string();
    const std::string quoted = QuoteExecArgument(path);
    // A path holding "%" is written as an argument of env rather than as the program itself.
    return path.find('%') == std::string::npos ? quoted : "env " + quoted;
}

std::optional<std::string> ExecProgramProblem(const std::filesystem::path& program) {
    if (program.empty())
        return "the program's own path could not be found";
    if (!program.is_absolute())
        return "the program's path is not a full path";
    if (!IsValidUtf8(program.string()))
        return "the folder's name is not UTF-8 text, which desktop entries cannot hold";
    return std::nullopt;
}

std::optional<std::vector<std::string>> SplitExecLine(std::string_view exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    // Blanks and tabs outside quotes end an argument. A quoted run joins the characters around it,
    // so a"b c"d is the one argument "ab cd", and "" gives an empty argument. Outside quotes a
    // backslash is kept as it stands.
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ' || c == '\t') {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c != '"') {
            current += c;
            continue;
        }
        for (++i;; ++i) {
            if (i == exec.size())
                return std::nullopt; // unterminated quote
            if (exec[i] == '"')
                break;
            if (exec[i] == '\\') {
                if (i + 1 == exec.size())
                    return std::nullopt;
                const char next = exec[i + 1];
                // Inside quotes a backslash may only come before the four characters that
                // QuoteExecArgument escapes.
                if (next != '"' && next != '`' && next != '$' && next != '\\')
                    return std::nullopt;
                ++i;
            }
            current += exec[i];
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::vector<std::string> ExpandExecFieldCodes(const std::vector<std::string>& arguments,
                                              std::string_view target) {
    std::vector<std::string> out;
    for (const std::string& argument : arguments) {
        // A standalone %u, %U, %f or %F becomes the target, or is left out when there is no
        // target.
        if (argument == "%u" || argument == "%U" || argument == "%f" || argument == "%F") {
            if (!target.empty())
                out.emplace_back(target);
            continue;
        }
        std::string expanded;
        // Inside other arguments, "%%" gives "%", any other code is dropped and a final lone "%"
        // stays, so "--x=%i" becomes "--x=".
        for (std::size_t i = 0; i < argument.size(); ++i) {
            if (argument[i] != '%' || i + 1 == argument.size()) {
                expanded += argument[i];
                continue;
            }
            if (argument[++i] == '%')
                expanded += '%';
        }
        // An argument made only of field codes, such as "%c", is left out, while one that was
        // empty from the start is kept.
        if (!expanded.empty() || argument.empty())
            out.push_back(std::move(expanded));
    }
    return out;
}

std::string EncodeEntryList(const std::vector<std::string>& elements) {
    std::string out;
    for (const std::string& element : elements) {
        for (const char c : EscapeEntryString(element)) {
            // ";" is escaped after the string escapes so that DecodeEntryList can take it out
            // first. {"a;b", "c"} becomes "a\;b;c;".
            if (c == ';')
                out += '\\';
            out += c;
        }
        out += ';';
    }
    return out;
}

std::optional<std::vector<std::string>> DecodeEntryList(std::string_view value) {
    std::vector<std::string> elements;
    std::string raw; // one element, still escaped as a string
    for (std::size_t i = 0; i < value.size(); ++i) {
        // "\;" becomes a plain ";" of the element, while other pairs stay escaped for
        // UnescapeEntryString. Taking each pair whole keeps "\\;" from reading as an escaped ";".
        if (value[i] == '\\' && i + 1 < value.size()) {
            if (value[i + 1] == ';') {
                raw += ';'; // a plain ";" inside the element
            } else {
                raw += value[i];
                raw += value[i + 1];
            }
            ++i;
            continue;
        }
        if (value[i] != ';') {
            raw += value[i];
            continue;
        }
        auto element = UnescapeEntryString(raw);
        if (!element)
            return std::nullopt;
        elements.push_back(std::move(*element));
        raw.clear();
    }
    // An empty value gives no element, while ";;" gives two empty ones.
    if (!raw.empty()) { // a last element without its ";"
        auto element = UnescapeEntryString(raw);
        if (!element)
            return std::nullopt;
        elements.push_back(std::move(*element));
    }
    return elements;
}

std::optional<std::string_view> KeyFileGroup(std::string_view line) {
    line = TrimRight(line, WhiteSpace);
    // Only the right end is trimmed, so a header with leading blanks is not a group line.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    return line.substr(1, line.size() - 2);
}

std::optional<std::string_view> KeyFileKey(std::string_view line) {
    const std::string_view content = Trim(line, WhiteSpace);
    // Comment lines and group lines have no key. The key is whatever comes before the first "=",
    // trimmed of blanks and tabs.
    if (content.empty() || content.front() == '#' || content.front() == '[')
        return std::nullopt;
    const auto equals = content.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return Trim(content.substr(0, equals), SpaceAndTab);
}

std::optional<std::string> KeyFileValue(std::string_view text, std::string_view group,
                                        std::string_view key) {
    LineReader reader(text);
    std::string_view line;
    bool inGroup = false;
    bool groupSeen = false;
    while (reader.Next(line)) {
        if (const auto name = KeyFileGroup(line)) {
            // Reading stops at the first header after the wanted group, so keys in a later group
            // of the same name are never seen.
            if (groupSeen && inGroup)
                return std::nullopt; // only the first such group counts
            inGroup = *name == group;
            groupSeen = groupSeen || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        if (const auto lineKey = KeyFileKey(line); lineKey && *lineKey == key) {
            // The first matching key wins. Its value is everything after the first "=", trimmed of
            // blanks and tabs but still escaped.
            const std::string_view value = line.substr(line.find('=') + 1);
            return std::string(Trim(value, SpaceAndTab));
        }
    }
    return std::nullopt;
}

} // namespace vm
