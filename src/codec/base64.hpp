#pragma once
// Standard base64 (RFC 4648 alphabet) decoding, with or without '=' padding.
#include <optional>
#include <string>
#include <string_view>

namespace keldra::codec {

// The decoded bytes, or nothing when the text holds a byte outside the alphabet, misplaced
// padding, or a length that no encoding has.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace keldra::codec
