#pragma once

#include <string>
#include <string_view>

namespace vm {

// A feed address as the student typed or pasted it, checked before it is kept.
struct FeedAddressCheck {
    std::string Address; // trimmed, webcal: turned into https:; empty when refused
    std::string Problem; // what to tell the student when refused
};

// Learning systems hand out their feeds as https: or webcal: (https under another name)
// addresses. The address carries the student's private token, so a plain http: address,
// which would send it readable over the network, is refused like anything that is not a
// web address with a host.
FeedAddressCheck CheckFeedAddress(std::string_view typed);

} // namespace vm
