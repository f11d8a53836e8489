#pragma once
// Quoting in the structure-dump style of our diagnostics.
#include <string>
#include <string_view>

namespace keldra {

// Text in double quotes; quote, backslash and control characters escaped by a backslash.
std::string debug_quote(std::string_view text);
// Bytes as b"..." with \xNN for anything but printable ASCII.
std::string debug_bytes(std::string_view bytes);

}  // namespace keldra
