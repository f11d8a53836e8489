#pragma once
// The HTTP/2 error codes, in one list: the codes our side sends, and the names the texts that
// report a reset or a GOAWAY give them.
#include <cstdint>
#include <string>

#include "error/transport_error.hpp"

namespace keldra::grpc {

enum class Http2Error : std::uint32_t {
    NoError = 0,
    ProtocolError = 1,
    InternalError = 2,
    FlowControlError = 3,
    SettingsTimeout = 4,
    StreamClosed = 5,
    FrameSizeError = 6,
    RefusedStream = 7,
    Cancel = 8,
    CompressionError = 9,
    ConnectError = 10,
    EnhanceYourCalm = 11,
    InadequateSecurity = 12,
    Http11Required = 13,
};

constexpr std::uint32_t code_of(Http2Error error) {
    return static_cast<std::uint32_t>(error);
}

// The HTTP/2 error code's name, e.g. "REFUSED_STREAM", or its number for unknown codes.
std::string http2_error_name(std::uint32_t error_code);

// Our side ended the connection with a GOAWAY of `error_code`, for `reason`; the error's name
// is the code's, so the two cannot disagree.
TransportError goaway_sent(std::uint32_t error_code, std::string reason);

}  // namespace keldra::grpc
