/*
 * Converts between the stored settings and the plain values the options dialog shows, and keeps
 * typed numbers inside their limits. FieldsFromSettings turns settings into texts and ticks. The
 * *Text functions give the text a box keeps once it loses the focus. The Apply functions take the
 * fields back into the settings and limit every number again, so text typed after the last focus
 * change still lands in range. ChangesTheBars compares two settings records once they have been
 * applied. Every number is read through NumberOf, so text it cannot read counts as a very large
 * value of its sign.
 */
#include "dialogs/options_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/store/settings_file.h"
#include "core/text/ascii_text.h"
#include "dialogs/project_fields.h"

namespace vm {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number at the start of text; a number too large to hold counts as the largest of its
// sign, so that the limits below still apply to it.
double NumberOf(std::string_view text) {
    // Text that ValueOfText cannot read falls through. The first non-blank character then picks
    // the sign: "-…" gives -1e300 and anything else gives 1e300, so the clamps below still pull it
    // to a limit.
    if (const std::optional<double> value = ValueOfText(text))
        return *value;
    const std::string_view trimmed = TrimLeft(text, WhiteSpace);
    return !trimmed.empty() && trimmed.front() == '-' ? -1e300 : 1e300;
}

// Whether the whole text (blanks around it aside) is one number.
bool IsNumericText(std::string_view text) {
    // Accepts an optional sign, digits with an optional fraction, and an optional exponent. "
    // -12.5e3 " and ".5" pass. "." and "1e" fail, and so does "12abc".
    const std::string_view t = Trim(text, WhiteSpace);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or point has no digits, as in "+" or "-.", and is refused before the exponent is
    // looked at.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
        if (i == start)
            return false;
    }
    // Anything left after the number, such as "12abc", makes the text non-numeric.
    return i == t.size();
}

