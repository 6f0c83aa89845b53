#pragma once

#include <string_view>

namespace vm {

// The factor on every wait of the tutorials, from VELLUMARK_TUTORIAL_PACE: 1 (the normal
// pace) when it is unset or not a number from 0.05 to 20. The X tests play whole
// tutorials faster with it, and a teacher can slow one down to present it.
double TutorialPace();

// The factor a text gives, or 1 when it is none of the above.
double TutorialPaceOf(std::string_view text);

} // namespace vm
