#pragma once

#include <string>
#include <string_view>

namespace vm {

// The data files keep texts between double quotes without escaping and one record a line,
// so a stored text may hold neither a double quote nor a line break. These are the stored
// forms; titles, subjects and names store a double quote as two apostrophes, notes as one.

// The data files end every line with CR LF, whatever the platform.
inline constexpr std::string_view StoredLineEnd = "\r\n";

// A text as the data files store it: a double quote as two apostrophes and a line break
// (CR LF, CR or LF alone) as "|"; the second form stands in quotes.
std::string StoredText(std::string_view text);
std::string QuotedStoredText(std::string_view text);

// A text in double quotes for the side files whose fields have no escape: a double quote or a
// control character in it is left out.
std::string QuotedPlainText(std::string_view text);

// Every double quote becomes two apostrophes; line breaks are left to SingleLineText.
std::string EscapeQuotes(std::string_view text);
// Line breaks in a single-line field become blanks; the data files hold one record a line.
std::string SingleLineText(std::string_view text);
// A line break (CR LF, CR or LF alone) becomes "|"; a double quote becomes one apostrophe.
std::string EncodeNotes(std::string_view text);
// "|" becomes CR LF and U+00A4 (the old files' stand-in) a double quote.
std::string DecodeNotes(std::string_view stored);
// The same line breaks as the notes box holds them (LF alone).
std::string NotesForBox(std::string_view stored);

} // namespace vm
