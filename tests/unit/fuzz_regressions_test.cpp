// Inputs the fuzz targets (fuzz/targets/) found to break a parser, kept as unit tests once each
// finding is mended; the comment over each says what used to fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "grpc/unary_call.hpp"
#include "http2/http2_connection.hpp"
#include "keldra/user/v1/user.pb.h"
#include "proto/codec.hpp"
#include "proto_hex.hpp"
#include "support/http2_frames.hpp"
#include "support/scripted_server.hpp"

namespace keldra {
namespace {

using proto::testing::from_hex;
namespace v1 = user::v1;

// The wire format lets a key or a length take up to ten varint bytes; libprotobuf refuses more
// than five, so the wire check passes these bodies and the parse behind it fails with
// "failed to decode Protobuf message: invalid message", a message the decode table does not
// have. The decoder now hands libprotobuf their shortest form (fuzz target proto_decode).
struct OverlongVarintCase {
    const char* name;
    const char* hex;
    bool dry_run;
    bool adds_present;
};

class OverlongVarint : public ::testing::TestWithParam<OverlongVarintCase> {};

TEST_P(OverlongVarint, ReadsLikeItsShortestForm) {
    const auto decoded = proto::decode<v1::ImportResponse>(from_hex(GetParam().hex));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded->dry_run(), GetParam().dry_run);
    EXPECT_EQ(decoded->has_adds(), GetParam().adds_present);
}

INSTANTIATE_TEST_SUITE_P(
    FuzzFindings, OverlongVarint,
    ::testing::Values(
        // `adds` (12) with its length 0 written in seven bytes
        OverlongVarintCase{"length_7_bytes", "12 80 80 80 80 80 80 00", false, true},
        OverlongVarintCase{"length_6_bytes", "12 80 80 80 80 80 00", false, true},
        // the key of `dry_run` (08) written in six bytes, then the value 1
        OverlongVarintCase{"key_6_bytes", "88 80 80 80 80 00 01", true, false},
        OverlongVarintCase{"key_10_bytes", "88 80 80 80 80 80 80 80 80 00 01", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Undeclared fields in an empty record, the last one's key written in eight varint bytes: the
// wire check accepts it and the record still reads (proto_decode found libprotobuf refusing it).
TEST(FuzzFindings, UndeclaredFieldWithOverlongKeyInEmptyRecord) {
    const auto decoded = proto::decode<v1::NoopResponse>(
        from_hex("0a 03 ba 01 27 09 3a e0 e0 e0 e0 e0 e0 e0 e0 80 80 80 80 80 80 80 00 ba 00"));
    EXPECT_TRUE(decoded.ok()) << decoded.error().message;
}

using test_support::frame;
using test_support::hpack_int;

Result<std::string, grpc::Status> call_against(const std::string& reply) {
    auto connection = grpc::Http2Connection::start(
        std::make_unique<test_support::ScriptedServer>(reply, reply.size()));
    if (!connection.ok()) return err(grpc::Status::make(grpc::Code::Unavailable, "no preface"));
    grpc::CallHead head{"http", "127.0.0.1:1", "/keldra.user.v1.User/Noop", "test", {}};
    return grpc::unary_call(**connection, head, "");
}

// HPACK lets each one-byte reference to the dynamic table repeat a 4000-byte header, and the
// reply collector keeps every header entry without limit: a 20 KB reply head became 80 MB of
// metadata, and a header block of eight frames (as many as nghttp2 lets through) about 500 MB.
// The reply is refused once its header list passes 16 MiB.
TEST(FuzzFindings, HeaderListAmplifiedByHpackIsRefused) {
    const std::string value(4000, 'v');
    std::string block = "\x88";  // :status 200
    block += '\x40' + hpack_int(1, 7, 0) + "x" + hpack_int(value.size(), 7, 0) + value;
    block += std::string(20000, '\xbe');  // the new entry, 20000 times
    // HEADERS, then CONTINUATION frames, each within the 16384-byte frame limit
    std::string reply = frame(4, 1, 0, "");  // SETTINGS ACK
    for (std::size_t at = 0; at < block.size(); at += 16000) {
        const bool last = at + 16000 >= block.size();
        reply += frame(at == 0 ? 1 : 9, last ? 4 : 0, 1, block.substr(at, 16000));
    }
    reply += frame(0, 0, 1, std::string(5, '\0'));  // one empty message
    reply += frame(1, 5, 1,
                   std::string("\x00\x0bgrpc-status\x01"
                               "0",
                               15));  // trailers
    const auto outcome = call_against(reply);
    EXPECT_FALSE(outcome.ok()) << "the call took a header list of 80 MB";
}

}  // namespace
}  // namespace keldra
