#include <gtest/gtest.h>

#include "cmd/redfish_tool/list_members.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"

namespace keldra::redfish {
namespace {

TEST(CollectionText, TwoChassisGiveSixteenLines) {
    user::v1::RedfishFindChassesResponse reply;
    auto* c1 = reply.add_chasses();
    c1->set_id("c1");
    c1->set_asset_tag("R1");
    c1->set_name("never shown");
    reply.add_chasses()->set_id("c2");
    EXPECT_EQ(collection_text<ChassisKind>(ChassisKind::records(reply)),
              "{\n"
              "  \"Members\": [\n"
              "    {\n"
              "      \"@odata.id\": \"/redfish/v1/Chassis/c1\",\n"
              "      \"AssetTag\": \"R1\",\n"
              "      \"Id\": \"c1\"\n"
              "    },\n"
              "    {\n"
              "      \"@odata.id\": \"/redfish/v1/Chassis/c2\",\n"
              "      \"Id\": \"c2\"\n"
              "    }\n"
              "  ],\n"
              "  \"Members@odata.count\": 2,\n"
              "  \"Name\": \"Chassis Collection\",\n"
              "  \"_Path\": \"/redfish/v1/Chassis\"\n"
              "}");
}

TEST(CollectionText, EmptySystemsReplyGivesSixLines) {
    user::v1::RedfishFindSystemsResponse reply;
    EXPECT_EQ(collection_text<SystemsKind>(SystemsKind::records(reply)),
              "{\n"
              "  \"Members\": [],\n"
              "  \"Members@odata.count\": 0,\n"
              "  \"Name\": \"Computer System Collection\",\n"
              "  \"_Path\": \"/redfish/v1/Systems\"\n"
              "}");
}

TEST(CollectionText, MembersKeepReplyOrderAndEscapeIds) {
    user::v1::RedfishFindSystemsResponse reply;
    reply.add_computer_systems()->set_id("z\"q\\");
    auto* empty = reply.add_computer_systems();
    empty->set_asset_tag("");
    reply.add_computer_systems()->set_id("a");
    reply.add_computer_systems()->set_id("a");
    EXPECT_EQ(collection_text<SystemsKind>(SystemsKind::records(reply)),
              "{\n"
              "  \"Members\": [\n"
              "    {\n"
              "      \"@odata.id\": \"/redfish/v1/Systems/z\\\"q\\\\\",\n"
              "      \"Id\": \"z\\\"q\\\\\"\n"
              "    },\n"
              "    {\n"
              "      \"@odata.id\": \"/redfish/v1/Systems/\",\n"
              "      \"AssetTag\": \"\",\n"
              "      \"Id\": \"\"\n"
              "    },\n"
              "    {\n"
              "      \"@odata.id\": \"/redfish/v1/Systems/a\",\n"
              "      \"Id\": \"a\"\n"
              "    },\n"
              "    {\n"
              "      \"@odata.id\": \"/redfish/v1/Systems/a\",\n"
              "      \"Id\": \"a\"\n"
              "    }\n"
              "  ],\n"
              "  \"Members@odata.count\": 4,\n"
              "  \"Name\": \"Computer System Collection\",\n"
              "  \"_Path\": \"/redfish/v1/Systems\"\n"
              "}");
}

TEST(ListRequest, ProjectsIdAndAssetTagOfAllMembers) {
    const auto request = list_request<user::v1::RedfishFindChassesRequest>();
    EXPECT_EQ(request.filter_case(), user::v1::RedfishFindChassesRequest::kAll);
    EXPECT_TRUE(request.all());
    ASSERT_EQ(request.projection().size(), 2u);
    EXPECT_TRUE(request.projection().at("_id"));
    EXPECT_TRUE(request.projection().at("AssetTag"));
}

}  // namespace
}  // namespace keldra::redfish
