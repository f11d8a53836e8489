#pragma once
// How replies that carry no gRPC status of their own become one.
#include <cstdint>

#include "error/status.hpp"

namespace keldra::grpc {

// The code for an HTTP status when the reply holds no grpc-status (200 is never asked).
Code code_for_http_status(int http_status);

// The code for a stream reset or a connection closed with an HTTP/2 error code.
Code code_for_http2_error(std::uint32_t error_code);

}  // namespace keldra::grpc
