#include "core/files/text_file.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/planted_link.h"
#include "core/files/posix_file.h"
#include "core/text/ascii_text.h"
#include "core/text/utf8_text.h"

namespace vm {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five bytes it leaves undefined
// map to the C1 controls of the same value, as Windows itself converts them.
constexpr std::array<char32_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Text saved as "Unicode" by Windows editors: UTF-16 after a byte order mark, either byte
// order. Nothing when the bytes do not start with such a mark. A lone surrogate becomes
// U+FFFD rather than failing the whole file.
std::optional<std::string> DecodeUtf16WithMark(std::string_view bytes) {
    if (bytes.size() < 2)
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    bool little = false;
    if (b0 == 0xFFU && b1 == 0xFEU)
        little = true;
    else if (!(b0 == 0xFEU && b1 == 0xFFU))
        return std::nullopt;
    auto unit = [&](std::size_t at) -> char32_t {
        const auto lo = static_cast<unsigned char>(bytes[at + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[at + (little ? 1 : 0)]);
        return static_cast<char32_t>((hi << 8) | lo);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        char32_t code = unit(at);
        if (code >= 0xD800 && code <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            } else {
                code = 0xFFFD;
            }
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace

std::string DecodeStoredText(std::string_view bytes) {
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80U && byte <= 0x9FU)
            AppendUtf8(out, Cp1252High[byte - 0x80U]);
        else
            AppendUtf8(out, byte);
    }
    return out;
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::optional<std::string> read = ReadFileBytes(file);
    if (!read)
        return std::nullopt;
    std::string& bytes = *read;

    if (auto utf16 = DecodeUtf16WithMark(bytes))
        return utf16;
    // Editors on Windows like to start a UTF-8 file with a byte order mark.
    std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string_view raw(bytes);
    raw.remove_prefix(start);
    if (IsValidUtf8(raw)) {
        bytes.erase(0, start);
        return bytes;
    }
    return DecodeStoredText(raw);
}

std::optional<std::string> ReadDataText(const std::filesystem::path& file, bool& paddingCut) {
    paddingCut = false;
    auto text = ReadText(file);
    if (!text || text->empty() || text->back() != '\0')
        return text;
    const std::size_t lastText = text->find_last_not_of('\0');
    if (lastText == std::string::npos || (text->at(lastText) != '\n' && text->at(lastText) != '\r'))
        return text;
    text->erase(lastText + 1);
    paddingCut = true;
    return text;
}

LineReader::LineReader(std::string_view text, bool crAloneEndsLine)
    : m_text(text), m_crAloneEndsLine(crAloneEndsLine) {}

bool LineReader::Next(std::string_view& line) {
    if (m_position >= m_text.size())
        return false;
    if (!m_crAloneEndsLine) {
        const std::size_t end = m_text.find('\n', m_position);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        line = m_text.substr(m_position, stop - m_position);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_position = stop + 1;
        return true;
    }
    const std::size_t end = m_text.find_first_of("\r\n", m_position);
    const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    line = m_text.substr(m_position, stop - m_position);
    m_position = stop + 1;
    if (end != std::string_view::npos && m_text[end] == '\r' && m_position < m_text.size() &&
        m_text[m_position] == '\n')
        ++m_position;
    return true;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file) {
    const auto text = ReadText(file);
    if (!text)
        return std::nullopt;
    std::vector<std::string> lines;
    LineReader reader(*text);
    for (std::string_view line; reader.Next(line);)
        lines.emplace_back(line);
    return lines;
}

namespace {

// Follows the links from file to the file a save replaces. With refused given, a link that
// another user planted in a shared folder stops the walk and sets refused.
std::filesystem::path FollowLinks(const std::filesystem::path& file,
                                  std::optional<FileError>* refused) {
    std::filesystem::path target = file;
    std::error_code error;
    for (int depth = 0; depth < 40 && std::filesystem::is_symlink(target, error); ++depth) {
        if (refused != nullptr && (*refused = CheckLinkMayBeFollowed(target)))
            break;
        const auto next = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : FolderOf(target) / next;
    }
    return target.lexically_normal();
}

} // namespace

std::filesystem::path SaveTarget(const std::filesystem::path& file) {
    return FollowLinks(file, nullptr);
}

std::optional<FileError> WriteFileAtomically(const std::filesystem::path& link,
                                             std::string_view bytes) {
    // A link (a store kept in a synced folder) stays a link: its target is replaced.
    std::optional<FileError> refused;
    const auto file = FollowLinks(link, &refused);
    if (refused)
        return refused;
    // The replaced file keeps its permissions.
    if (const int error = ReplaceThroughTemporaryFile(FolderOf(file), file, bytes, file);
        error != 0)
        return FileErrorFromErrno(error);
    return std::nullopt;
}

std::optional<FileError> AppendToFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ignored;
    const bool existed = std::filesystem::exists(file, ignored);
    FileDescriptor handle(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!handle.IsOpen())
        return FileErrorFromErrno(errno);

    struct stat before {};
    if (::fstat(handle.Get(), &before) != 0)
        return FileErrorFromErrno(errno);

    int error = WriteAll(handle.Get(), bytes);
    if (error == 0 && ::fsync(handle.Get()) != 0)
        error = errno;
    if (error != 0) {
        // Take a partly written line back off, so the file stays as it was.
        if (::ftruncate(handle.Get(), before.st_size) == 0)
            ::fsync(handle.Get());
        return FileErrorFromErrno(error);
    }
    if (const int closeError = handle.Close(); closeError != 0)
        return FileErrorFromErrno(closeError);
    if (!existed)
        SyncFolder(FolderOf(file));
    return std::nullopt;
}

std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name) {
    const auto exact = folder / name;
    std::error_code error;
    if (std::filesystem::exists(exact, error))
        return exact;

    // Several spellings can exist side by side on a case-sensitive file system; take the
    // smallest so that the choice does not depend on the directory's order.
    std::optional<std::string> best;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (EqualNoCase(candidate, name) && (!best || candidate < *best))
            best = candidate;
    }
    return best ? folder / *best : exact;
}

} // namespace vm
