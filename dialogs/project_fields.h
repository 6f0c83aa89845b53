#pragma once

#include "core/app_state.h"
#include "core/list/class_mark_colour.h"
#include "core/store/records.h"
#include "core/text/stored_text.h" // the stored forms the dialog writes
#include "core/whole_numbers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vm {

// The number at the start of a text: leading blanks, an optional sign, digits, a decimal
// point and an exponent; no number gives 0. Nothing when the number is too large to hold.
std::optional<double> ValueOfText(std::string_view text);

// The weighting box: -1 as "?", -2 as one blank, anything else in decimal.
std::string WeightingBoxText(std::int32_t weighting);
// Why the box's whole text is no weighting: above 100 ("A weighting cannot be over 100%"),
// below -32768 or too large to read. Empty for a valid weighting.
std::string WeightingRefusalText(std::string_view boxText);
bool WeightingTextValid(std::string_view boxText);
// The stored weighting for the box's text: "?" is -1, a blank or nothing -2, "50%" 50.
// Nothing when the text is not a valid weighting.
std::optional<std::int32_t> WeightingFromBox(std::string_view boxText);

struct RgbValue {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    bool operator==(const RgbValue&) const = default;
};

// The background of a flashing box at the given phase, from the window background.
RgbValue FlashColour(RgbValue window, std::int32_t flashPhase);
// The phase after one validation tick; step is 1 while a box flashes, else 0.
std::int32_t NextFlashPhase(std::int32_t flashPhase, std::int32_t step);

enum class BoxLook { Unchanged, Normal, Flash };

struct ValidationInput {
    bool DueIsDate = false;
    std::string DueText;
    bool WeightValid = true;
    std::string WeightText;
    bool HasFocus = false;
    // The value of the control that has the focus; nothing for a control without one.
    std::optional<std::string> FocusValue;
};

struct ValidationOutcome {
    bool Valid = true;
    BoxLook Due = BoxLook::Unchanged;
    BoxLook Weight = BoxLook::Unchanged;
    bool FocusToName = false;
    std::int32_t FlashStep = 0;
};

// One tick of the dialog's validation: a bad box flashes unless it is empty or being typed
// in, and Done is enabled only while the whole dialog is valid.
ValidationOutcome Validate(const ValidationInput& input);

// The stored project opened as the hidden game: "tide" in "garden owl", due yesterday, at
// the first opening of the dialog in this run.
bool HiddenGameCondition(const ProjectRecord& stored, std::int32_t today, bool dialogShown);

// Gives the project at newIndex the next free ID and advances NextProjectID, wrapping from
// 32767 to 0. IDs other projects carry are skipped so recurrences stay with their project.
std::int32_t TakeNextProjectID(AppState& state, std::size_t newIndex);

} // namespace vm
