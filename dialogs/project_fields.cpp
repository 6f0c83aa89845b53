/*
 * Turns the project dialog's box texts into stored values and back, and decides each validation
 * tick how the boxes look. ValueOfText is the lenient number reader under the weighting functions:
 * WeightingRefusalText and WeightingTextValid judge a box's text, and WeightingFromBox converts
 * it. Validate, FlashColour and NextFlashPhase make a bad box flash: Validate sets the step,
 * NextFlashPhase advances the phase, and FlashColour colours it. TakeNextProjectID hands out an ID
 * for a newly added project.
 */
#include "dialogs/project_fields.h"

#include "core/store/data_files.h"
#include "core/text/ascii_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace vm {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A weighting is a share of the final mark; below 0 lie only the codes for "?" and none,
// and the old files' lower limit.
constexpr double HighestWeighting = 100.0;
constexpr double LowestWeighting = -32768.0;

} // namespace

// Reads as much of a number as is there and ignores the rest. For example, "  -1.5e3kg" gives
// integral "1", fraction "5" and exponent "3", so it reads "1.5e3" = 1500 and returns -1500.
std::optional<double> ValueOfText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string integral;
    while (i < text.size() && IsDigit(text[i]))
        integral += text[i++];
    std::string fraction;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            fraction += text[i++];
    }
    // Text with no digits at all, such as "abc" or "-", reads as 0.
    if (integral.empty() && fraction.empty())
        return 0.0;

    // A missing integral part is supplied, so ".5" is read as "0.5".
    std::string number = integral.empty() ? std::string("0") : integral;
    if (!fraction.empty())
        number += '.' + fraction;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string sign;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            sign = text[j++];
        }
        std::string exponent;
        while (j < text.size() && IsDigit(text[j]))
            exponent += text[j++];
        // An "e" with no digits after it is left unread, as if the number ended before it.
        if (!exponent.empty())
            number += 'e' + sign + exponent;
        else
            negativeExponent = false;
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    static_cast<void>(end);
    // A result too large to hold gives nothing. A result too small with a negative exponent, such
    // as "1e-400", becomes 0.
    if (error == std::errc::result_out_of_range) {
        if (!negativeExponent)
            return std::nullopt; // overflow
        value = 0.0;
    } else if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string WeightingBoxText(std::int32_t weighting) {
    if (weighting == WeightingUnknown)
        return "?";
    if (weighting == WeightingBlank)
        return " ";
    return std::to_string(weighting);
}

std::string WeightingRefusalText(std::string_view boxText) {
    const auto value = ValueOfText(boxText);
    // With ValueOfText's leniency, a text holding no number reads as 0 and passes; only overflow,
    // above 100 or below -32768 is refused.
    if (value && *value > HighestWeighting)
        return "A weighting cannot be over 100%";
    if (!value || *value < LowestWeighting)
        return "Not a weighting: \u201C" + std::string(Trim(boxText, WhiteSpace)) + "\u201D";
    return {};
}

bool WeightingTextValid(std::string_view boxText) {
    return WeightingRefusalText(boxText).empty();
}

// Only exactly "?", one blank or the empty text map to the codes; two blanks read as the number 0.
// The text is cut at the first "%", so "50%" reads as 50.
std::optional<std::int32_t> WeightingFromBox(std::string_view boxText) {
    std::string w(boxText);
    if (w == "?")
        w = "-1";
    else if (w == " " || w.empty())
        w = "-2";
    else if (const auto percent = w.find('%'); percent != std::string::npos)
        w.resize(percent);
    const auto value = ValueOfText(w);
    if (!value || *value > HighestWeighting || *value < LowestWeighting)
        return std::nullopt;
    return static_cast<std::int32_t>(RoundToWhole(*value));
}

RgbValue FlashColour(RgbValue window, std::int32_t flashPhase) {
    // t runs from 0 at phase 0 to 1 at phase ±14, and each component is clamped to 0..255. At t =
    // 1, green and blue reach 140.
    const double t = std::abs(static_cast<double>(flashPhase)) / 14.0;
    auto component = [](double value) {
        return static_cast<int>(std::clamp<std::int64_t>(RoundToWhole(value), 0, 255));
    };
    return {component(window.Red + (window.Red + 200) * t),
            component(window.Green + (140 - window.Green) * t),
            component(window.Blue + (140 - window.Blue) * t)};
}

std::int32_t NextFlashPhase(std::int32_t flashPhase, std::int32_t step) {
    // With step 0 the phase becomes 0. With step 1 it counts down by one, and reaching -14 jumps
    // to 14, so the phase runs 14, 13, …, -13, 14 again.
    const std::int32_t next = (flashPhase - step) * step;
    return next == -14 ? 14 : next;
}

ValidationOutcome Validate(const ValidationInput& input) {
    ValidationOutcome out;
    // Marks the dialog invalid and chooses the look of one bad box. With no focus at all, the
    // focus is sent to the name box and the box is left unchanged. A non-empty box whose text
    // differs from the focused control's value flashes. An empty box, or the one being typed in,
    // looks normal.
    auto badBox = [&](const std::string& text) {
        out.Valid = false;
        if (!input.HasFocus) {
            out.FocusToName = true;
            return BoxLook::Unchanged;
        }
        // A box being typed in holds the focus value and is left alone.
        if (!text.empty() && (!input.FocusValue || *input.FocusValue != text)) {
            out.FlashStep = 1;
            return BoxLook::Flash;
        }
        return BoxLook::Normal;
    };
    out.Due = input.DueIsDate ? BoxLook::Normal : badBox(input.DueText);
    // A valid weight box keeps Unchanged, so this tick does not restyle it.
    if (!input.WeightValid)
        out.Weight = badBox(input.WeightText);
    return out;
}

bool HiddenGameCondition(const ProjectRecord& stored, std::int32_t today, bool dialogShown) {
    return !dialogShown && AsciiLower(stored.Title) == "tide" &&
           AsciiLower(stored.Subject) == "garden owl" &&
           static_cast<std::int64_t>(today) == static_cast<std::int64_t>(stored.DueDate) + 1;
}

// Gathers the IDs of every project except the one at newIndex, so the new project's own current ID
// is not counted as taken. When newIndex is past the end, all IDs count and no project is given
// the new one.
std::int32_t TakeNextProjectID(AppState& state, std::size_t newIndex) {
    std::unordered_set<std::int32_t> taken;
    for (std::size_t i = 0; i < state.ProjectList.size(); ++i) {
        if (i != newIndex)
            taken.insert(state.ProjectList[i].ID);
    }
    const std::int32_t id = TakeFreeProjectID(state, taken);
    if (newIndex < state.ProjectList.size())
        state.ProjectList[newIndex].ID = id;
    return id;
}

} // namespace vm
