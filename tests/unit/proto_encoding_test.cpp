// Request records encode to the exact bytes the service expects.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "keldra/user/v1/user.pb.h"
#include "proto/codec.hpp"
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

template <class Record, class Fill>
std::function<std::string()> make(Fill fill) {
    return [fill] {
        Record record;
        fill(record);
        return encode(record);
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

std::string case_name(const ::testing::TestParamInfo<EncodingCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Import, Encoding, ::testing::ValuesIn(kImportCases), case_name);
INSTANTIATE_TEST_SUITE_P(Redfish, Encoding, ::testing::ValuesIn(kRedfishCases), case_name);

// libprotobuf reports a text that is not UTF-8 on standard error; this program's output must
// hold only its own lines, and the bytes still go out as given.
TEST(EncodingQuiet, TextNotUtf8IsWrittenWithoutLogging) {
    RedfishFindChassesRequest request;
    request.set_id("\xff");
    ::testing::internal::CaptureStderr();
    const std::string bytes = encode(request);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(to_hex(bytes), "1a 01 ff");
}

}  // namespace
}  // namespace keldra::proto