// The plain decimal form of a value: "30", "12.5".
std::string DecimalForm(double value) {
    // Whole values below 1e15 print without a fraction: 30.0 gives "30". Other values take
    // to_chars' shortest form: 12.5 gives "12.5".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<std::int64_t>(value));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Out-of-range values are pinned to an end, not wrapped: 300 gives 255 and -4 gives 0.
std::uint8_t Byte(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

// Numbers become their decimal text, so the boxes start with exactly what would be stored. Two
// ticks are the inverse of their setting: OnlyImportantMessages is ticked when ShowAllMessages is
// 0, and UseNewDownloadSystem when OldDownloadSystem is false.
OptionsFields FieldsFromSettings(const AppState& state, const UpdateSettings& update,
                                 bool startAtLogIn) {
    const Settings& s = state.Settings;
    OptionsFields f;
    f.SyncMode = s.SyncMode;
    f.BackupDrive = s.BackupDrive;
    f.StartAtLogIn = startAtLogIn;
    f.UpdateMode = update.UpdateMode;
    f.UpdateDays = std::to_string(update.UpdateDays);
    f.UpdateURL = update.UpdateURL;
    f.IncludePreRelease = update.IncludePreRelease != 0;
    f.UseNewDownloadSystem = !state.Proxy.OldDownloadSystem;
    f.UseProxy = state.Proxy.UseProxy;
    f.ProxyHost = state.Proxy.ProxyHost;
    f.ProxyPort = std::to_string(state.Proxy.ProxyPort);

    f.FlashProjects = s.FlashProjects != 0;
    f.DueDays = std::to_string(s.FlashDueDays);
    f.FlashBaseSeconds = std::to_string(s.FlashBaseSeconds);
    f.FlashPerDaySeconds = std::to_string(s.FlashPerDaySeconds);
    f.SlideProjects = s.SlideProjects != 0;
    f.SlideWaitSeconds = std::to_string(s.SlideWaitSeconds);
    f.TimeFormat = s.TimeFormat;
    f.WeeksThreshold = std::to_string(s.WeeksThreshold);
    f.InfoWindowOn = s.InfoWindowOn != 0;
    f.OnlyImportantMessages = s.ShowAllMessages == 0;
    f.InfoOnTop = s.InfoOnTop != 0;
    f.AnimateInfo = s.AnimateInfo != 0;
    f.ShowViewBar = s.ShowViewBar != 0;
    f.DefaultView = s.DefaultView;
    return f;
}

// The fraction is cut before the clamp. With 0..60, "75.9" gives 75 and then 60, and "-3" gives 0.
std::int32_t WholeNumberWithin(std::string_view text, std::int32_t low, std::int32_t high) {
    const double whole = std::trunc(NumberOf(text));
    return static_cast<std::int32_t>(
        std::clamp(whole, static_cast<double>(low), static_cast<double>(high)));
}

std::string DueDaysText(std::string_view text) {
    return std::to_string(WholeNumberWithin(text, 0, 60));
}

// A numeric text inside 1..60 is returned exactly as typed, blanks included. "abc" gives "6",
// "0.5" gives "1" and "90" gives "60".
std::string SlideWaitText(std::string_view text) {
    if (!IsNumericText(text))
        return "6";
    const double value = NumberOf(text);
    if (value > 60)
        return "60";
    if (value < 1)
        return "1";
    return std::string(text);
}

std::string UpdateDaysText(std::string_view text) {
    const double value = NumberOf(text);
    if (value > 365)
        return "365";
    if (value < 0)
        return "0";
    // Only text that equals DecimalForm of its own value survives. Any other spelling of an
    // in-range number gives "0", while "30" and "12.5" are kept.
    if (text != DecimalForm(value))
        return "0";
    return std::string(text);
}

std::string UpdateURLText(std::string_view text) {
    // https:// is what the default address uses; a prefix in front of it would break it.
    for (const std::string_view scheme : {"http://", "https://", "file:///", "ftp://"})
        if (StartsWithNoCase(text, scheme))
            return std::string(text);
    return "http://" + std::string(text);
}

std::uint8_t WeeksThresholdOf(std::string_view text) {
    // The clamp comes before the rounding, so "3" gives 6 and "300" gives 255.
    const double value = std::clamp(NumberOf(text), 6.0, 255.0);
    return static_cast<std::uint8_t>(RoundToWhole(value));
}

// The fraction is cut first: "8080.7" gives 8080. "0", "70000" and text that cannot be read all
// give 80.
std::int32_t ProxyPortOf(std::string_view text) {
    const double whole = std::trunc(NumberOf(text));
    if (whole < 1 || whole > 65535)
        return 80;
    return static_cast<std::int32_t>(whole);
}

bool ApplyUpdateFields(const OptionsFields& fields, const std::string& oldURL,
                       UpdateSettings& settings) {
    // Starts from MustSaveUpdate, so a click that already changed a setting forces a write even
    // when the fields now match the settings.
    bool changed = fields.MustSaveUpdate;
    if (NumberOf(fields.UpdateDays) != settings.UpdateDays) {
        changed = true;
        // The stored days go through UpdateDaysText first, so a text it turns into "0" stores 0,
        // even though it differs from the old value.
        settings.UpdateDays =
            static_cast<std::int32_t>(RoundToWhole(NumberOf(UpdateDaysText(fields.UpdateDays))));
    }
    if (fields.UpdateMode != settings.UpdateMode) {
        changed = true;
        settings.UpdateMode = fields.UpdateMode;
    }
    // Leaving the box already stored the address in memory; the file still holds the old one.
    const std::string url = UpdateURLText(fields.UpdateURL);
    // Both addresses are compared because the address may already sit in settings.UpdateURL while
    // the file still holds oldURL.
    if (url != oldURL || url != settings.UpdateURL) {
        changed = true;
        settings.UpdateURL = url;
    }
    const std::int32_t preRelease = fields.IncludePreRelease ? 1 : 0;
    if (preRelease != settings.IncludePreRelease) {
        changed = true;
        settings.IncludePreRelease = preRelease;
    }
    return changed;
}

// Each number is limited again here, not only when its box lost the focus, so the stored value
// stays in range whatever the box holds.
void ApplySettingsFields(const OptionsFields& fields, AppState& state) {
    Settings& s = state.Settings;
    s.SyncMode = fields.SyncMode;
    // The drive letter is stored in capitals, whatever case the field holds.
    s.BackupDrive = AsciiUpper(fields.BackupDrive);

    s.AnimateInfo = fields.AnimateInfo ? 1 : 0;
    s.ShowAllMessages = fields.OnlyImportantMessages ? 0 : 1;
    // A stored 2 (messages only join an open window) has no box of its own; it stays while
    // the box stays ticked.
    if (!fields.InfoOnTop)
        s.InfoOnTop = 0;
    else if (s.InfoOnTop == 0)
        s.InfoOnTop = 1;
    s.InfoWindowOn = fields.InfoWindowOn ? 1 : 0;

    s.FlashProjects = fields.FlashProjects ? 1 : 0;
    s.FlashDueDays = Byte(WholeNumberWithin(fields.DueDays, 0, 60));
    s.FlashBaseSeconds = Byte(WholeNumberWithin(fields.FlashBaseSeconds, 0, 255));
    s.FlashPerDaySeconds = Byte(WholeNumberWithin(fields.FlashPerDaySeconds, 0, 255));

    s.TimeFormat = fields.TimeFormat;
    s.WeeksThreshold = WeeksThresholdOf(fields.WeeksThreshold);

    s.ShowViewBar = fields.ShowViewBar ? 1 : 0;
    s.DefaultView = fields.DefaultView;
    s.SlideProjects = fields.SlideProjects ? 1 : 0;
    // The slide wait is rounded from the 1..60 range that SlideWaitText gives, and is handed to
    // SetSlideWait instead of being written into Settings.
    SetSlideWait(state, static_cast<int>(RoundToWhole(std::clamp(
                            NumberOf(SlideWaitText(fields.SlideWaitSeconds)), 1.0, 60.0))));
}

// Only these six values decide. Colour changes are not compared here; the view page marks them
// itself.
bool ChangesTheBars(const Settings& before, const Settings& after) {
    return before.TimeFormat != after.TimeFormat || before.WeeksThreshold != after.WeeksThreshold ||
           before.FlashProjects != after.FlashProjects ||
           before.FlashDueDays != after.FlashDueDays ||
           before.FlashBaseSeconds != after.FlashBaseSeconds ||
           before.FlashPerDaySeconds != after.FlashPerDaySeconds;
}

// Takes all four proxy values at once. The port goes through ProxyPortOf, so a port that cannot be
// used is stored as 80.
void ApplyProxyFields(const OptionsFields& fields, ProxySettings& proxy) {
    proxy.ProxyHost = fields.ProxyHost;
    proxy.UseProxy = fields.UseProxy;
    proxy.ProxyPort = ProxyPortOf(fields.ProxyPort);
    proxy.OldDownloadSystem = !fields.UseNewDownloadSystem;
}

} // namespace vm
