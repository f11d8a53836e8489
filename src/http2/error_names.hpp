#pragma once
// The names HTTP/2 gives its error codes, for the texts that report a reset or a GOAWAY.
#include <cstdint>
#include <string>

namespace keldra::grpc {

// The HTTP/2 error code's name, e.g. "REFUSED_STREAM", or its number for unknown codes.
std::string http2_error_name(std::uint32_t error_code);

}  // namespace keldra::grpc
