/*
 * Reads and writes the Local and Portable Settings files as fixed byte positions, and converts an
 * old single Settings file into them. Portable bytes 1 to 23 map onto Settings fields through
 * PortableFields, with four typed choices decoded and encoded by TakeByte and StoredByte. Bytes 24
 * and 25 hold the list position as fractions of 255 of the free screen ranges, and byte 26 holds
 * its docked flag. Loading pads a short file with defaults and, for LoadSettings only, writes it
 * back longer. Saving reads the existing file first, so bytes past those it sets keep their
 * values.
 */
#include "core/store/settings_file.h"

#include "core/store/data_folder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/files/posix_file.h"
#include "core/files/text_file.h"

namespace vm {

namespace {

// Bytes 1 to 23 of Portable Settings, in file order; the typed fields (no pointer here) go
// through StoredByte and TakeByte. Byte 23 goes through SetSlideWait.
using ByteField = std::uint8_t Settings::*;
// The PortableFields entries at these four positions are null; StoredByte and TakeByte catch
// exactly these positions before any member pointer is used.
constexpr std::size_t TimeFormatByte = 17;
constexpr std::size_t DefaultViewByte = 19;
constexpr std::size_t LastViewByte = 20;
constexpr std::size_t MonthsPerPageByte = 21;
// The index is the position minus one; each non-null entry is one byte copied as it stands in both
// directions.
constexpr std::array<ByteField, 23> PortableFields = {&Settings::AlertRed,
                                                      &Settings::AlertGreen,
                                                      &Settings::AlertBlue,
                                                      &Settings::CompleteRed,
                                                      &Settings::CompleteGreen,
                                                      &Settings::CompleteBlue,
                                                      &Settings::InfoWindowOn,
                                                      &Settings::FlashProjects,
                                                      &Settings::FlashDueDays,
                                                      &Settings::ShowAllMessages,
                                                      &Settings::InfoOnTop,
                                                      &Settings::AnimateInfo,
                                                      &Settings::FlashPerDaySeconds,
                                                      &Settings::FlashBaseSeconds,
                                                      &Settings::ShowViewBar,
                                                      &Settings::ViewBarTop,
                                                      nullptr,
                                                      &Settings::WeeksThreshold,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      &Settings::SlideProjects,
                                                      &Settings::SlideWaitSeconds};

// The stored bytes of the typed settings. A damaged byte reads as the choice the options
// dialog shows for it.
std::uint8_t SyncModeByte(SyncMode mode) {
    return static_cast<std::uint8_t>(mode);
}
// Any byte of 2 or more, such as 7, reads as Every90Seconds.
SyncMode SyncModeOf(std::uint8_t stored) {
    switch (stored) {
    case 0:
        return SyncMode::Never;
    case 1:
        return SyncMode::StartAndExit;
    default:
        return SyncMode::Every90Seconds;
    }
}

// A damaged byte shows plain days, as the bars always did.
TimeFormat TimeFormatOf(std::uint8_t stored) {
    if (stored == 1)
        return TimeFormat::WeeksAndDays;
    return stored == 2 ? TimeFormat::WeeksFromThreshold : TimeFormat::Days;
}

std::uint8_t StartViewByte(std::optional<ViewMode> view) {
    // No default view is stored as 2, which StoredView turns back into nothing.
    return view ? static_cast<std::uint8_t>(*view) : std::uint8_t{2};
}
std::optional<ViewMode> StoredView(std::uint8_t stored) {
    if (stored == 0 || stored == 1)
        return static_cast<ViewMode>(stored);
    return std::nullopt;
}

MonthsPerPageChoice MonthsPerPageOf(std::uint8_t stored) {
    return stored <= 2 ? static_cast<MonthsPerPageChoice>(stored) : MonthsPerPageChoice::One;
}

// Position must lie from 1 to 23; the typed positions are switched on first because their table
// entries are null.
std::uint8_t StoredByte(const Settings& settings, std::size_t position) {
    switch (position) {
    case TimeFormatByte:
        return static_cast<std::uint8_t>(settings.TimeFormat);
    case DefaultViewByte:
        return StartViewByte(settings.DefaultView);
    case LastViewByte:
        return static_cast<std::uint8_t>(settings.LastView);
    case MonthsPerPageByte:
        return static_cast<std::uint8_t>(settings.MonthsPerPage);
    default:
        return settings.*PortableFields[position - 1];
    }
}

// The counterpart of StoredByte over the same positions; every byte from 0 to 255 is accepted, and
// each typed byte falls back to a fixed choice when it is unknown.
void TakeByte(Settings& settings, std::size_t position, std::uint8_t value) {
    switch (position) {
    case TimeFormatByte:
        settings.TimeFormat = TimeFormatOf(value);
        break;
    case DefaultViewByte:
        // Any other byte starts in the last view, as the options dialog shows it.
        settings.DefaultView = StoredView(value);
        break;
    case LastViewByte:
        // The last view is never nothing: any byte other than 0 or 1 gives Normal.
        settings.LastView = StoredView(value).value_or(ViewMode::Normal);
        break;
    case MonthsPerPageByte:
        settings.MonthsPerPage = MonthsPerPageOf(value);
        break;
    default:
        settings.*PortableFields[position - 1] = value;
    }
}

constexpr std::size_t ListLeftByte = 24;
constexpr std::size_t ListTopByte = 25;
constexpr std::size_t ListDockedByte = 26;

// Positions are 1-based; every caller here first makes sure the string holds at least that many
// bytes.
std::uint8_t ByteAt(const std::string& bytes, std::size_t position) {
    return static_cast<std::uint8_t>(bytes[position - 1]);
}

// Pads with zero bytes up to the position, so writing byte 3 into an empty string gives two zeros
// and then the value.
void PutByte(std::string& bytes, std::size_t position, std::uint8_t value) {
    if (bytes.size() < position)
        bytes.resize(position, '\0');
    bytes[position - 1] = static_cast<char>(value);
}

// Empty Bytes with no Error means the file is missing, so callers treat it as all defaults.
struct FileBytes {
    std::string Bytes;
    std::optional<FileError> Error; // set when the file exists but cannot be read
};

// A missing file reads as no bytes, so that a save creates it.
FileBytes ReadSettingsBytes(const std::filesystem::path& file) {
    // If the existence check itself fails, exists returns false and the file reads as missing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {};
    // Cleared so that a failed read reports the errno it sets rather than an earlier one; EIO is
    // used when the read leaves errno at zero.
    errno = 0;
    std::optional<std::string> bytes = vm::ReadFileBytes(file);
    if (!bytes)
        return {{}, FileErrorFromErrno(errno != 0 ? errno : EIO)};
    return {std::move(*bytes), std::nullopt};
}

std::filesystem::path SettingsPath(const StoreState& state, std::string_view name) {
    return FindFileNoCase(state.DataFolder, name);
}

// numerator / denominator rounded to the nearest whole number, halves to even.
std::int64_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    // A negative denominator is moved onto the numerator so that the floor correction below works
    // with a positive divisor.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    // Integer division truncates towards zero; this turns it into floor division with a remainder
    // from 0 to denominator minus 1, so -7/2 becomes -4 remainder 1.
    if (remainder < 0) {
        --quotient;
        remainder += denominator;
    }
    const std::int64_t twice = 2 * remainder;
    // More than half rounds up; exactly half goes to the even quotient: 7/2 gives 4, 5/2 gives 2,
    // -7/2 stays -4.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// The free ranges over which the list position is stored as a fraction of 255. Loading and
// saving use the same ranges, so that a list left in place stays there over restarts.
std::int32_t ListLeftRange(const ScreenMeasures& screen) {
    return screen.FullScreenWorkWidth - BarWidth;
}
std::int32_t ListTopRange(const ScreenMeasures& screen) {
    return screen.MaximisedHeight - MenuBarHeight;
}

const FileError OverflowError{6, "Overflow"};
const FileError DivisionByZeroError{11, "Division by zero"};

// The stored fraction of a list coordinate, or an error when it does not fit in a byte.
std::optional<std::uint8_t> PositionByte(std::int32_t value, std::int32_t range,
                                         std::optional<FileError>& error) {
    // A range of 0 would divide by zero in RoundedQuotient, so it is reported as an error instead.
    if (range == 0) {
        error = DivisionByZeroError;
        return std::nullopt;
    }
    // A left of 1000 twips over a range of 2000 gives 255000/2000 = 127.5, rounded to 128; a
    // negative value or one past the range falls outside 0 to 255.
    const std::int64_t fraction = RoundedQuotient(static_cast<std::int64_t>(value) * 255, range);
    if (fraction < 0 || fraction > 255) {
        error = OverflowError;
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(fraction);
}

// The docked list sits at the top, with its left edge PanelWidth twips short of the full work
// width.
void DockList(StoreState& state) {
    state.Settings.ListDocked = true;
    state.Settings.ListLeft = state.Screen.FullScreenWorkWidth - PanelWidth;
    state.Settings.ListTop = 0;
}

// Byte 1 is the sync mode and byte 2 the backup drive letter; a missing or short file gives
// defaults for absent bytes, while a read error leaves the current values untouched.
void LoadLocalSettings(StoreState& state) {
    const FileBytes file = ReadSettingsBytes(SettingsPath(state, LocalSettingsFileName));
    if (file.Error)
        return;
    const Settings defaults;
    const std::string& bytes = file.Bytes;
    state.Settings.SyncMode = bytes.size() >= 1 ? SyncModeOf(ByteAt(bytes, 1)) : defaults.SyncMode;
    state.Settings.BackupDrive = bytes.size() >= 2 ? bytes[1] : defaults.BackupDrive;
}

// Reverses PositionByte: a fraction f becomes range * f / 255, rounded, so 128 over a range of
// 2000 gives 1004. A nonzero docked byte ignores the fractions.
void ApplyListPosition(StoreState& state, std::uint8_t left, std::uint8_t top,
                       std::uint8_t docked) {
    Settings& settings = state.Settings;
    if (docked != 0) {
        DockList(state);
        return;
    }
    settings.ListDocked = false;
    settings.ListLeft = static_cast<std::int32_t>(
        RoundedQuotient(static_cast<std::int64_t>(ListLeftRange(state.Screen)) * left, 255));
    settings.ListTop = static_cast<std::int32_t>(
        RoundedQuotient(static_cast<std::int64_t>(ListTopRange(state.Screen)) * top, 255));
    // A list whose right edge would come closer than 450 twips to the work area's right edge
    // counts as docked again.
    settings.ListDocked = settings.ListLeft + PanelWidth > state.Screen.FullScreenWorkWidth - 450;
}

} // namespace

void SetSlideWait(StoreState& state, int seconds) {
    state.Settings.SlideWaitSeconds = static_cast<std::uint8_t>(std::clamp(seconds, 0, 255));
}

// Resets every Portable Settings field while keeping what lies outside that file: the Local
// Settings sync mode and backup drive, and the current view mode. The list starts docked at
// FullScreenWorkWidth minus BarWidth.
void SetPortableDefaults(StoreState& state) {
    const ViewMode viewMode = state.ViewMode;
    const SyncMode syncMode = state.Settings.SyncMode;
    const char backupDrive = state.Settings.BackupDrive;
    state.Settings = Settings{};
    state.Settings.SyncMode = syncMode;
    state.Settings.BackupDrive = backupDrive;
    state.ViewMode = viewMode;
    state.Settings.ListDocked = true;
    state.Settings.ListLeft = state.Screen.FullScreenWorkWidth - BarWidth;
    state.Settings.ListTop = 0;
}

namespace {

// completeFile decides whether a lengthened Portable Settings file is written back. An invalid
// data folder, or an unreadable Portable file, returns empty notes and keeps whatever was already
// loaded.
SettingsLoadNotes ReadSettings(StoreState& state, bool completeFile) {
    SettingsLoadNotes notes;
    if (CheckDataFolder(state.DataFolder))
        return notes;
    LoadLocalSettings(state);

    const std::filesystem::path path = SettingsPath(state, PortableSettingsFileName);
    FileBytes file = ReadSettingsBytes(path);
    if (file.Error)
        return notes;
    std::string& bytes = file.Bytes;
    bool lengthened = false;
    bool viewsRead = false;
    const Settings defaults;

    // An older, shorter file lacks the later fields: each missing byte takes its default
    // and is written at its place, which lengthens the file one byte at a time.
    for (std::size_t position = 1; position <= PortableFields.size(); ++position) {
        const ByteField field = PortableFields[position - 1];
        std::uint8_t value = 0;
        if (bytes.size() >= position) {
            value = ByteAt(bytes, position);
            // viewsRead records that byte 19 came from the file rather than from defaults; the
            // start view below is chosen only in that case.
            if (position == DefaultViewByte)
                viewsRead = true;
        } else {
            // A missing byte takes the default's stored form, so a missing byte 19 becomes 2,
            // meaning no default view.
            value = StoredByte(defaults, position);
            PutByte(bytes, position, value);
            lengthened = true;
        }
        if (field == &Settings::SlideWaitSeconds)
            SetSlideWait(state, value);
        else
            TakeByte(state.Settings, position, value);

        // Shorter files have already been padded up to this position, so the size here is 18 for
        // any file that held 18 bytes or fewer.
        if (position == 18 && bytes.size() == 18)
            notes.ShowChangesHelp = true;
        // Decided at byte 20 so that both view bytes are known: a stored byte 19 of 0 or 1 picks
        // that view, and 2 picks byte 20's view when that byte is 0 or 1.
        if (position == LastViewByte) {
            // Views that are not stored as a known byte leave the view as it is.
            if (viewsRead) {
                const std::uint8_t defaultView = ByteAt(bytes, DefaultViewByte);
                if (auto view = StoredView(defaultView))
                    state.ViewMode = *view;
                else if (defaultView == 2)
                    if (auto last = StoredView(ByteAt(bytes, LastViewByte)))
                        state.ViewMode = *last;
            }
            // By now the bytes number at least 20, so this holds for any file that held 20 bytes
            // or fewer.
            if (bytes.size() > 12 && bytes.size() <= 20)
                notes.ShowChangesHelpModal = true;
        }
    }

    if (bytes.size() >= ListDockedByte) {
        ApplyListPosition(state, ByteAt(bytes, ListLeftByte), ByteAt(bytes, ListTopByte),
                          ByteAt(bytes, ListDockedByte));
    } else {
        DockList(state);
        // 255, 0 and 1 as overlapping 16-bit little-endian values at 24, 25 and 26.
        bytes.resize(ListLeftByte - 1);
        // The loop left 23 to 25 bytes; cutting back to 23 and appending four gives a 27-byte file
        // with byte 26 set to docked.
        bytes += std::string{'\xFF', '\0', '\x01', '\0'};
        lengthened = true;
    }

    // A file that was already complete is never rewritten by loading.
    if (lengthened && completeFile)
        notes.WriteError = WriteFileAtomically(path, bytes);
    return notes;
}

} // namespace

SettingsLoadNotes LoadSettings(StoreState& state) {
    return ReadSettings(state, true);
}

void ReadSettingsWithoutWriting(StoreState& state) {
    ReadSettings(state, false);
}

// Both branches read the existing file first, so that bytes past the ones set here survive the
// write.
std::optional<FileError> SaveSettings(StoreState& state, SettingsFile which) {
    if (auto invalid = CheckDataFolder(state.DataFolder))
        return invalid;
    const Settings& settings = state.Settings;

    if (which == SettingsFile::Local) {
        const std::filesystem::path path = SettingsPath(state, LocalSettingsFileName);
        FileBytes file = ReadSettingsBytes(path);
        if (file.Error)
            return file.Error;
        PutByte(file.Bytes, 1, SyncModeByte(settings.SyncMode));
        PutByte(file.Bytes, 2, static_cast<std::uint8_t>(settings.BackupDrive));
        return WriteFileAtomically(path, file.Bytes);
    }

    if (which == SettingsFile::Portable) {
        const std::filesystem::path path = SettingsPath(state, PortableSettingsFileName);
        FileBytes file = ReadSettingsBytes(path);
        if (file.Error)
            return file.Error;
        std::string& bytes = file.Bytes;
        for (std::size_t position = 1; position <= PortableFields.size(); ++position) {
            const ByteField field = PortableFields[position - 1];
            // A held slide setting is written in place of the value in memory.
            const bool held = field == &Settings::SlideProjects && state.HeldSlideProjects;
            PutByte(bytes, position,
                    held ? *state.HeldSlideProjects : StoredByte(settings, position));
        }

        // A position that does not fit stops the writing there, as the bytes before it
        // stand already; the file keeps its later bytes.
        std::optional<FileError> positionError;
        // positionError keeps the first failure; the file is still written with the bytes that
        // fit.
        if (auto left =
                PositionByte(settings.ListLeft, ListLeftRange(state.Screen), positionError)) {
            PutByte(bytes, ListLeftByte, *left);
            if (auto top =
                    PositionByte(settings.ListTop, ListTopRange(state.Screen), positionError)) {
                PutByte(bytes, ListTopByte, *top);
                PutByte(bytes, ListDockedByte, settings.ListDocked ? 1 : 0);
            }
        }
        // A write failure is returned ahead of a position error, which is reported only after a
        // successful write.
        if (auto writeError = WriteFileAtomically(path, bytes))
            return writeError;
        return positionError;
    }

    return FileError{EINVAL, "Unknown settings file " + std::to_string(static_cast<int>(which))};
}

// Returns true whenever an old regular file was found, even if reading or saving failed; that
// failure goes to writeError when one is given.
bool ConvertOldSettings(StoreState& state, std::optional<FileError>* writeError) {
    if (CheckDataFolder(state.DataFolder))
        return false;
    const std::filesystem::path oldPath = SettingsPath(state, OldSettingsFileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(oldPath, ec))
        return false;
    const FileBytes file = ReadSettingsBytes(oldPath);
    if (file.Error) {
        if (writeError != nullptr)
            *writeError = file.Error;
        return true;
    }

    // Bytes an old file lacks keep the values in memory.
    static constexpr std::array<ByteField, 6> ColourFields = {
        &Settings::AlertRed,    &Settings::AlertGreen,    &Settings::AlertBlue,
        &Settings::CompleteRed, &Settings::CompleteGreen, &Settings::CompleteBlue};
    const std::string& bytes = file.Bytes;
    Settings& settings = state.Settings;
    // The old layout is byte 1 sync mode, byte 2 backup drive, and bytes 3 to 8 the alert and
    // complete colours.
    if (bytes.size() >= 1)
        settings.SyncMode = SyncModeOf(ByteAt(bytes, 1));
    if (bytes.size() >= 2)
        settings.BackupDrive = bytes[1];
    // Stops at the first colour byte the file lacks, so a 5-byte file sets the three alert colours
    // only.
    for (std::size_t i = 0; i < ColourFields.size() && bytes.size() >= i + 3; ++i)
        settings.*ColourFields[i] = ByteAt(bytes, i + 3);

    // These three settings and the docked list are set whatever the old file held.
    settings.InfoWindowOn = 1;
    settings.InfoOnTop = 0;
    settings.ShowAllMessages = 1;
    DockList(state);

    // Portable is saved only if Local succeeded, and the old file is removed only if both did. A
    // remove that finds no file returns false without an error code, which is not counted as a
    // failure.
    std::optional<FileError> error = SaveSettings(state, SettingsFile::Local);
    if (!error)
        error = SaveSettings(state, SettingsFile::Portable);
    // The old file goes only once its contents are safe in the new ones.
    if (!error && !std::filesystem::remove(oldPath, ec) && ec)
        error = FileErrorFromErrno(ec.value());
    if (writeError != nullptr)
        *writeError = error;
    return true;
}

} // namespace vm
