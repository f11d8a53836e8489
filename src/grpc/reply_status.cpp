#include "grpc/reply_status.hpp"

#include <charconv>
#include <string_view>

#include "codec/base64.hpp"
#include "grpc/code_mapping.hpp"
#include "grpc/percent_decode.hpp"
#include "text/utf8_text.hpp"

namespace keldra::grpc {
namespace {

constexpr std::string_view kStatus = "grpc-status";
constexpr std::string_view kMessage = "grpc-message";
constexpr std::string_view kDetails = "grpc-status-details-bin";

const std::string* find(const Metadata& entries, std::string_view name) {
    for (const auto& [key, value] : entries) {
        if (key == name) return &value;
    }
    return nullptr;
}

// A code outside 0..16, or not a number, is Unknown.
Code parse_code(std::string_view text) {
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < 0 || value > 16) {
        return Code::Unknown;
    }
    return static_cast<Code>(value);
}

// The status carried by `source` (which holds grpc-status), with metadata from both blocks.
Status carried_status(const Metadata& source, const ReplyHead& reply) {
    Status status;
    status.code = parse_code(*find(source, kStatus));
    if (const std::string* message = find(source, kMessage)) {
        // The decoded bytes reach the terminal: an invalid sequence becomes U+FFFD.
        status.message = utf8_lossy(percent_decode(*message));
    }
    if (const std::string* details = find(source, kDetails)) {
        status.details = codec::base64_decode(*details).value_or("");
    }
    auto keep = [&](const Metadata& block) {
        for (const auto& entry : block) {
            if (entry.first != kStatus && entry.first != kMessage && entry.first != kDetails) {
                status.metadata.push_back(entry);
            }
        }
    };
    keep(reply.headers);
    if (reply.trailers) keep(*reply.trailers);
    return status;
}

Result<Unit, Status> outcome(Status status) {
    if (status.code == Code::Ok) return ok();
    return err(std::move(status));
}

}  // namespace

Result<Unit, Status> reply_status(const ReplyHead& reply) {
    const bool in_trailers = reply.trailers && find(*reply.trailers, kStatus);
    if (find(reply.headers, kStatus)) {
        Status in_head = carried_status(reply.headers, reply);
        if (in_head.code != Code::Ok || !in_trailers) return outcome(std::move(in_head));
    }
    if (in_trailers) return outcome(carried_status(*reply.trailers, reply));
    // gRPC makes the status mandatory: a 200 reply that ends without one was cut short (a
    // proxy that dropped oversized trailers, a backend that died after its message), and
    // taking it as OK would report a failure as success.
    if (reply.http_status == 200) {
        return err(Status::make(Code::Internal, "The reply ended without a gRPC status"));
    }
    return err(Status::make(code_for_http_status(reply.http_status),
                            "grpc-status header missing, mapped from HTTP status code " +
                                std::to_string(reply.http_status)));
}

}  // namespace keldra::grpc
