// Inputs the fuzz targets (fuzz/targets/) found to break a parser, kept as unit tests once each
// finding is mended. A test named DISABLED_ waits for its fix; the comment says what fails.
#include <gtest/gtest.h>

#include "keldra/user/v1/user.pb.h"
#include "proto/codec.hpp"
#include "proto_hex.hpp"

namespace keldra {
namespace {

using proto::testing::from_hex;
namespace v1 = user::v1;

// The wire format lets a key or a length take up to ten varint bytes; libprotobuf refuses more
// than five, so the wire check passes these bodies and the parse behind it fails with
// "failed to decode Protobuf message: invalid message", a message the decode table does not
// have. Waits for the decoder to hand libprotobuf shortest varints (fuzz target proto_decode).
struct OverlongVarintCase {
    const char* name;
    const char* hex;
    bool dry_run;
    bool adds_present;
};

class OverlongVarint : public ::testing::TestWithParam<OverlongVarintCase> {};

TEST_P(OverlongVarint, DISABLED_ReadsLikeItsShortestForm) {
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

}  // namespace
}  // namespace keldra
