/*
 * Maps an HTTP status, for a reply without grpc-status, and an HTTP/2 error code, for a reset or a
 * closed connection, to a gRPC Code.
 */
#include "grpc/code_mapping.hpp"

#include "http2/error_names.hpp"

namespace keldra::grpc {

Code code_for_http_status(int http_status) {
    switch (http_status) {
        case 400:
            return Code::Internal;
        case 401:
            return Code::Unauthenticated;
        case 403:
            return Code::PermissionDenied;
        case 404:
            return Code::Unimplemented;
        case 429:
        case 502:
        case 503:
        case 504:
            return Code::Unavailable;
        // Every other status, 500 included, maps to Unknown.
        default:
            return Code::Unknown;
    }
}

Code code_for_http2_error(std::uint32_t error_code) {
    // The cast accepts any 32-bit code, including ones Http2Error has no enumerator for; those
    // fall to the default, Internal.
    switch (static_cast<Http2Error>(error_code)) {
        case Http2Error::RefusedStream:
            return Code::Unavailable;
        case Http2Error::Cancel:
            return Code::Cancelled;
        case Http2Error::EnhanceYourCalm:
            return Code::ResourceExhausted;
        case Http2Error::InadequateSecurity:
            return Code::PermissionDenied;
        default:
            return Code::Internal;
    }
}

}  // namespace keldra::grpc
