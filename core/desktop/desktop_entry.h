#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// Desktop entry files (.desktop) and other files of the same key-file form: escaping of
// string values, the quoting of the Exec key and reading a key's value back.

// A string value: backslash, line breaks and tabs escaped, a leading blank as "\s" so that
// readers do not trim it.
std::string EscapeEntryString(std::string_view text);
// The text of a string value; nothing when it holds an unknown escape.
std::optional<std::string> UnescapeEntryString(std::string_view value);

// One argument of an Exec line. An argument with a reserved character (a blank, a quote,
// a shell character) goes in double quotes, inside which ", `, $ and \ take a backslash;
// other arguments stay bare, since simple openers (xdg-open without a desktop) split the
// line at blanks without reading quotes. % is doubled so that it is not read as a field
// code. The whole Exec line is then escaped once more as a string value.
std::string QuoteExecArgument(std::string_view argument);
// The program of an Exec line, quoted as an argument. GLib looks a program up by its path as
// written, before it turns "%%" back into "%", so it cannot find one whose path holds a "%":
// such a program is started through env, to which its path is an ordinary argument.
std::string ExecProgram(const std::filesystem::path& program);
// Why program cannot be started from a desktop entry, or nothing: an empty or relative path,
// or one that is not UTF-8 text (a desktop entry holds nothing else).
std::optional<std::string> ExecProgramProblem(const std::filesystem::path& program);

// Splits an Exec line (already unescaped as a string value) into its arguments, quotes and
// their backslashes removed; nothing for an unterminated quote or a backslash inside quotes
// that escapes nothing.
std::optional<std::vector<std::string>> SplitExecLine(std::string_view exec);
// Expands the field codes as a desktop starts an entry with one file or URL (an empty
// target: started without one): %u, %f, %U and %F stand alone and become the target or
// vanish, %% becomes %, the other codes vanish.
std::vector<std::string> ExpandExecFieldCodes(const std::vector<std::string>& arguments,
                                              std::string_view target);

// A list value ("a;b;"): each element escaped as a string, ";" inside it as "\;".
std::string EncodeEntryList(const std::vector<std::string>& elements);
std::optional<std::vector<std::string>> DecodeEntryList(std::string_view value);

// The raw value of key in [group] of a key file's text (the first such group and key),
// blanks around "=" removed; nothing when the group or the key is missing.
std::optional<std::string> KeyFileValue(std::string_view text, std::string_view group,
                                        std::string_view key);

// The group name of a key-file line ("[Desktop Entry]" gives "Desktop Entry"); nothing when
// the line is no group header. The line may end in CR LF or LF.
std::optional<std::string_view> KeyFileGroup(std::string_view line);
// The key of a "key=value" line (blanks trimmed); nothing for comments, blank lines and
// group headers.
std::optional<std::string_view> KeyFileKey(std::string_view line);

} // namespace vm
