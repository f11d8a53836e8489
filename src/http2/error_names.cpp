#include "http2/error_names.hpp"

#include <array>
#include <string_view>

namespace keldra::grpc {
namespace {

constexpr std::array<std::string_view, 14> kHttp2ErrorNames = {"NO_ERROR",
                                                               "PROTOCOL_ERROR",
                                                               "INTERNAL_ERROR",
                                                               "FLOW_CONTROL_ERROR",
                                                               "SETTINGS_TIMEOUT",
                                                               "STREAM_CLOSED",
                                                               "FRAME_SIZE_ERROR",
                                                               "REFUSED_STREAM",
                                                               "CANCEL",
                                                               "COMPRESSION_ERROR",
                                                               "CONNECT_ERROR",
                                                               "ENHANCE_YOUR_CALM",
                                                               "INADEQUATE_SECURITY",
                                                               "HTTP_1_1_REQUIRED"};

}  // namespace

std::string http2_error_name(std::uint32_t error_code) {
    if (error_code < kHttp2ErrorNames.size()) return std::string(kHttp2ErrorNames[error_code]);
    return std::to_string(error_code);
}

}  // namespace keldra::grpc
