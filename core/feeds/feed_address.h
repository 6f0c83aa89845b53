#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vm {

// The address a feed is fetched from: "webcal://" and "webcals://" (how calendars hand out
// a subscription) are https; an https or http address stands as it is. Nothing for an
// address of any other scheme or without a host.
std::optional<std::string> FeedFetchAddress(std::string_view address);

} // namespace vm
