// What a response record holds after it is read: presence, defaults, order, merging, numbers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "keldra/user/v1/user.pb.h"
#include "proto/codec.hpp"
#include "proto_hex.hpp"

namespace keldra::proto {
namespace {

using namespace keldra::user::v1;
using testing::from_hex;
using testing::length_field;
using testing::varint_field;

template <class Record>
Record read(const std::string& bytes) {
    auto decoded = decode<Record>(bytes);
    EXPECT_TRUE(decoded.ok()) << (decoded.ok() ? "" : decoded.error().message);
    return decoded.ok() ? *decoded : Record{};
}

// A find response holding one chassis with `body`.
Chassis read_chassis(const std::string& body) {
    const auto response = read<RedfishFindChassesResponse>(length_field("\x0a", body));
    EXPECT_EQ(response.chasses_size(), 1);
    return response.chasses_size() == 1 ? response.chasses(0) : Chassis{};
}

std::vector<std::string> ids(const google::protobuf::RepeatedPtrField<std::string>& list) {
    return {list.begin(), list.end()};
}

TEST(Reading, BoolIsTrueForAnyNonZeroVarint) {
    EXPECT_TRUE(read<ImportResponse>(from_hex("08 02")).dry_run());
    EXPECT_TRUE(read<ImportResponse>(varint_field("\x08", 1ull << 32)).dry_run());
    EXPECT_FALSE(read<ImportResponse>(from_hex("08 01 08 00")).dry_run());  // last one counts
}

TEST(Reading, EmptyAddsIsPresentOthersAbsent) {
    const auto response = read<ImportResponse>(from_hex("12 00"));
    ASSERT_TRUE(response.has_adds());
    EXPECT_EQ(response.adds().ByteSizeLong(), 0u);
    EXPECT_FALSE(response.has_deletes());
    EXPECT_FALSE(response.has_updates());
}

TEST(Reading, RecordOccurringTwiceMergesInWireOrder) {
    const auto response = read<ImportResponse>(from_hex("12 03 0a 01 61 12 06 0a 01 62 2a 01 70"));
    EXPECT_EQ(ids(response.adds().chassis_type_ids()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ids(response.adds().plan_ids()), (std::vector<std::string>{"p"}));
}

TEST(Reading, UndeclaredFieldsLeaveNoTrace) {
    const auto chassis = read_chassis(from_hex("0a 01 63 2a 01 78 4a 01 79 60 03"));
    EXPECT_EQ(chassis.id(), "c");
    EXPECT_EQ(chassis.chassis_type(), 3);
    EXPECT_FALSE(chassis.has_name());
    EXPECT_FALSE(chassis.has_description());
}

TEST(Reading, FloatFromFourLittleEndianBytes) {
    const auto chassis = read_chassis(from_hex("6d 00 00 c0 3f"));
    ASSERT_TRUE(chassis.has_depth_mm());
    EXPECT_EQ(chassis.depth_mm(), 1.5f);
}

struct Int32Case {
    std::uint64_t wire;
    std::int32_t chassis_type;
    std::uint32_t memory_gib;
};

TEST(Reading, ThirtyTwoBitFieldsKeepLowBits) {
    const Int32Case cases[] = {
        {~0ull, -1, UINT32_MAX},  // the ten-byte varint of -1
        {(1ull << 32) + 5, 5, 5},
        {1ull << 31, INT_MIN, 1u << 31},
        {1ull << 63, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        EXPECT_EQ(read_chassis(varint_field("\x60", c.wire)).chassis_type(), c.chassis_type);
        const std::string summary = varint_field("\x10", c.wire);
        const std::string system = length_field("\xba\x01", summary);
        const auto response = read<RedfishFindSystemsResponse>(length_field("\x0a", system));
        ASSERT_EQ(response.computer_systems_size(), 1);
        EXPECT_EQ(response.computer_systems(0).memory_summary().total_system_memory_gib(),
                  c.memory_gib);
    }
}

TEST(Reading, OptionalFieldsArePresentEvenWithDefaults) {
    const auto chassis = read_chassis(from_hex("12 00 78 00 90 01 00 a5 01 00 00 00 00"));
    EXPECT_TRUE(chassis.has_name());
    EXPECT_TRUE(chassis.has_environmental_class());
    EXPECT_TRUE(chassis.has_hot_pluggable());
    EXPECT_TRUE(chassis.has_min_power_watts());
    EXPECT_FALSE(chassis.has_model());
}

TEST(Reading, AbsentPlainFieldsReadAsDefaults) {
    const auto chassis = read_chassis("");
    EXPECT_EQ(chassis.id(), "");
    EXPECT_EQ(chassis.chassis_type(), 0);
    EXPECT_FALSE(chassis.tainted());
    EXPECT_EQ(Action{}.name(), "");
}

TEST(Reading, EmptyMemorySummaryIsPresentWithCountsAbsent) {
    const auto response = read<RedfishFindSystemsResponse>(from_hex("0a 03 ba 01 00"));
    ASSERT_EQ(response.computer_systems_size(), 1);
    const auto& system = response.computer_systems(0);
    ASSERT_TRUE(system.has_memory_summary());
    EXPECT_FALSE(system.memory_summary().has_total_system_memory_gib());
    EXPECT_FALSE(system.memory_summary().has_total_system_persistent_memory_gib());
    EXPECT_FALSE(system.has_processor_summary());
}

TEST(Reading, RepeatedRecordsKeepWireOrder) {
    const auto chasses =
        read<RedfishFindChassesResponse>(from_hex("0a 04 0a 02 63 33 0a 04 0a 02 63 31 0a 00"));
    ASSERT_EQ(chasses.chasses_size(), 3);
    EXPECT_EQ(chasses.chasses(0).id(), "c3");
    EXPECT_EQ(chasses.chasses(1).id(), "c1");
    EXPECT_EQ(chasses.chasses(2).id(), "");

    const auto systems =
        read<RedfishFindSystemsResponse>(from_hex("0a 0c d2 01 03 0a 01 62 d2 01 03 0a 01 61"));
    ASSERT_EQ(systems.computer_systems(0).actions_size(), 2);
    EXPECT_EQ(systems.computer_systems(0).actions(0).name(), "b");
    EXPECT_EQ(systems.computer_systems(0).actions(1).name(), "a");
}

// A map entry reads alike whether its default key or value is written or left out.
TEST(Reading, MapEntryWithOrWithoutItsDefaultParts) {
    for (const char* hex : {"32 05 12 03 0a 01 61", "32 07 12 05 0a 01 61 12 00"}) {
        const auto query = read<RedfishFindChassesRequest>(from_hex(hex)).query();
        ASSERT_EQ(query.string_eq_size(), 1) << hex;
        EXPECT_EQ(query.string_eq().at("a"), "") << hex;
    }
    for (const char* hex : {"0a 00", "0a 04 0a 00 10 00"}) {
        const auto request = read<RedfishFindSystemsRequest>(from_hex(hex));
        ASSERT_EQ(request.projection_size(), 1) << hex;
        EXPECT_FALSE(request.projection().at("")) << hex;
    }
}

TEST(Reading, EmptyResponseRecordAcceptsAnyWellFormedBody) {
    EXPECT_TRUE(decode<RedfishResetSystemResponse>(from_hex("0a 02 73 31 10 0b 2b 2c")).ok());
    EXPECT_TRUE(decode<NoopResponse>(from_hex("")).ok());
}

TEST(Reading, FaultBecomesInternalStatus) {
    const auto decoded = decode<RedfishResetSystemResponse>(from_hex("00"));
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().code, grpc::Code::Internal);
    EXPECT_EQ(decoded.error().message, "failed to decode Protobuf message: invalid tag value: 0");
}

}  // namespace
}  // namespace keldra::proto
