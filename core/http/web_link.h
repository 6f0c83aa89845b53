#pragma once

#include <string>
#include <string_view>

namespace vm {

// The value of a hexadecimal digit of either case, or -1.
int HexDigit(char c);

// T with its %-escapes decoded; empty when a "%" is not followed by two hexadecimal digits.
// "+" stays as it is.
std::string DecodeURL(std::string_view text);

// T with every blank written as "%20".
std::string EncodeBlanks(std::string_view text);

// What a start-up command line asks to import.
struct LinkArgument {
    enum class Kind { None, WebLink, File };
    Kind ArgumentKind = Kind::None;
    std::string Text; // the link (with "http://" before a bare www host) or the file name
};

// Strips a leading "dir:X", the blanks around it and every double quote; a text containing
// "vellink:" becomes the link after it.
LinkArgument ParseLinkArgument(std::string_view commandLine);

// The file name a link's decoded URL names: the text after its last "/", or after its last
// "\" when it has none, or all of it.
std::string LinkFileName(std::string_view decodedUrl);

// True when a link may write a file of this name into the data folder: a transfer file name
// that is no path, no "." or "..", holds no NUL or control character and is none of the
// store's own files.
bool IsSafeLinkFileName(std::string_view name);

// True for the data and settings file names of the store (without regard to case).
bool IsStoreFileName(std::string_view name);

// True when the text may be handed to the desktop to open: an http, https or mailto address.
bool IsOpenableLink(std::string_view text);

} // namespace vm
