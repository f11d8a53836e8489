// The pieces that turn a gRPC reply into bytes or a status.
#include <gtest/gtest.h>

#include "codec/base64.hpp"
#include "grpc/code_mapping.hpp"
#include "grpc/message_reader.hpp"
#include "grpc/percent_decode.hpp"
#include "grpc/reply_status.hpp"
#include "http2/error_names.hpp"

namespace keldra::grpc {
namespace {

// A "%" followed by two hex digits becomes that byte; any other "%" stays as written. In "%%41",
// the first "%" is not followed by two hex digits and stays, then "%41" becomes "A", giving "%A".
// A trailing "100%" or a cut-off "%4" is kept whole.
TEST(PercentDecode, DecodesValidEscapesAndKeepsInvalidOnes) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"}, {"a%20b", "a b"},   {"%E2%9C%93 ok", "\xE2\x9C\x93 ok"},
        {"100%", "100%"},   {"%zz%2", "%zz%2"}, {"%4", "%4"},
        {"%%41", "%A"},
    };
    // On failure, the input is printed to name the case.
    for (auto [in, out] : cases) EXPECT_EQ(percent_decode(in), out) << in;
}

// Input is accepted with or without padding, so "aGk" reads like "aGk=". Empty input gives an
// empty string, not nullopt. A lone "a" cannot make a whole byte and gives nullopt, as does a
// character outside the alphabet or an "=" followed by data.
TEST(Base64, PaddedUnpaddedAndInvalid) {
    EXPECT_EQ(codec::base64_decode("aGk="), "hi");
    EXPECT_EQ(codec::base64_decode("aGk"), "hi");
    EXPECT_EQ(codec::base64_decode("aGVsbG8gd29ybGQ="), "hello world");
    EXPECT_EQ(codec::base64_decode(""), "");
    EXPECT_EQ(codec::base64_decode("a"), std::nullopt);
    EXPECT_EQ(codec::base64_decode("a$=="), std::nullopt);
    EXPECT_EQ(codec::base64_decode("aG=k"), std::nullopt);
}

// Used only when a reply has no grpc-status. 400 gives Internal, 401 Unauthenticated, 403
// PermissionDenied and 404 Unimplemented; 429, 502, 503 and 504 give Unavailable. Any other tested
// status, such as 500 or 302, gives Unknown.
TEST(CodeMapping, HttpStatusWithoutGrpcStatus) {
    const std::pair<int, Code> cases[] = {
        {400, Code::Internal},      {401, Code::Unauthenticated}, {403, Code::PermissionDenied},
        {404, Code::Unimplemented}, {429, Code::Unavailable},     {502, Code::Unavailable},
        {503, Code::Unavailable},   {504, Code::Unavailable},     {500, Code::Unknown},
        {302, Code::Unknown},
    };
    for (auto [http, code] : cases) EXPECT_EQ(code_for_http_status(http), code) << http;
}

// Takes the numeric HTTP/2 error code; the tested code 2, which has no mapping of its own here,
// gives Internal. Names fall back to the decimal number for a code without a name, so 99 gives
// "99".
TEST(CodeMapping, Http2ErrorCodes) {
    EXPECT_EQ(code_for_http2_error(7), Code::Unavailable);  // REFUSED_STREAM
    EXPECT_EQ(code_for_http2_error(8), Code::Cancelled);
    EXPECT_EQ(code_for_http2_error(11), Code::ResourceExhausted);
    EXPECT_EQ(code_for_http2_error(12), Code::PermissionDenied);
    EXPECT_EQ(code_for_http2_error(2), Code::Internal);
    EXPECT_EQ(http2_error_name(7), "REFUSED_STREAM");
    EXPECT_EQ(http2_error_name(99), "99");
}

// Builds a gRPC message: a flag byte of 0, the length as four big-endian bytes, then the body. The
// length is passed separately so a prefix can claim more bytes than follow. For example,
// framed("hello", 5) gives 00 00 00 00 05 followed by "hello".
std::string framed(std::string_view message, std::uint32_t length) {
    std::string out(1, '\0');
    for (int shift = 24; shift >= 0; shift -= 8) out += char((length >> shift) & 0xff);
    return out + std::string(message);
}

