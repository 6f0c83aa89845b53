/*
 * Turns update files into and back from their shipped form with two byte transforms: a scramble
 * that adds or removes a key byte chosen by file position, and run-length packing around
 * RunMarker. TransformFile streams each whole-file operation in 64 KiB chunks through a lambda
 * whose state (the next position, a Packer or an Unpacker) lives across chunks, so chunk borders
 * never change the output. PackBytes, UnpackBytes and ScrambleBytes use the same state classes and
 * the same key on a single string.
 */
#include "core/update/update_package.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace vm {

namespace {

constexpr std::size_t ChunkSize = 1 << 16;

// Streams source through a transform into target, chunk by chunk, so that large files
// never sit in memory whole. transform(chunk, out) appends its output to out and returns
// false for damaged input; finish(out) runs after the last chunk.
template <typename Transform, typename Finish>
bool TransformFile(const std::filesystem::path& source, const std::filesystem::path& target,
                   Transform transform, Finish finish) {
    // Removing first means that a source which cannot be opened leaves no older output under the
    // target's name.
    std::error_code error;
    std::filesystem::remove(target, error);
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    bool ok = true;
    {
        // The stream has its own block so that it is closed before the target is removed on
        // failure.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        std::vector<char> buffer(ChunkSize);
        std::string produced;
        while (ok && in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto count = static_cast<std::size_t>(in.gcount());
            if (count == 0)
                break;
            produced.clear();
            // If transform returns false, the short-circuit skips the write, so Unpack's
            // over-limit chunk never reaches the file.
            ok = transform(std::string_view(buffer.data(), count), produced) &&
                 out.write(produced.data(), static_cast<std::streamsize>(produced.size()));
        }
        // A plain end of file sets eof and fail but not bad, so only a real read error fails here.
        if (ok && in.bad())
            ok = false;
        if (ok) {
            produced.clear();
            ok = finish(produced) &&
                 out.write(produced.data(), static_cast<std::streamsize>(produced.size()));
        }
        out.close();
        // Errors while flushing on close show only in the stream state.
        ok = ok && !out.fail();
    }
    if (!ok)
        std::filesystem::remove(target, error);
    return ok;
}

// Unpacking state that carries a run across chunk borders.
class Unpacker {
public:
    // Example: ']', 3, 'x' gives "xxx" and ']', 0, 'x' gives one 'x'. The state survives between
    // calls, so a run split over two chunks still unpacks.
    void Feed(std::string_view packed, std::string& out) {
        for (const char c : packed) {
            switch (m_state) {
            case State::Literal:
                if (static_cast<unsigned char>(c) == RunMarker)
                    m_state = State::Count;
                else
                    out += c;
                break;
            case State::Count:
                m_count = static_cast<unsigned char>(c);
                m_state = State::Value;
                break;
            case State::Value:
                out.append(m_count == 0 ? 1 : m_count, c);
                m_state = State::Literal;
                break;
            }
        }
    }
    bool Complete() const { return m_state == State::Literal; }

private:
    enum class State { Literal, Count, Value };
    State m_state = State::Literal;
    std::size_t m_count = 0;
};

// Packing state that carries a run across chunk borders.
class Packer {
public:
    void Feed(std::string_view bytes, std::string& out) {
        for (const char c : bytes) {
            // The cap keeps the length within one count byte: 300 equal bytes pack as a 255 run
            // followed by a 45 run.
            if (m_length > 0 && c == m_value && m_length < 255) {
                ++m_length;
                continue;
            }
            Flush(out);
            m_value = c;
            m_length = 1;
        }
    }
    void Flush(std::string& out) {
        if (m_length == 0)
            return;
        // A run pays from four bytes on; a marker byte always needs the run form.
        if (m_length >= 4 || static_cast<unsigned char>(m_value) == RunMarker) {
            // Example: "aaaab" packs to ']', 4, 'a', 'b'. "aaa" stays literal because its run form
            // is no shorter. A lone ']' becomes ']', 1, ']'.
            out += static_cast<char>(RunMarker);
            out += static_cast<char>(m_length);
            out += m_value;
        } else {
            out.append(m_length, m_value);
        }
        m_length = 0;
    }

private:
    char m_value = 0;
    std::size_t m_length = 0;
};

} // namespace

std::uint8_t ScrambleKey(std::uint64_t position) {
    // Example: position 1 gives m = 1 and (37 + 101 + 59) % 256 = 197; position 101 gives 197
    // again.
    const std::uint32_t m = static_cast<std::uint32_t>(position % 100);
    return static_cast<std::uint8_t>((37 * m * m + 101 * m + 59) % 256);
}

void ScrambleBytes(std::string& bytes, std::uint64_t firstPosition, KeyWay way) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned key = ScrambleKey(firstPosition + i);
        const unsigned byte = static_cast<unsigned char>(bytes[i]);
        // Remove adds 256 before subtracting so the unsigned value never wraps. Byte 100 with key
        // 197 scrambles to 41, and 41 + 256 - 197 = 100.
        bytes[i] = static_cast<char>((way == KeyWay::Add ? byte + key : byte + 256 - key) % 256);
    }
}

void ScrambleBytes(std::string& bytes, std::uint64_t firstPosition) {
    ScrambleBytes(bytes, firstPosition, KeyWay::Add);
}

void DescrambleBytes(std::string& bytes, std::uint64_t firstPosition) {
    ScrambleBytes(bytes, firstPosition, KeyWay::Remove);
}

std::string PackBytes(std::string_view bytes) {
    std::string out;
    Packer packer;
    packer.Feed(bytes, out);
    packer.Flush(out);
    return out;
}

std::optional<std::string> UnpackBytes(std::string_view packed) {
    std::string out;
    Unpacker unpacker;
    unpacker.Feed(packed, out);
    if (!unpacker.Complete())
        return std::nullopt;
    return out;
}

bool ScrambleFile(const std::filesystem::path& source, const std::filesystem::path& target,
                  KeyWay way) {
    // Positions are 1-based and advance by each chunk's size, so every byte gets the key it would
    // have in one ScrambleBytes call over the whole file.
    std::uint64_t position = 1;
    return TransformFile(
        source, target,
        [&](std::string_view chunk, std::string& out) {
            out.assign(chunk);
            ScrambleBytes(out, position, way);
            position += chunk.size();
            return true;
        },
        [](std::string&) { return true; });
}

bool Scramble(const std::filesystem::path& source, const std::filesystem::path& target) {
    return ScrambleFile(source, target, KeyWay::Add);
}

bool Descramble(const std::filesystem::path& source, const std::filesystem::path& target) {
    return ScrambleFile(source, target, KeyWay::Remove);
}

bool Pack(const std::filesystem::path& source, const std::filesystem::path& target) {
    Packer packer;
    return TransformFile(
        source, target,
        [&](std::string_view chunk, std::string& out) {
            packer.Feed(chunk, out);
            return true;
        },
        [&](std::string& out) {
            packer.Flush(out);
            return true;
        });
}

bool Unpack(const std::filesystem::path& source, const std::filesystem::path& target,
            std::uint64_t maxSize) {
    Unpacker unpacker;
    // Counts output across all chunks, so the limit holds for the whole file rather than for one
    // chunk.
    std::uint64_t written = 0;
    return TransformFile(
        source, target,
        [&](std::string_view chunk, std::string& out) {
            unpacker.Feed(chunk, out);
            written += out.size();
            return written <= maxSize;
        },
        [&](std::string&) { return unpacker.Complete(); });
}

std::string OwnFileName(const std::filesystem::path& programFile) {
    return programFile.filename().string();
}

} // namespace vm
