/*
 * Helpers for links and file names taken from a command line or a link's URL. They cover percent
 * decoding, blank encoding, splitting the start-up argument into a web link or a file, and checks
 * that decide which file names a link may write and which texts may be opened.
 */
#include "core/http/web_link.h"

#include "core/store/data_files.h"
#include "core/store/settings_file.h"
#include "core/text/ascii_text.h"

#include <algorithm>
#include <array>

namespace vm {

namespace {

// The command line is trimmed of spaces only, as the old program did: a tab is kept.
std::string_view TrimBlanks(std::string_view text) {
    return Trim(text, SpaceOnly);
}

} // namespace

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string DecodeURL(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A "%" needs two more characters: "a%4" gives an empty result, while "%41" decodes to
        // "A".
        if (i + 2 >= text.size())
            return {};
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return {};
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string EncodeBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

LinkArgument ParseLinkArgument(std::string_view commandLine) {
    std::string_view trimmed = TrimBlanks(commandLine);
    // Five characters go after "dir:", the one after the colon included, and blanks are trimmed
    // again. Quotes are then removed everywhere, not only at the ends.
    if (trimmed.substr(0, 4) == "dir:")
        trimmed = TrimBlanks(trimmed.substr(std::min<std::size_t>(5, trimmed.size())));
    std::string text;
    std::copy_if(trimmed.begin(), trimmed.end(), std::back_inserter(text),
                 [](char c) { return c != '"'; });

    LinkArgument argument;
    const std::size_t scheme = text.find("vellink:");
    if (scheme != std::string::npos) {
        argument.ArgumentKind = LinkArgument::Kind::WebLink;
        argument.Text = text.substr(scheme + 8);
        if (StartsWithNoCase(argument.Text, "www"))
            argument.Text = "http://" + argument.Text;
        return argument;
    }
    // Without the scheme the text is a file name; an empty text leaves Kind None.
    if (!text.empty()) {
        argument.ArgumentKind = LinkArgument::Kind::File;
        argument.Text = std::move(text);
    }
    return argument;
}

std::string LinkFileName(std::string_view decodedUrl) {
    // The last "/" wins even when a "\" follows it: "a/b\c" gives "b\c".
    std::size_t cut = decodedUrl.rfind('/');
    if (cut == std::string_view::npos)
        cut = decodedUrl.rfind('\\');
    if (cut == std::string_view::npos)
        return std::string(decodedUrl);
    return std::string(decodedUrl.substr(cut + 1));
}

bool IsStoreFileName(std::string_view name) {
    static constexpr std::array<std::string_view, 9> StoreFiles = {
        ProjectsFileName,    SubjectsFileName,      CompletedFileName,
        RecurringFileName,   LocalSettingsFileName, PortableSettingsFileName,
        OldSettingsFileName, "proxy.ini",           "Update.ini"};
    return std::any_of(StoreFiles.begin(), StoreFiles.end(),
                       [&](std::string_view file) { return EqualNoCase(file, name); });
}

bool IsSafeLinkFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || IsStoreFileName(name))
        return false;
    // ".vmst" is five long, so a name needs at least one character before it: "a.VMST" passes and
    // ".vmst" fails. Bytes from 0x80 up are allowed.
    const bool badCharacter = std::any_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7F || c == '/' || c == '\\';
    });
    // Only transfer files come from links, so no other kind of file can be replaced.
    return !badCharacter && EndsWithNoCase(name, ".vmst") && name.size() > 5;
}

bool IsOpenableLink(std::string_view text) {
    // Control characters anywhere refuse the text before its scheme is checked, so a link cannot
    // carry a line break.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return false;
    return StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://") ||
           StartsWithNoCase(text, "mailto:");
}

} // namespace vm