// Every split point from 0 to 10 is tried, including the ones inside the five-byte prefix, so the
// reader must carry a partial prefix from one feed to the next. A cut at 10 makes the second feed
// empty.
TEST(MessageReader, PrefixSplitAcrossPieces) {
    const std::string body = framed("hello", 5);
    for (std::size_t cut = 0; cut <= body.size(); ++cut) {
        MessageReader reader;
        ASSERT_TRUE(reader.feed(body.substr(0, cut)).ok());
        ASSERT_TRUE(reader.feed(body.substr(cut)).ok());
        ASSERT_TRUE(reader.finish().ok());
        EXPECT_EQ(reader.take_message(), "hello") << cut;
    }
}

// A zero-length message is still a message. finish succeeds and the first message is the one
// returned.
TEST(MessageReader, EmptyMessageAndLaterMessagesDropped) {
    MessageReader reader;
    ASSERT_TRUE(reader.feed(framed("", 0) + framed("second", 6)).ok());
    EXPECT_TRUE(reader.finish().ok());
    EXPECT_EQ(reader.take_message(), "");
}

// The limit is checked as soon as the prefix arrives: 11 is refused with OutOfRange before any
// body byte. A length equal to the limit passes.
TEST(MessageReader, LimitCheckedOnThePrefixAlone) {
    MessageReader reader(10);
    auto fed = reader.feed(framed("", 11));  // no body bytes at all
    ASSERT_FALSE(fed.ok());
    EXPECT_EQ(fed.error().code, Code::OutOfRange);
    EXPECT_EQ(fed.error().message,
              "Error, message length too large: found 11 bytes, the limit is: 10 bytes");
    MessageReader exact(10);
    EXPECT_TRUE(exact.feed(framed("0123456789", 10)).ok());
}

// finish fails with Internal when 3 of a promised 10 bytes came. It also fails when only 2 of the
// 5 prefix bytes came. A flag byte of 1 is refused at feed.
TEST(MessageReader, CutShortAndCompressedAreInternal) {
    MessageReader cut;
    ASSERT_TRUE(cut.feed(framed("abc", 10)).ok());
    EXPECT_EQ(cut.finish().error().code, Code::Internal);
    MessageReader half_prefix;
    ASSERT_TRUE(half_prefix.feed(std::string("\0\0", 2)).ok());
    EXPECT_FALSE(half_prefix.finish().ok());
    MessageReader compressed;
    EXPECT_EQ(compressed.feed(std::string("\1\0\0\0\0", 5)).error().code, Code::Internal);
}

// A ReplyHead holds the HTTP status, the head's metadata and the optional trailers. Here, 16 gives
// Unauthenticated, the message is percent-decoded and the details are base64-decoded from the
// unpadded "aGk". The grpc-* entries leave the metadata; what remains is the head's entries, then
// the trailers'.
TEST(ReplyStatus, TrailersDecide) {
    ReplyHead reply{200,
                    {{"content-type", "application/grpc"}},
                    Metadata{{"grpc-status", "16"},
                             {"grpc-message", "bad%20key"},
                             {"grpc-status-details-bin", "aGk"},
                             {"x-why", "no"}}};
    auto status = reply_status(reply);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().code, Code::Unauthenticated);
    EXPECT_EQ(status.error().message, "bad key");
    EXPECT_EQ(status.error().details, "hi");
    EXPECT_EQ(status.error().metadata,
              (Metadata{{"content-type", "application/grpc"}, {"x-why", "no"}}));
    EXPECT_EQ(status.error().source, std::nullopt);

    reply.trailers = Metadata{{"grpc-status", "0"}};
    EXPECT_TRUE(reply_status(reply).ok());
}

