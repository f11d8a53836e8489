// How a unary call ends, against a server scripted byte by byte: on the reply's own status once
// the reply is complete, even while flow control still holds most of the request back, with
// the code of the HTTP/2 error when our side ends the connection, and on a failure found in the
// reply however soon the connection's end follows it. A request too large for its length prefix
// is refused before any of the call goes out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "grpc/unary_call.hpp"
#include "http2/http2_connection.hpp"
#include "support/http2_frames.hpp"
#include "support/scripted_server.hpp"

namespace keldra {
namespace {

using test_support::frame;
using test_support::hpack_literal;

constexpr std::uint8_t kData = 0;
constexpr std::uint8_t kHeaders = 1;
constexpr std::uint8_t kEndStreamAndHeaders = 0x5;
const std::string kStatus200 = "\x88";  // HPACK static entry 8, ":status: 200"

struct CallEndCase {
    const char* name;
    std::string header_block;  // the server's only HEADERS frame, sent with END_STREAM
    grpc::Code code;
    std::string message;
};

// More than the 65,535 bytes the server's initial window lets out, so the request can never
// end: the server opens no window.
const std::string kLargeRequest(1 << 20, 'r');

grpc::Status call_ending_with(const std::string& header_block) {
    const std::string reply = frame(kHeaders, kEndStreamAndHeaders, 1, header_block);
    auto connection = grpc::Http2Connection::start(
        std::make_unique<test_support::ScriptedServer>(reply, reply.size()));
    EXPECT_TRUE(connection.ok());
    if (!connection.ok()) return grpc::Status::make(grpc::Code::Unknown, "no connection");
    grpc::CallHead head{"http", "127.0.0.1:1", "/keldra.user.v1.User/Import", "test", {}};
    auto outcome = grpc::unary_call(**connection, head, kLargeRequest);
    EXPECT_FALSE(outcome.ok());
    return outcome.ok() ? grpc::Status::make(grpc::Code::Ok, "") : outcome.error();
}

const CallEndCase kCases[] = {
    {"status_in_a_complete_head",
     kStatus200 + hpack_literal("content-type", "application/grpc") +
         hpack_literal("grpc-status", "8") + hpack_literal("grpc-message", "too large"),
     grpc::Code::ResourceExhausted, "too large"},
    {"complete_head_without_status", kStatus200 + hpack_literal("content-type", "application/grpc"),
     grpc::Code::Internal, "The reply ended without a gRPC status"},
    {"header_block_we_cannot_decode", "\xff\xff\xff\xff", grpc::Code::Internal,
     "The client ended the connection with COMPRESSION_ERROR"},
};

class CallEnd : public ::testing::TestWithParam<CallEndCase> {};

TEST_P(CallEnd, EndsOnWhatTheReplySays) {
    const grpc::Status status = call_ending_with(GetParam().header_block);
    EXPECT_EQ(status.code, GetParam().code);
    EXPECT_EQ(status.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Replies, CallEnd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Exchange {
    Result<std::string, grpc::Status> outcome;
    std::string written;  // every byte the client wrote
};

Exchange exchange(const std::string& reply, bool close_with_reply, std::string request,
                  std::size_t send_limit = grpc::kSendLimit) {
    Exchange out{err(grpc::Status::make(grpc::Code::Unknown, "no connection")), {}};
    auto connection = grpc::Http2Connection::start(std::make_unique<test_support::ScriptedServer>(
        reply, reply.size(), close_with_reply, &out.written));
    EXPECT_TRUE(connection.ok());
    if (!connection.ok()) return out;
    grpc::CallHead head{"http", "127.0.0.1:1", "/keldra.user.v1.User/Import", "test", {}};
    out.outcome = grpc::unary_call(**connection, head, std::move(request), send_limit);
    return out;
}

// A proxy's maintenance page, then the connection's close: in a read of its own, or in the
// same read as the page.
class PageThenClose : public ::testing::TestWithParam<bool> {};

TEST_P(PageThenClose, ReportsTheContentType) {
    const std::string reply =
        frame(kHeaders, 0x4, 1, kStatus200 + hpack_literal("content-type", "text/html")) +
        frame(kData, 0, 1, "<html>down for maintenance</html>");
    const Exchange done = exchange(reply, GetParam(), "request");
    ASSERT_FALSE(done.outcome.ok());
    EXPECT_EQ(done.outcome.error().code, grpc::Code::Unknown);
    EXPECT_EQ(done.outcome.error().message, "unexpected content-type \"text/html\"");
}

INSTANTIATE_TEST_SUITE_P(Closes, PageThenClose, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "in_the_same_read" : "in_a_later_read");
});

// The types of the frames in what the client wrote, after its 24-byte preface.
std::string frame_types(const std::string& written) {
    std::string types;
    for (std::size_t at = 24; at + 9 <= written.size();) {
        const std::size_t length = (std::size_t{static_cast<unsigned char>(written[at])} << 16) |
                                   (std::size_t{static_cast<unsigned char>(written[at + 1])} << 8) |
                                   static_cast<unsigned char>(written[at + 2]);
        types += static_cast<char>('0' + written[at + 3]);
        at += 9 + length;
    }
    return types;
}

const std::string kCompleteReply =
    frame(kHeaders, kEndStreamAndHeaders, 1,
          kStatus200 + hpack_literal("content-type", "application/grpc") +
              hpack_literal("grpc-status", "5") + hpack_literal("grpc-message", "no such thing"));

// The length prefix holds four bytes: a larger request would go out with its length wrapped.
// The limit is passed in, so no test needs gigabytes.
TEST(SendLimit, RequestOverItIsRefusedBeforeTheCallGoesOut) {
    const Exchange done = exchange(kCompleteReply, false, std::string(11, 'r'), 10);
    ASSERT_FALSE(done.outcome.ok());
    EXPECT_EQ(done.outcome.error().code, grpc::Code::ResourceExhausted);
    EXPECT_EQ(done.outcome.error().message,
              "The request is 11 bytes, more than a gRPC message can hold (10 bytes)");
    // SETTINGS and their acknowledgement only: no HEADERS, no DATA.
    EXPECT_EQ(frame_types(done.written).find_first_of("01"), std::string::npos)
        << frame_types(done.written);
}

TEST(SendLimit, RequestAtItGoesOutAfterItsPrefix) {
    const Exchange done = exchange(kCompleteReply, false, "0123456789", 10);
    ASSERT_FALSE(done.outcome.ok());
    EXPECT_EQ(done.outcome.error().message, "no such thing");
    EXPECT_NE(done.written.find(std::string("\0\0\0\0\x0a", 5) + "0123456789"), std::string::npos);
}

}  // namespace
}  // namespace keldra
