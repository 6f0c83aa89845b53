#pragma once

#include <cstdint>

namespace vm {

// Where the options' own pages put their rows, in twips: the left margin and one row's
// height, the same on every page so that the pages read alike.
inline constexpr std::int32_t PageLeft = 120;
inline constexpr std::int32_t PageRowHeight = 300;

} // namespace vm
