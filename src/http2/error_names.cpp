/*
 * Turns an HTTP/2 error code into the name that reports show, and builds the transport error for a
 * GOAWAY our side sent, taking its name from that same lookup.
 */
#include "http2/error_names.hpp"

namespace keldra::grpc {

std::string http2_error_name(std::uint32_t error_code) {
    // Casting any number to the enum is allowed because its underlying type is std::uint32_t; a
    // code with no case here falls out of the switch.
    switch (static_cast<Http2Error>(error_code)) {
        case Http2Error::NoError:
            return "NO_ERROR";
        case Http2Error::ProtocolError:
            return "PROTOCOL_ERROR";
        case Http2Error::InternalError:
            return "INTERNAL_ERROR";
        case Http2Error::FlowControlError:
            return "FLOW_CONTROL_ERROR";
        case Http2Error::SettingsTimeout:
            return "SETTINGS_TIMEOUT";
        case Http2Error::StreamClosed:
            return "STREAM_CLOSED";
        case Http2Error::FrameSizeError:
            return "FRAME_SIZE_ERROR";
        case Http2Error::RefusedStream:
            return "REFUSED_STREAM";
        case Http2Error::Cancel:
            return "CANCEL";
        case Http2Error::CompressionError:
            return "COMPRESSION_ERROR";
        case Http2Error::ConnectError:
            return "CONNECT_ERROR";
        case Http2Error::EnhanceYourCalm:
            return "ENHANCE_YOUR_CALM";
        case Http2Error::InadequateSecurity:
            return "INADEQUATE_SECURITY";
        case Http2Error::Http11Required:
            return "HTTP_1_1_REQUIRED";
    }
    // A code outside 0 to 13, e.g. 14, comes back as its decimal digits, "14".
    return std::to_string(error_code);
}

TransportError goaway_sent(std::uint32_t error_code, std::string reason) {
    TransportError error =
        TransportError::because(TransportError::Kind::GoAwaySent, std::move(reason));
    // Code and name are both set from the one argument, so they always match.
    error.http2_code = error_code;
    error.http2_error = http2_error_name(error_code);
    return error;
}

}  // namespace keldra::grpc
