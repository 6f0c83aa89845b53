#pragma once

#include <string>
#include <string_view>

namespace vm {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the bytes as given.
std::string Base64Encode(std::string_view bytes);

} // namespace vm
