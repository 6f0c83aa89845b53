#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vm {

class DriveTable;
class PromptService;

// The association of subject transfer files (*.vmst) and vellink: links with the program,
// as the freedesktop.org standards have it: a MIME type, a desktop entry that opens both
// and the user's default applications.

// The files the association writes, under $XDG_DATA_HOME and $XDG_CONFIG_HOME.
struct AssociationFiles {
    std::filesystem::path MimePackage;  // mime/packages/vellumark.xml
    std::filesystem::path DesktopEntry; // applications/vellumark.desktop
    std::filesystem::path MimeappsList; // mimeapps.list
};
AssociationFiles AssociationFilesNow();

inline constexpr const char* TransferMimeType = "application/x-vellumark-transfer";
inline constexpr const char* LinkMimeType = "x-scheme-handler/vellink";
// Calendar files are opened too, but only when the student picks Vellumark for them: their
// default stays the calendar program's.
inline constexpr const char* CalendarMimeType = "text/calendar";
inline constexpr const char* AssociationDesktopId = "vellumark.desktop";

// The Exec value of the entry (before its string escaping): the quoted program (ExecProgram),
// " dir:" and the data drive's letter, " %u".
std::string AssociationCommandLine(const std::filesystem::path& program,
                                   const std::string& dataDrive);
// The desktop entry's text; defaultsRecord is the encoded record of the defaults it set.
std::string AssociationEntryText(const std::filesystem::path& program, const std::string& dataDrive,
                                 const std::string& defaultsRecord);

// Writes the MIME type, the desktop entry and the defaults, then lets the desktop's tools
// (update-mime-database, update-desktop-database) refresh their caches when they are
// installed. Associating again replaces the program's own entry and keeps the defaults the
// user had before the first time. The text to show when a file could not be written, or
// when the program's path cannot stand in a desktop entry (then nothing is written).
std::optional<std::string> AssociateFiles(const std::filesystem::path& program,
                                          const std::string& dataDrive);
// Removes the MIME type and the desktop entry and puts the user's earlier defaults back;
// nothing else of the user's is touched.
std::optional<std::string> DisassociateFiles();
// The association is present: the desktop entry exists and holds a command line.
bool FilesAssociated();

// The program file lies on a fixed drive of the drive table (not removable, not network).
bool ProgramOnFixedDrive(const DriveTable& drives, const std::filesystem::path& program);

// The first run's offer: when the program lies on a fixed drive, asks whether to associate
// and does so on Yes; a failure is shown in a message box.
void OfferAssociation(PromptService& prompts, const DriveTable& drives,
                      const std::filesystem::path& program, const std::string& dataDrive);

} // namespace vm
