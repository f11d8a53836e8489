// How a unary call ends, against a server scripted byte by byte: on the reply's own status once
// the reply is complete, even while flow control still holds most of the request back, with
// the code of the HTTP/2 error when our side ends the connection, and on a failure found in the
// reply (an error page's status included) however soon the connection's end follows it. A request
// too large for its length prefix is refused before any of the call goes out.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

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

// A proxy's page, then the end of the connection or of the stream, before the page has ended:
// what the page's head said is the outcome, however the reply is cut short.
struct PageCase {
    const char* name;
    std::string status;  // the head's :status, as an HPACK field
    grpc::Code code;
    std::string message;
};

const PageCase kPages[] = {
    {"ok_status_other_content_type", kStatus200, grpc::Code::Unknown,
     "unexpected content-type \"text/html\""},
    {"bad_gateway", hpack_literal(":status", "502"), grpc::Code::Unavailable,
     "grpc-status header missing, mapped from HTTP status code 502"},
    {"service_unavailable", hpack_literal(":status", "503"), grpc::Code::Unavailable,
     "grpc-status header missing, mapped from HTTP status code 503"},
    {"forbidden", hpack_literal(":status", "403"), grpc::Code::PermissionDenied,
     "grpc-status header missing, mapped from HTTP status code 403"},
};

// Names the case when one fails, in place of its bytes.
void PrintTo(const PageCase& page, std::ostream* out) {
    *out << page.name;
}

enum class CutBy { CloseInALaterRead, CloseInTheSameRead, ServerReset };

std::string page_cut_by(const PageCase& page, CutBy cut) {
    std::string reply =
        frame(kHeaders, 0x4, 1, page.status + hpack_literal("content-type", "text/html")) +
        frame(kData, 0, 1, "<html>down for maintenance");
    if (cut == CutBy::ServerReset) reply += frame(3, 0, 1, std::string("\0\0\0\x02", 4));
    return reply;
}

class PageCutShort : public ::testing::TestWithParam<std::tuple<PageCase, CutBy>> {};

TEST_P(PageCutShort, KeepsWhatItsHeadSaid) {
    const auto& [page, cut] = GetParam();
    const Exchange done =
        exchange(page_cut_by(page, cut), cut == CutBy::CloseInTheSameRead, "request");
    ASSERT_FALSE(done.outcome.ok());
    EXPECT_EQ(done.outcome.error().code, page.code);
    EXPECT_EQ(done.outcome.error().message, page.message);
}

std::string page_cut_name(const ::testing::TestParamInfo<std::tuple<PageCase, CutBy>>& info) {
    static const char* const kCuts[] = {"close_in_a_later_read", "close_in_the_same_read",
                                        "server_reset"};
    return std::string(std::get<0>(info.param).name) + "_" +
           kCuts[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Pages, PageCutShort,
                         ::testing::Combine(::testing::ValuesIn(kPages),
                                            ::testing::Values(CutBy::CloseInALaterRead,
                                                              CutBy::CloseInTheSameRead,
                                                              CutBy::ServerReset)),
                         page_cut_name);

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
