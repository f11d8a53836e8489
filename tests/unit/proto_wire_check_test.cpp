// The check that runs before a response is parsed: which bodies read, and the exact message for
// those that do not.
#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <memory>
#include <string>

#include "keldra/user/v1/user.pb.h"
#include "proto/codec.hpp"
#include "proto/wire_check.hpp"
#include "proto_hex.hpp"

namespace keldra::proto {
namespace {

using namespace keldra::user::v1;
using google::protobuf::Descriptor;
using testing::from_hex;

// Prepended to every expected fault, so rows hold only the path and reason after it.
constexpr const char* kPrefix = "failed to decode Protobuf message: ";

struct CheckCase {
    std::string name;
    // The record layout that check_wire walks the bytes against, and that DecodeAgrees
    // instantiates.
    const Descriptor* record;
    std::string bytes;
    std::string fault;  // empty when the body reads
};

// `depth` undeclared groups with `field` nested inside one another.
std::string nested_groups(int field, int depth) {
    // A group start key is the field number shifted left three bits with wire type 3, and the end
    // key uses wire type 4. For field 5 that gives 43 (0x2b) and 44 (0x2c). The key fits in one
    // byte only for fields up to 15; callers pass 5 and 7.
    const std::string start(1, static_cast<char>(field << 3 | 3));
    const std::string end(1, static_cast<char>(field << 3 | 4));
    std::string bytes;
    // All starts come first, then all ends, so each end closes the group opened most recently and
    // the nesting is `depth` deep.
    for (int i = 0; i < depth; ++i) bytes += start;
    for (int i = 0; i < depth; ++i) bytes += end;
    return bytes;
}

// An `adds` field of ImportResponse around `body`.
std::string in_adds(const std::string& body) {
    // Wraps `body` as a length-delimited field, using testing::length_field, so the fault paths
    // gain the ImportResponse.adds prefix.
    return testing::length_field("\x12", body);
}

// Descriptors come from the generated classes. check_wire reads only the layout and needs no
// message object.
const Descriptor* kImport = ImportResponse::descriptor();
const Descriptor* kChasses = RedfishFindChassesResponse::descriptor();
const Descriptor* kSystems = RedfishFindSystemsResponse::descriptor();
const Descriptor* kReset = RedfishResetSystemResponse::descriptor();
const Descriptor* kNoop = NoopResponse::descriptor();

// Bodies that check_wire must accept and libprotobuf must parse. Fields the record does not
// declare are skipped by wire type at every level. The group rows set the depth limit: 100 nested
// groups read at the top and 101 fail, but inside adds 99 read and 100 fail. The adds record
// therefore uses one level of the same budget.
const CheckCase kReads[] = {
    {"EmptyBody", kImport, "", ""},
    {"EmptyRecordSkipsEveryWireType", kNoop,
     from_hex("08 01 11 01 02 03 04 05 06 07 08 1a 01 ff 25 00 00 00 00 2b 08 01 2c"), ""},
    {"ResetResponseWithFields", kReset, from_hex("0a 02 73 31 10 0b"), ""},
    {"UndeclaredImportResponseFields", kImport,
     from_hex("28 01 29 00 00 00 00 00 00 00 00 2a 01 ff 2d 00 00 00 00 2b 08 01 2c a0 06 05"), ""},
    {"UndeclaredAddsFields", kImport,
     in_adds(from_hex("38 01 39 00 00 00 00 00 00 00 00 3a 00 3d 00 00 00 00 3b 3c")), ""},
    {"UndeclaredChassisFields", kChasses,
     from_hex("0a 0e 20 01 2a 01 ff 35 00 00 00 00 4b 08 01 4c"), ""},
    {"UndeclaredMemorySummaryField", kSystems, from_hex("0a 05 ba 01 02 08 01"), ""},
    {"TenByteVarint", kChasses, from_hex("0a 0b 60 ff ff ff ff ff ff ff ff ff 01"), ""},
    {"HundredNestedGroups", kImport, nested_groups(5, 100), ""},
    {"NinetyNineNestedGroupsInsideAdds", kImport, in_adds(nested_groups(7, 99)), ""},
};

// Bodies that must be refused, with only the first fault reported. A message is the path,
// innermost field first as Record.field, each joined by ": ", then the reason. Faults found while
// reading a key, or in an unknown field, have no path. String fields are checked as UTF-8, so
// stray bytes, encoded surrogates and overlong forms all fail.
const CheckCase kFaults[] = {
    {"VarintCutOff", kImport, from_hex("08"), "ImportResponse.dry_run: invalid varint"},
    {"KeyCutOff", kImport, from_hex("80"), "invalid varint"},
    {"VarintOfElevenBytes", kImport, from_hex("08 ff ff ff ff ff ff ff ff ff ff 01"),
     "ImportResponse.dry_run: invalid varint"},
    {"VarintPast64Bits", kImport, from_hex("08 ff ff ff ff ff ff ff ff ff 02"),
     "ImportResponse.dry_run: invalid varint"},
    {"GroupLeftOpen", kReset, from_hex("2b 08 01"), "invalid varint"},
    {"RecordLengthPastEnd", kImport, from_hex("12 05 0a"), "ImportResponse.adds: buffer underflow"},
    {"TextLengthPastEnd", kChasses, from_hex("0a 03 0a 05 61"),
     "Chassis.id: RedfishFindChassesResponse.chasses: buffer underflow"},
    {"FloatCutOff", kChasses, from_hex("0a 03 6d 00 00"),
     "Chassis.depth_mm: RedfishFindChassesResponse.chasses: buffer underflow"},
    {"SkippedFixed64CutOff", kNoop, from_hex("09 00"), "buffer underflow"},
    {"FieldRunsPastRecord", kChasses, from_hex("0a 02 0a 03 61 62 63"),
     "RedfishFindChassesResponse.chasses: delimited length exceeded"},
    {"KeyWiderThan32Bits", kImport, from_hex("80 80 80 80 10"), "invalid key value: 4294967296"},
    {"WireTypeSix", kImport, from_hex("0e"), "invalid wire type value: 6"},
    {"WireTypeSevenBeforeTagZero", kImport, from_hex("07"), "invalid wire type value: 7"},
    {"TagZeroInEmptyRecord", kReset, from_hex("00"), "invalid tag value: 0"},
    {"TagZeroInsideAdds", kImport, in_adds(from_hex("02 00")),
     "ImportResponse.adds: invalid tag value: 0"},
    {"VarintForRecord", kImport, from_hex("12 00 10 01"),
     "ImportResponse.adds: invalid wire type: Varint (expected LengthDelimited)"},
    {"SixtyFourBitForBool", kImport, from_hex("09 00 00 00 00 00 00 00 00"),
     "ImportResponse.dry_run: invalid wire type: SixtyFourBit (expected Varint)"},
    {"StartGroupForBool", kImport, from_hex("0b 0c"),
     "ImportResponse.dry_run: invalid wire type: StartGroup (expected Varint)"},
    {"EndGroupForBool", kImport, from_hex("0c"),
     "ImportResponse.dry_run: invalid wire type: EndGroup (expected Varint)"},
    {"ThirtyTwoBitForBool", kImport, from_hex("0d 00 00 00 00"),
     "ImportResponse.dry_run: invalid wire type: ThirtyTwoBit (expected Varint)"},
    {"VarintForFloat", kChasses, from_hex("0a 02 68 00"),
     "Chassis.depth_mm: RedfishFindChassesResponse.chasses: invalid wire type: Varint "
     "(expected ThirtyTwoBit)"},
    {"ThirtyTwoBitForUint32", kSystems, from_hex("0a 08 c2 01 05 0d 00 00 00 00"),
     "ProcessorSummary.core_count: ComputerSystem.processor_summary: "
     "RedfishFindSystemsResponse.computer_systems: invalid wire type: ThirtyTwoBit "
     "(expected Varint)"},
    {"IdNotUtf8", kImport, in_adds(from_hex("0a 01 ff")),
     "Adds.chassis_type_ids: ImportResponse.adds: invalid string value: data is not UTF-8 "
     "encoded"},
    {"PlanIdNotUtf8InDeletes", kImport, from_hex("1a 03 2a 01 ff"),
     "Deletes.plan_ids: ImportResponse.deletes: invalid string value: data is not UTF-8 "
     "encoded"},
    {"SurrogateInText", kImport, from_hex("22 05 32 03 ed a0 80"),
     "Updates.lambda_trigger_type_ids: ImportResponse.updates: invalid string value: data is "
     "not UTF-8 encoded"},
    {"OverlongInText", kChasses, from_hex("0a 04 0a 02 c0 80"),
     "Chassis.id: RedfishFindChassesResponse.chasses: invalid string value: data is not UTF-8 "
     "encoded"},
    {"ActionValueNotUtf8", kSystems, from_hex("0a 07 d2 01 04 12 02 c3 28"),
     "Action.allowable_values: ComputerSystem.actions: RedfishFindSystemsResponse."
     "computer_systems: invalid string value: data is not UTF-8 encoded"},
    {"HundredAndOneNestedGroups", kImport, nested_groups(5, 101), "recursion limit reached"},
    {"HundredNestedGroupsInsideAdds", kImport, in_adds(nested_groups(7, 100)),
     "ImportResponse.adds: recursion limit reached"},
    {"EndGroupWithoutStart", kImport, from_hex("2c"), "unexpected end group tag"},
    {"EndGroupOfOtherField", kImport, from_hex("2b 34"), "unexpected end group tag"},
    {"EndGroupInsideAdds", kImport, in_adds(from_hex("3c")),
     "ImportResponse.adds: unexpected end group tag"},
};

// gtest prints the row's name when a case fails.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class WireCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WireCheck, ReportsFirstFaultWithPath) {
    const auto& c = GetParam();
    // Returns nullopt for a body that reads, or the whole message including kPrefix.
    const auto fault = check_wire(*c.record, c.bytes);
    if (c.fault.empty()) {
        EXPECT_EQ(fault, std::nullopt);
    } else {
        EXPECT_EQ(fault, kPrefix + c.fault);
    }
}

// The full decode agrees: libprotobuf parses every body the check accepts, and a fault ends
// as status Internal with the check's message.
TEST_P(WireCheck, DecodeAgrees) {
    const auto& c = GetParam();
    // A fresh mutable message of the row's type, made from the generated factory's prototype. New
    // returns an object the caller owns, so unique_ptr frees it.
    std::unique_ptr<google::protobuf::Message> record(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(c.record)->New());
    // decode_into runs the full decode, which must agree with check_wire on both accepted and
    // refused bodies.
    const auto decoded = decode_into(*record, c.bytes);
    if (c.fault.empty()) {
        // The streamed message is evaluated only when the expectation fails, so error() is not
        // read on a successful result.
        EXPECT_TRUE(decoded.ok()) << decoded.error().message;
    } else {
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().code, grpc::Code::Internal);
        // A refused body becomes status Internal, carrying the same text check_wire produced.
        EXPECT_EQ(decoded.error().message, kPrefix + c.fault);
    }
}

// Row names become test names, so they must be unique within each instantiation and use only
// letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<CheckCase>& info) {
    return info.param.name;
}

// Both instantiations run both TEST_Ps, so every row is checked by check_wire and by the full
// decode.
INSTANTIATE_TEST_SUITE_P(Reads, WireCheck, ::testing::ValuesIn(kReads), case_name);
INSTANTIATE_TEST_SUITE_P(Faults, WireCheck, ::testing::ValuesIn(kFaults), case_name);

}  // namespace
}  // namespace keldra::proto
