// Request records encode to the exact bytes the service expects.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "cmd/import/import_run.hpp"
#include "error/any_error.hpp"
#include "error/status.hpp"
#include "keldra/user/v1/user.pb.h"
#include "proto/codec.hpp"
#include "proto/record_writer.hpp"
#include "proto_hex.hpp"

namespace keldra::proto {
namespace {

using namespace keldra::user::v1;
using testing::to_hex;

struct EncodingCase {
    std::string name;
    std::function<std::string()> encoded;
    std::string expected_hex;
};

// The bytes, or the refusal's message where no bytes could come out.
std::string encoded_or_refusal(const google::protobuf::Message& record) {
    auto bytes = encode(record);
    return bytes.ok() ? *bytes : "refused: " + bytes.error().message;
}

template <class Record, class Fill>
std::function<std::string()> make(Fill fill) {
    return [fill] {
        Record record;
        fill(record);
        return encoded_or_refusal(record);
    };
}

template <class Record>
std::function<std::string()> empty() {
    return make<Record>([](Record&) {});
}

const EncodingCase kImportCases[] = {
    {"EmptyImportRequest", empty<ImportRequest>(), ""},
    {"DryRun", make<ImportRequest>([](auto& r) { r.set_dry_run(true); }), "08 01"},
    {"ChassisTypeWithIdOnly",
     make<ImportRequest>([](auto& r) { r.add_chassis_types()->set_id("ab"); }),
     "12 04 0a 02 61 62"},
    {"EmptyIdLeftOut", make<ChassisType>([](auto& r) { r.set_id(""); }), ""},
    {"EmptyManufacturerGiven", make<ChassisType>([](auto& r) { r.set_manufacturer(""); }), "12 00"},
    {"CapabilitiesEmpty", make<ChassisType>([](auto& r) { r.mutable_capabilities(); }), "3a 00"},
    {"CapabilitiesCapacityAndFalseLed", make<ChassisType>([](auto& r) {
         r.mutable_capabilities()->set_device_capacity(300);
         r.mutable_capabilities()->set_has_node_ident_led(false);
     }),
     "3a 05 08 ac 02 10 00"},
    {"CapacityMaxTakesFiveBytes", make<ChassisTypeCapabilities>([](auto& r) {
         r.set_device_capacity(std::numeric_limits<std::uint32_t>::max());
     }),
     "08 ff ff ff ff 0f"},
    {"HatTypeCapabilitiesSet", make<HatType>([](auto& r) { r.mutable_capabilities(); }), "32 00"},
    {"TimestampNegativeNanos", make<Timestamp>([](auto& r) { r.set_nanos(-1); }),
     "10 ff ff ff ff ff ff ff ff ff 01"},
    {"TimestampZeroIsEmpty", make<ChassisType>([](auto& r) { r.mutable_time_1(); }), "42 00"},
    {"TimestampSeconds", make<Timestamp>([](auto& r) { r.set_seconds(-2); }),
     "08 fe ff ff ff ff ff ff ff ff 01"},
    {"CompatibleImagesKeepEmptyElement", make<Service>([](auto& r) {
         r.add_compatible_images("");
         r.add_compatible_images("a");
     }),
     "42 00 42 01 61"},
    // Inside a map entry a key or value equal to its default is left out; the entry stays.
    {"MetadataEntryWithEmptyValue",
     make<Service>([](auto& r) { (*r.mutable_metadata())["k"] = ""; }), "3a 03 0a 01 6b"},
    {"MetadataEntryEmptyKey", make<Service>([](auto& r) { (*r.mutable_metadata())[""] = "v"; }),
     "3a 03 12 01 76"},
    {"MetadataEntryAllEmpty", make<Service>([](auto& r) { (*r.mutable_metadata())[""] = ""; }),
     "3a 00"},
    {"MetadataEntryAmongFields", make<ImportRequest>([](auto& r) {
         Service& s = *r.add_services();
         s.set_id("i");
         (*s.mutable_metadata())["k"] = "";
         s.set_visible(true);
     }),
     "2a 0a 0a 01 69 3a 03 0a 01 6b 50 01"},
    {"PlanFreeAndVisible", make<Plan>([](auto& r) {
         r.set_free(true);
         r.set_visible(true);
     }),
     "20 01 48 01"},
    {"PlanFreeAndVisibleFalse", make<Plan>([](auto& r) {
         r.set_free(false);
         r.set_visible(false);
     }),
     ""},
    {"PlanService", make<Plan>([](auto& r) { r.set_service("s"); }), "42 01 73"},
    {"PlanEmptyServiceLeftOut", make<Plan>([](auto& r) { r.set_service(""); }), ""},
    {"FieldsInAscendingOrder", make<ImportRequest>([](auto& r) {
         r.add_lambda_trigger_types()->set_name("n");
         r.add_services()->set_visible(true);
         r.set_dry_run(true);
     }),
     "08 01 2a 02 50 01 3a 03 12 01 6e"},
};

const EncodingCase kRedfishCases[] = {
    {"FindRequestEmpty", empty<RedfishFindChassesRequest>(), ""},
    {"FindRequestAllTrue", make<RedfishFindChassesRequest>([](auto& r) { r.set_all(true); }),
     "10 01"},
    {"FindRequestAllFalse", make<RedfishFindSystemsRequest>([](auto& r) { r.set_all(false); }),
     "10 00"},
    {"FindRequestEmptyId", make<RedfishFindChassesRequest>([](auto& r) { r.set_id(""); }), "1a 00"},
    {"FindRequestEmptyQuery", make<RedfishFindSystemsRequest>([](auto& r) { r.mutable_query(); }),
     "32 00"},
    {"QueryStringEq", make<RedfishFindChassesRequest>([](auto& r) {
         (*r.mutable_query()->mutable_string_eq())["a"] = "b";
     }),
     "32 08 12 06 0a 01 61 12 01 62"},
    {"QueryStringEqEmptyValue", make<RedfishFindChassesRequest>([](auto& r) {
         (*r.mutable_query()->mutable_string_eq())["a"] = "";
     }),
     "32 05 12 03 0a 01 61"},
    {"QueryStringEqEmptyKey", make<RedfishFindSystemsRequest>([](auto& r) {
         (*r.mutable_query()->mutable_string_eq())[""] = "b";
     }),
     "32 05 12 03 12 01 62"},
    {"QueryStringEqBothEmpty", make<RedfishFindSystemsRequest>([](auto& r) {
         (*r.mutable_query()->mutable_string_eq())[""] = "";
     }),
     "32 02 12 00"},
    {"ProjectionTrue",
     make<RedfishFindChassesRequest>([](auto& r) { (*r.mutable_projection())["_id"] = true; }),
     "0a 07 0a 03 5f 69 64 10 01"},
    {"ProjectionFalse",
     make<RedfishFindChassesRequest>([](auto& r) { (*r.mutable_projection())["_id"] = false; }),
     "0a 05 0a 03 5f 69 64"},
    {"ProjectionEmptyKeyTrue",
     make<RedfishFindSystemsRequest>([](auto& r) { (*r.mutable_projection())[""] = true; }),
     "0a 02 10 01"},
    {"ProjectionBeforeFilter", make<RedfishFindSystemsRequest>([](auto& r) {
         r.set_all(true);
         (*r.mutable_projection())["_id"] = true;
     }),
     "0a 07 0a 03 5f 69 64 10 01 10 01"},
    {"QueryFloatEq", make<RedfishQuery>([](auto& r) { (*r.mutable_float_eq())["x"] = 1.5f; }),
     "1a 08 0a 01 78 15 00 00 c0 3f"},
    {"QueryFloatEqZeroLeftOut",
     make<RedfishQuery>([](auto& r) { (*r.mutable_float_eq())["x"] = 0.0f; }), "1a 03 0a 01 78"},
    {"QueryFloatEqNegativeZeroLeftOut",
     make<RedfishQuery>([](auto& r) { (*r.mutable_float_eq())["x"] = -0.0f; }), "1a 03 0a 01 78"},
    {"QueryIntEqNegative", make<RedfishQuery>([](auto& r) { (*r.mutable_int_eq())["x"] = -1; }),
     "22 0e 0a 01 78 10 ff ff ff ff ff ff ff ff ff 01"},
    {"QueryIntEqZeroLeftOut", make<RedfishQuery>([](auto& r) { (*r.mutable_int_eq())["x"] = 0; }),
     "22 03 0a 01 78"},
    {"QueryBoolEqFalseLeftOut",
     make<RedfishQuery>([](auto& r) { (*r.mutable_bool_eq())["x"] = false; }), "0a 03 0a 01 78"},
    {"QueryMapsInFieldOrder", make<RedfishQuery>([](auto& r) {
         (*r.mutable_int_eq())["i"] = 1;
         (*r.mutable_bool_eq())["b"] = true;
         (*r.mutable_string_eq())["s"] = "t";
     }),
     "0a 05 0a 01 62 10 01 12 06 0a 01 73 12 01 74 22 05 0a 01 69 10 01"},
    {"ResetForceOff", make<RedfishResetSystemRequest>([](auto& r) {
         r.set_id("s1");
         r.set_reset_type(RT_ForceOff);
     }),
     "0a 02 73 31"},
    {"ResetSuspend", make<RedfishResetSystemRequest>([](auto& r) {
         r.set_id("s1");
         r.set_reset_type(RT_Suspend);
     }),
     "0a 02 73 31 10 0b"},
    {"IndicatorBlinking", make<RedfishSetSystemIndicatorLEDRequest>([](auto& r) {
         r.set_id("s1");
         r.set_indicator_led(ILED_Blinking);
     }),
     "0a 02 73 31"},
    {"IndicatorOff", make<RedfishSetSystemIndicatorLEDRequest>([](auto& r) {
         r.set_id("s1");
         r.set_indicator_led(ILED_Off);
     }),
     "0a 02 73 31 10 02"},
    {"ChassisAssetTagEmptyTag",
     make<RedfishSetChassisAssetTagRequest>([](auto& r) { r.set_id("c1"); }), "0a 02 63 31"},
    {"SystemAssetTagBoth", make<RedfishSetSystemAssetTagRequest>([](auto& r) {
         r.set_id("s1");
         r.set_asset_tag("t");
     }),
     "0a 02 73 31 12 01 74"},
    {"AssetTagAllEmpty", empty<RedfishSetSystemAssetTagRequest>(), ""},
    {"NoopRequestEmpty", empty<NoopRequest>(), ""},
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, WritesExpectedBytes) {
    EXPECT_EQ(to_hex(GetParam().encoded()), GetParam().expected_hex);
}

template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Import, Encoding, ::testing::ValuesIn(kImportCases),
                         case_name<EncodingCase>);
INSTANTIATE_TEST_SUITE_P(Redfish, Encoding, ::testing::ValuesIn(kRedfishCases),
                         case_name<EncodingCase>);

// libprotobuf reports a text that is not UTF-8 on standard error; this program's output must
// hold only its own lines, and the bytes still go out as given.
TEST(EncodingQuiet, TextNotUtf8IsWrittenWithoutLogging) {
    RedfishFindChassesRequest request;
    request.set_id("\xff");
    ::testing::internal::CaptureStderr();
    const std::string bytes = encoded_or_refusal(request);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(to_hex(bytes), "1a 01 ff");
}

// libprotobuf refuses a record of more than 2 GiB - 1 bytes; the same check runs with a small
// limit here. Only the parts libprotobuf writes are bounded: a record holding a map is ours.
struct LimitCase {
    std::string name;
    std::function<void(ImportRequest&)> fill;
    std::size_t limit;
    std::string expected;  // the bytes in hex, or the status's code and message
};

const LimitCase kLimitCases[] = {
    {"RecordAtTheLimit", [](auto& r) { r.add_chassis_types()->set_id("abc"); }, 5,
     "12 05 0a 03 61 62 63"},
    {"RecordOverTheLimit", [](auto& r) { r.add_chassis_types()->set_id("abcd"); }, 5,
     "ResourceExhausted: The keldra.user.v1.ChassisType record is 6 bytes, more than a Protobuf "
     "record can hold (5 bytes)"},
    {"FirstPartOverTheLimitNamed",
     [](auto& r) {
         r.set_dry_run(true);
         r.add_plans()->set_name("ok");
         r.add_lambda_trigger_types()->set_name("too long");
         r.add_device_types()->set_id("also too long");
     },
     5,
     "ResourceExhausted: The keldra.user.v1.DeviceType record is 15 bytes, more than a Protobuf "
     "record can hold (5 bytes)"},
    {"PartOfServiceOverTheLimit",
     [](auto& r) { r.add_services()->mutable_time_1()->set_seconds(300); }, 2,
     "ResourceExhausted: The keldra.user.v1.Timestamp record is 3 bytes, more than a Protobuf "
     "record can hold (2 bytes)"},
    {"ServiceLargerThanTheLimitIsOurs",
     [](auto& r) {
         Service& service = *r.add_services();
         service.set_long_description("a long description");
         (*service.mutable_metadata())["k"] = "v";
         service.mutable_time_1()->set_seconds(1);
     },
     2,
     "2a 20 2a 12 61 20 6c 6f 6e 67 20 64 65 73 63 72 69 70 74 69 6f 6e 3a 06 0a 01 6b 12 01 76 5a "
     "02 08 01"},
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

std::string outcome_text(const Result<std::string, grpc::Status>& bytes) {
    if (bytes.ok()) return to_hex(*bytes);
    return std::string(grpc::code_name(bytes.error().code)) + ": " + bytes.error().message;
}

class RecordLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(RecordLimit, RefusesPartsLibprotobufCannotWrite) {
    ImportRequest request;
    GetParam().fill(request);
    EXPECT_EQ(outcome_text(encode(request, {.limit = GetParam().limit})), GetParam().expected);
}

// A refused record leaves the buffer as it was, even when a key and length precede the part;
// the size alone tells ahead of writing whether the record can be written.
TEST_P(RecordLimit, RefusedRecordWritesNothing) {
    ImportRequest request;
    GetParam().fill(request);
    const auto encoded = encode(request, {.limit = GetParam().limit});
    std::string out = "before";
    EXPECT_EQ(append_record(request, out, {.limit = GetParam().limit}).ok(), encoded.ok());
    EXPECT_EQ(out, encoded.ok() ? "before" + *encoded : "before");
    const auto size = encoded_size(request, GetParam().limit);
    ASSERT_EQ(size.ok(), encoded.ok());
    if (size.ok()) {
        EXPECT_EQ(*size, encoded->size());
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, RecordLimit, ::testing::ValuesIn(kLimitCases),
                         case_name<LimitCase>);

// Stands in for libprotobuf refusing a record it was handed, after writing part of it.
bool refusing_append(const google::protobuf::Message&, std::string& out) {
    out += "partial";
    return false;
}

TEST(RecordLimit, EncoderRefusalIsNotIgnored) {
    ChassisType chassis;
    chassis.set_id("abc");
    ImportRequest request;
    request.set_dry_run(true);
    request.add_plans()->set_name("n");
    const struct {
        std::string name;
        const google::protobuf::Message* record;
        std::string refused_type;
    } cases[] = {
        {"RecordWrittenWhole", &chassis, "keldra.user.v1.ChassisType"},
        // The part's key and length, and the fields before it, are written by then.
        {"PartAfterItsKeyAndLength", &request, "keldra.user.v1.Plan"},
    };
    const LibprotobufWriter refusing{.append = refusing_append};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "before";
        auto appended = append_record(*c.record, out, refusing);
        ASSERT_FALSE(appended.ok());
        EXPECT_EQ(out, "before");
        EXPECT_EQ(appended.error().type, c.refused_type);
        EXPECT_FALSE(appended.error().too_large());
        EXPECT_EQ(outcome_text(encode(*c.record, refusing)),
                  "Internal: Could not encode the " + c.refused_type + " record of " +
                      std::to_string(appended.error().size) + " bytes");
    }
}

// The import refuses such a record as it reads its file, before it connects, naming the file.
TEST(RecordLimit, ImportRefusesRecordNamingItsFile) {
    ChassisType chassis;
    chassis.set_id("abc");
    Plan plan;
    plan.set_name("abcd");
    Service service;
    service.set_long_description("a long description");
    Service service_with_time = service;
    service_with_time.mutable_time_1()->set_seconds(300);
    const struct {
        std::string name;
        const google::protobuf::Message* record;
        std::size_t limit;
        std::string expected;  // empty when the record is taken
    } cases[] = {
        {"ChassisAtTheLimit", &chassis, 5, ""},
        {"ChassisOverTheLimit", &chassis, 4,
         "Cannot import d/x.yaml: its record is 5 bytes, more than a Protobuf record can hold (4 "
         "bytes)"},
        {"PlanOverTheLimit", &plan, 5,
         "Cannot import d/x.yaml: its record is 6 bytes, more than a Protobuf record can hold (5 "
         "bytes)"},
        {"ServiceIsOurs", &service, 4, ""},
        {"TimeOfServiceOverTheLimit", &service_with_time, 2,
         "Cannot import d/x.yaml: its record is 3 bytes, more than a Protobuf record can hold (2 "
         "bytes)"},
        {"UsualLimit", &chassis, kRecordLimit, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome checked = importer::check_record_size(*c.record, "d/x.yaml", c.limit);
        EXPECT_EQ(checked.ok() ? "" : checked.error().display(), c.expected);
    }
}

}  // namespace
}  // namespace keldra::proto
