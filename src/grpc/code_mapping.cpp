#include "grpc/code_mapping.hpp"

namespace keldra::grpc {
namespace {

constexpr std::uint32_t kRefusedStream = 7;
constexpr std::uint32_t kCancel = 8;
constexpr std::uint32_t kEnhanceYourCalm = 11;
constexpr std::uint32_t kInadequateSecurity = 12;

}  // namespace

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
        default:
            return Code::Unknown;
    }
}

Code code_for_http2_error(std::uint32_t error_code) {
    switch (error_code) {
        case kRefusedStream:
            return Code::Unavailable;
        case kCancel:
            return Code::Cancelled;
        case kEnhanceYourCalm:
            return Code::ResourceExhausted;
        case kInadequateSecurity:
            return Code::PermissionDenied;
        default:
            return Code::Internal;
    }
}

}  // namespace keldra::grpc
