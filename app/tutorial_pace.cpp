/*
 * Reads the tutorial pace factor from the environment, accepting only a whole-text number between
 * the fastest and slowest limits and falling back to 1 otherwise.
 */
#include "app/tutorial_pace.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vm {

namespace {
constexpr double SlowestPace = 20.0;
constexpr double FastestPace = 0.05;
} // namespace

double TutorialPaceOf(std::string_view text) {
    double factor = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
    // "0.5" gives 0.5, while "2x", "abc", "0.01" and "inf" each give 1.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(factor) ||
        factor < FastestPace || factor > SlowestPace)
        return 1.0;
    return factor;
}

double TutorialPace() {
    const char* text = std::getenv("VELLUMARK_TUTORIAL_PACE");
    return text == nullptr ? 1.0 : TutorialPaceOf(text);
}

} // namespace vm
