#pragma once
// Decoding of the grpc-message trailer, which the sender percent-encodes.
#include <string>
#include <string_view>

namespace keldra::grpc {

// Replaces every "%XX" (two hex digits) by its byte. Leniently: an escape that is not valid
// stays as written, because a status message must never fail the call that carries it.
std::string percent_decode(std::string_view text);

}  // namespace keldra::grpc
