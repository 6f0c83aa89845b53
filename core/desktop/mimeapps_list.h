#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The user's default applications, $XDG_CONFIG_HOME/mimeapps.list: a key file whose group
// [Default Applications] maps MIME types to desktop entries. The program sets its own
// types there and later puts back exactly what it found, so every other line and group of
// the user's file stays byte for byte.

// What a type's line was before the program set it: the whole line (without its line end),
// or nothing when the type had no line.
struct EarlierDefault {
    std::string Type;
    std::optional<std::string> Line;
};

// Everything needed to undo SetDefaultApplications.
struct DefaultsRecord {
    std::vector<EarlierDefault> Earlier;
    bool FileCreated = false;  // there was no mimeapps.list
    bool GroupAdded = false;   // there was no [Default Applications] group
    bool LineEndAdded = false; // the file's last line had no line end
};

struct DefaultsChange {
    std::string Text;
    DefaultsRecord Record;
};

// Makes desktopId ("vellumark.desktop") the default of each type in text (the file's
// contents; empty and fileExists false when there is none).
DefaultsChange SetDefaultApplications(std::string_view text, bool fileExists,
                                      const std::vector<std::string>& types,
                                      std::string_view desktopId);

// Puts back the lines the record holds, for each type whose line still names desktopId
// as SetDefaultApplications wrote it (a default the user chose since stays), and removes the
// group and the line end the change added when nothing else came into them.
std::string RestoreDefaultApplications(std::string_view text, const DefaultsRecord& record,
                                       std::string_view desktopId);

// The record as one desktop-entry list value and back (nothing when the text is no record).
std::string EncodeDefaultsRecord(const DefaultsRecord& record);
std::optional<DefaultsRecord> DecodeDefaultsRecord(std::string_view value);

} // namespace vm