// Percent escapes are decoded first, then bytes that are not valid UTF-8 become U+FFFD. In
// "%C3%28", the byte C3 starts a sequence that "(" cannot continue, so C3 alone is replaced. Each
// raw FF and FE is replaced on its own.
TEST(ReplyStatus, MessageDecodedThenMadeValidUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"user not found: ", "user not found: "},
        {"caf%C3%A9 %E2%9C%93", "caf\u00e9 \u2713"},
        {"bad %FF byte", "bad \ufffd byte"},
        {"cut %E2%9C", "cut \ufffd"},
        {"two %C3%28", "two \ufffd("},
        {"raw \xff\xfe", "raw \ufffd\ufffd"},
        {"%1B[31mred", "\x1b[31mred"},  // control bytes stay: the diagnostic escapes them
    };
    for (const auto& [sent, shown] : cases) {
        // Status 5 makes the reply an error, so its message can be read.
        ReplyHead reply{200, {}, Metadata{{"grpc-status", "5"}, {"grpc-message", sent}}};
        EXPECT_EQ(reply_status(reply).error().message, shown) << sent;
    }
}

// With no trailers, the status comes from the head. A non-numeric "x" gives Unknown. A 503 with no
// grpc-status is mapped as code_for_http_status does, with a message naming the HTTP code.
TEST(ReplyStatus, TrailersOnlyAndMissingStatus) {
    EXPECT_EQ(reply_status({200, {{"grpc-status", "5"}}, std::nullopt}).error().code,
              Code::NotFound);
    EXPECT_TRUE(reply_status({200, {{"grpc-status", "0"}}, std::nullopt}).ok());
    // The head's status stands when the trailers carry none.
    EXPECT_TRUE(reply_status({200, {{"grpc-status", "0"}}, Metadata{{"x-note", "1"}}}).ok());
    EXPECT_EQ(reply_status({200, {{"grpc-status", "x"}}, std::nullopt}).error().code,
              Code::Unknown);
    auto mapped = reply_status({503, {{"content-type", "text/plain"}}, std::nullopt});
    EXPECT_EQ(mapped.error().code, Code::Unavailable);
    EXPECT_EQ(mapped.error().message,
              "grpc-status header missing, mapped from HTTP status code 503");
    // A gRPC status beats the HTTP status it came with.
    EXPECT_EQ(reply_status({500, {}, Metadata{{"grpc-status", "7"}}}).error().code,
              Code::PermissionDenied);
}

// gRPC makes the status mandatory: a 200 reply without one was cut short on its way (a proxy
// dropped the trailers, the server died), so it is never a success.
TEST(ReplyStatus, OkHttpStatusWithoutGrpcStatusIsInternal) {
    // Covers empty trailers, no trailers, and trailers without a status, each with a 200 head.
    const ReplyHead cases[] = {
        {200, {}, Metadata{}},
        {200, {{"content-type", "application/grpc"}}, std::nullopt},
        {200, {{"content-type", "application/grpc"}}, Metadata{{"x-note", "1"}}},
    };
    for (const ReplyHead& reply : cases) {
        auto status = reply_status(reply);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().code, Code::Internal);
        EXPECT_EQ(status.error().message, "The reply ended without a gRPC status");
    }
}

// Quotes inside the message are escaped, details are shown byte by byte as b"\x08\x10", metadata
// is listed in order, and the source is wrapped in Some(...).
TEST(StatusDiagnostic, DumpsMetadataDetailsAndSource) {
    Status s = Status::make(Code::Unauthenticated, "say \"no\"");
    s.details = std::string("\x08\x10", 2);
    s.metadata = {{"content-type", "application/grpc"}, {"x-why", "because"}};
    s.source = "Reset { stream: 1, error: REFUSED_STREAM }";
    EXPECT_EQ(s.diagnostic(),
              "Status { code: Unauthenticated, message: \"say \\\"no\\\"\", details: "
              "b\"\\x08\\x10\", metadata: MetadataMap { headers: {\"content-type\": "
              "\"application/grpc\", \"x-why\": \"because\"} }, source: Some(Reset { stream: 1, "
              "error: REFUSED_STREAM }) }");
}

}  // namespace
}  // namespace keldra::grpc
