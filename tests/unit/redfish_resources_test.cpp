/*
 * Checks the JSON documents that chassis_resource and system_resource build from Chassis and
 * ComputerSystem messages by comparing their pretty-printed text whole. The two helpers pass a
 * message to its builder and print the result, so each test reads as an input followed by its
 * expected text. Across the cases, members come out sorted by the bytes of their keys, and
 * @odata.id, @odata.type, Id and Product appear every time. Oem text is parsed and shown as an
 * object, or else its JSON error is returned.
 */
#include "cmd/redfish_tool/redfish_resources.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "json/json_printer.hpp"

namespace keldra::json {
namespace {

using user::v1::Chassis;
using user::v1::ComputerSystem;

// EXPECT_TRUE is used because gtest's fatal assertions need a function returning void; on failure
// the empty string makes the caller's comparison fail too, without dereferencing a failed result.
std::string chassis_text(Chassis c) {
    auto doc = chassis_resource(std::move(c));
    EXPECT_TRUE(doc.ok());
    return doc.ok() ? to_pretty_text(**doc) : "";
}

std::string system_text(ComputerSystem s) {
    auto doc = system_resource(std::move(s));
    EXPECT_TRUE(doc.ok());
    return doc.ok() ? to_pretty_text(**doc) : "";
}

// Links.Chassis is a one-element array whose @odata.id is the chassis id exactly as set, not a
// path, while the system's own @odata.id joins the Systems path and the id.
TEST(SystemResource, WorkedExampleOfSixteenLines) {
    ComputerSystem s;
    s.set_id("s1");
    s.set_chassis_id("c7");
    s.mutable_memory_summary()->set_total_system_memory_gib(64);
    EXPECT_EQ(system_text(s),
              "{\n"
              "  \"@odata.id\": \"/redfish/v1/Systems/s1\",\n"
              "  \"@odata.type\": \"#ComputerSystem.v1_14_0.ComputerSystem\",\n"
              "  \"Id\": \"s1\",\n"
              "  \"Links\": {\n"
              "    \"Chassis\": [\n"
              "      {\n"
              "        \"@odata.id\": \"c7\"\n"
              "      }\n"
              "    ]\n"
              "  },\n"
              "  \"MemorySummary\": {\n"
              "    \"TotalSystemMemoryGiB\": 64\n"
              "  },\n"
              "  \"Product\": \"Keldra Agent\"\n"
              "}");
}

// The id goes into @odata.id and Id byte for byte: the slash, the space and the two-byte UTF-8 é
// are neither percent-encoded nor escaped. Links is printed as an empty object even with no
// chassis id.
TEST(SystemResource, OnlyIdGivesEmptyLinks) {
    ComputerSystem s;
    s.set_id("a/b c\xc3\xa9");
    EXPECT_EQ(system_text(s),
              "{\n"
              "  \"@odata.id\": \"/redfish/v1/Systems/a/b c\xc3\xa9\",\n"
              "  \"@odata.type\": \"#ComputerSystem.v1_14_0.ComputerSystem\",\n"
              "  \"Id\": \"a/b c\xc3\xa9\",\n"
              "  \"Links\": {},\n"
              "  \"Product\": \"Keldra Agent\"\n"
              "}");
}

// Keys sort by byte, so SKU precedes SerialNumber ('K' is below 'e') and the @ keys come first. A
// set but empty Name still appears, the quote in the id is escaped in both places, 4294967295
// prints exactly, and a count set to zero is still shown. Oem keys are sorted at every depth and
// control characters come back escaped. The reset time and the actions never appear.
TEST(SystemResource, EveryMemberInKeyOrder) {
    ComputerSystem s;
    s.set_id("s\"1");
    s.set_name("");
    s.set_description("d");
    s.set_asset_tag("A1");
    s.set_bios_version("1.2");
    s.set_host_name("h");
    s.set_last_reset_time("never shown");
    s.set_manufacturer("m");
    s.set_model("mo");
    s.set_part_number("p");
    s.set_serial_number("sn");
    s.set_sku("sku");
    s.set_sub_model("sub");
    s.set_uuid("u");
    s.set_oem_json(R"({"z": {"b": 1, "a": 2}, "a": "line\nfeed\ttab\u0001"})");
    s.mutable_memory_summary();  // present without fields
    s.mutable_processor_summary()->set_core_count(8);
    s.mutable_processor_summary()->set_count(4294967295u);
    s.mutable_processor_summary()->set_logical_processor_count(0);
    s.add_actions()->set_name("never shown");
    EXPECT_EQ(system_text(s),
              "{\n"
              "  \"@odata.id\": \"/redfish/v1/Systems/s\\\"1\",\n"
              "  \"@odata.type\": \"#ComputerSystem.v1_14_0.ComputerSystem\",\n"
              "  \"AssetTag\": \"A1\",\n"
              "  \"BiosVersion\": \"1.2\",\n"
              "  \"Description\": \"d\",\n"
              "  \"HostName\": \"h\",\n"
              "  \"Id\": \"s\\\"1\",\n"
              "  \"Links\": {},\n"
              "  \"Manufacturer\": \"m\",\n"
              "  \"MemorySummary\": {},\n"
              "  \"Model\": \"mo\",\n"
              "  \"Name\": \"\",\n"
              "  \"Oem\": {\n"
              "    \"a\": \"line\\nfeed\\ttab\\u0001\",\n"
              "    \"z\": {\n"
              "      \"a\": 2,\n"
              "      \"b\": 1\n"
              "    }\n"
              "  },\n"
              "  \"PartNumber\": \"p\",\n"
              "  \"ProcessorSummary\": {\n"
              "    \"CoreCount\": 8,\n"
              "    \"Count\": 4294967295,\n"
              "    \"LogicalProcessorCount\": 0\n"
              "  },\n"
              "  \"Product\": \"Keldra Agent\",\n"
              "  \"SKU\": \"sku\",\n"
              "  \"SerialNumber\": \"sn\",\n"
              "  \"SubModel\": \"sub\",\n"
              "  \"UUID\": \"u\"\n"
              "}");
}

// Unless a mutable_ accessor is called, the summaries stay absent and no member is written for
// them, unlike the empty MemorySummary object above.
TEST(SystemResource, AbsentSummariesGiveNoMembers) {
    ComputerSystem s;
    s.set_id("s1");
    const std::string text = system_text(s);
    EXPECT_EQ(text.find("MemorySummary"), std::string::npos);
    EXPECT_EQ(text.find("ProcessorSummary"), std::string::npos);
}

// A chassis has no Links member, so an id alone yields exactly these four members.
TEST(ChassisResource, OnlyIdGivesFourMembers) {
    Chassis c;
    c.set_id("c1");
    EXPECT_EQ(chassis_text(c),
              "{\n"
              "  \"@odata.id\": \"/redfish/v1/Chassis/c1\",\n"
              "  \"@odata.type\": \"#Chassis.v1_21_0.Chassis\",\n"
              "  \"Id\": \"c1\",\n"
              "  \"Product\": \"Keldra Agent\"\n"
              "}");
}

// Floats print as the widened double, so 482.6f becomes 482.6000061035156 and 0.1f becomes
// 0.10000000149011612, while a whole value keeps its .0. NaN and infinity print as null. False
// booleans and the empty description are still written.
TEST(ChassisResource, EveryMemberSortedWithFloatForms) {
    Chassis c;
    c.set_id("c1");
    c.set_name("Rack 1");
    c.set_description("");
    c.set_asset_tag("R1");
    c.set_depth_mm(std::numeric_limits<float>::quiet_NaN());
    c.set_height_mm(482.6f);
    c.set_hot_pluggable(false);
    c.set_manufacturer("m");
    c.set_min_power_watts(std::numeric_limits<float>::infinity());
    c.set_model("mo");
    c.set_oem_json("{}");
    c.set_part_number("p");
    c.set_replaceable(true);
    c.set_serial_number("sn");
    c.set_sku("k");
    c.set_thermal_managed_by_parent(false);
    c.set_uuid("u");
    c.set_version("v");
    c.set_weight_kg(0.1f);
    c.set_width_mm(19.0f);
    // Fields no document shows.
    c.set_chassis_type(3);
    c.add_device_ids("d1");
    c.set_facility_id("f");
    c.set_parent_chassis_id("p0");
    c.set_tainted(true);
    EXPECT_EQ(chassis_text(c),
              "{\n"
              "  \"@odata.id\": \"/redfish/v1/Chassis/c1\",\n"
              "  \"@odata.type\": \"#Chassis.v1_21_0.Chassis\",\n"
              "  \"AssetTag\": \"R1\",\n"
              "  \"DepthMM\": null,\n"
              "  \"Description\": \"\",\n"
              "  \"HeightMM\": 482.6000061035156,\n"
              "  \"HotPluggable\": false,\n"
              "  \"Id\": \"c1\",\n"
              "  \"Manufacturer\": \"m\",\n"
              "  \"MinPowerWatts\": null,\n"
              "  \"Model\": \"mo\",\n"
              "  \"Name\": \"Rack 1\",\n"
              "  \"Oem\": {},\n"
              "  \"PartNumber\": \"p\",\n"
              "  \"Product\": \"Keldra Agent\",\n"
              "  \"Replaceable\": true,\n"
              "  \"SKU\": \"k\",\n"
              "  \"SerialNumber\": \"sn\",\n"
              "  \"ThermalManagedByParent\": false,\n"
              "  \"UUID\": \"u\",\n"
              "  \"Version\": \"v\",\n"
              "  \"WeightKG\": 0.10000000149011612,\n"
              "  \"WidthMM\": 19.0\n"
              "}");
}

TEST(Resources, OemThatIsNoObjectFailsWithItsJsonError) {
    struct Case {
        const char* oem;
        const char* message;
        std::size_t column;
    };
    for (const Case& k : {Case{"", "EOF while parsing a value", 0},
                          Case{"null", "invalid type: null, expected a map", 4},
                          Case{"[]", "invalid type: sequence, expected a map", 0},
                          Case{"\"x\"", "invalid type: string \"x\", expected a map", 3},
                          Case{"5", "invalid type: integer `5`, expected a map", 1}}) {
        Chassis c;
        c.set_oem_json(k.oem);
        ComputerSystem s;
        s.set_oem_json(k.oem);
        // Both builders get the same Oem text, so each row checks the chassis and the system
        // alike.
        Result<ReleasedJson> results[] = {chassis_resource(c), system_resource(s)};
        for (const auto& result : results) {
            ASSERT_FALSE(result.ok()) << k.oem;
            const JsonError* e = result.error().get<JsonError>();
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->message, k.message);
            EXPECT_EQ(e->line, 1u);
            EXPECT_EQ(e->column, k.column);
        }
    }
}

}  // namespace
}  // namespace keldra::json
