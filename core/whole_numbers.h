#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vm {

// To the nearest whole number, halves to the even one (the current rounding mode, which the
// program never changes). A value past the range is clamped and NaN gives 0: converting such
// a double to an integer would be undefined.
inline std::int64_t RoundToWhole(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.0e18;
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(value, -limit, limit)));
}

inline std::int32_t RoundToInt32(double value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(RoundToWhole(value), std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

} // namespace vm
