/*
 * Tests the redfish tool's listing of collections. A find reply is serialized by libprotobuf and
 * checked with check_find_reply. for_each_member then walks it into MemberSummary values, and each
 * one is passed to a CollectionWriter, which streams a JSON collection document through a sink
 * callback. finish closes the document once the walk is done. The tests pin the exact text for
 * small replies, member order and escaping, a large reply written in several pieces, the partial
 * read agreeing with protobuf's rules, a visitor error ending the walk, and the request the
 * listing sends.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cmd/redfish_tool/collection_document.hpp"
#include "cmd/redfish_tool/list_members.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"
#include "proto_hex.hpp"

namespace keldra::redfish {
namespace {

// What list prints for a reply: its members read from the reply bytes, then the document.
template <class Kind>
std::string listed(const typename Kind::FindResponse& reply, int* pieces = nullptr) {
    // The bytes come from libprotobuf, so the reader is tested on real encodings rather than
    // hand-built ones.
    const std::string bytes = reply.SerializeAsString();
    // The reply is checked before it is walked, the same order members_of uses.
    EXPECT_TRUE(check_find_reply(Kind::summary_layout(), bytes).ok());
    std::string out;
    // The sink appends each piece and, when asked, counts the pieces. Returning ok lets the writer
    // go on.
    CollectionWriter writer(Kind::collection, [&](std::string_view piece) {
        out += piece;
        if (pieces) ++*pieces;
        return Outcome(ok());
    });
    // Each member goes straight to writer.add, and its Outcome is what the visitor returns. A
    // failing add would end the walk, as VisitErrorStopsTheWalk shows for any visitor error.
    EXPECT_TRUE(for_each_member(Kind::summary_layout(), bytes, [&](const MemberSummary& m) {
                    return writer.add(m);
                }).ok());
    // The count and closing lines in the expected text depend on every member, so finish runs
    // after the walk has ended.
    EXPECT_TRUE(writer.finish().ok());
    return out;
}

// The members of a checked reply.
std::vector<MemberSummary> members_of(std::string_view bytes) {
    std::vector<MemberSummary> members;
    EXPECT_TRUE(check_find_reply(ChassisKind::summary_layout(), bytes).ok());
    auto walked =
        for_each_member(ChassisKind::summary_layout(), bytes, [&](const MemberSummary& m) {
            members.push_back(m);
            return Outcome(ok());
        });
    EXPECT_TRUE(walked.ok());
    return members;
}

// Name and depth_mm are set but never printed. A member shows only @odata.id, AssetTag and Id,
// keys come out in sorted order, and a member without an asset tag has no AssetTag key.
TEST(Collection, TwoChassisGiveSixteenLines) {
    user::v1::RedfishFindChassesResponse reply;
    auto* c1 = reply.add_chasses();
    c1->set_id("c1");
    c1->set_asset_tag("R1");
    c1->set_name("never shown");
    c1->set_depth_mm(3.5f);
    reply.add_chasses()->set_id("c2");
    EXPECT_EQ(listed<ChassisKind>(reply),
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
              "}\n");
}

// With no members, Members is printed as [] on one line and the count is 0.
TEST(Collection, EmptySystemsReplyGivesSixLines) {
    EXPECT_EQ(listed<SystemsKind>({}),
              "{\n"
              "  \"Members\": [],\n"
              "  \"Members@odata.count\": 0,\n"
              "  \"Name\": \"Computer System Collection\",\n"
              "  \"_Path\": \"/redfish/v1/Systems\"\n"
              "}\n");
}

// Reply order and duplicates are kept. Quotes and backslashes are escaped in both @odata.id and
// Id. A member without an id gets a path ending in "/". An asset tag set to "" still prints, so
// presence, not content, decides the key.
TEST(Collection, MembersKeepReplyOrderAndEscapeIds) {
    user::v1::RedfishFindSystemsResponse reply;
    reply.add_computer_systems()->set_id("z\"q\\");
    auto* empty = reply.add_computer_systems();
    empty->set_asset_tag("");
    reply.add_computer_systems()->set_id("a");
    reply.add_computer_systems()->set_id("a");
    EXPECT_EQ(listed<SystemsKind>(reply),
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
              "}\n");
}

// 5000 members are enough that the writer emits more than one piece. The joined text must still
// parse as one JSON document. Only even-numbered members have asset tags, so member 4998 has one
// and 4999 does not.
TEST(Collection, LargeCollectionIsWrittenInPiecesThatMakeOneDocument) {
    user::v1::RedfishFindSystemsResponse reply;
    for (int n = 0; n < 5000; ++n) {
        auto* s = reply.add_computer_systems();
        s->set_id("node-" + std::to_string(n));
        if (n % 2 == 0) s->set_asset_tag("AT-" + std::to_string(n));
    }
    int pieces = 0;
    const std::string text = listed<SystemsKind>(reply, &pieces);
    EXPECT_GT(pieces, 1);
    const auto doc = nlohmann::json::parse(text);
    ASSERT_EQ(doc["Members"].size(), 5000u);
    EXPECT_EQ(doc["Members@odata.count"], 5000);
    EXPECT_EQ(doc["Members"][4999]["Id"], "node-4999");
    EXPECT_EQ(doc["Members"][4998]["AssetTag"], "AT-4998");
    EXPECT_FALSE(doc["Members"][4999].contains("AssetTag"));
}

TEST(MemberSummaries, ReadLikeAFullDecode) {
    // Record 1: id given twice (the last counts), an undeclared field 5, a group and undeclared
    // fixed-size fields 1000 and 1001 to skip; record 2: only an asset tag.
    const std::string record1 = std::string("\x0a\x01x\x2a\x03zzz\x0a\x02id", 12) +
                                std::string("\x33\x08\x01\x34", 4) +
                                std::string(
                                    "\xc1\x3e"
                                    "12345678\xcd\x3e"
                                    "abcd",
                                    16);
    const std::string record2 = std::string("\x5a\x02t2", 4);
    const std::string bytes = proto::testing::length_field("\x0a", record1) +
                              proto::testing::length_field("\x0a", record2);
    // The expected values follow protobuf's rules for a singular field. The last id given wins.
    // Record 1 never sets an asset tag, so it stays absent. Record 2's missing id reads as "".
    const auto members = members_of(bytes);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].id, "id");
    EXPECT_FALSE(members[0].asset_tag);
    EXPECT_EQ(members[1].id, "");
    EXPECT_EQ(members[1].asset_tag, "t2");
}

TEST(MemberSummaries, VisitErrorStopsTheWalk) {
    user::v1::RedfishFindChassesResponse reply;
    for (const char* id : {"a", "b", "c"}) reply.add_chasses()->set_id(id);
    const std::string bytes = reply.SerializeAsString();
    int visits = 0;
    auto walked = for_each_member(ChassisKind::summary_layout(), bytes, [&](const MemberSummary&) {
        // The visitor fails on the second member. The walk must stop there and return that error
        // as it is, so the third member is never visited.
        return ++visits == 2 ? Outcome(err(AnyError::message("full"))) : Outcome(ok());
    });
    ASSERT_FALSE(walked.ok());
    // diagnostic() shows the message in quotes.
    EXPECT_EQ(walked.error().diagnostic(), "\"full\"");
    EXPECT_EQ(visits, 2);
}

TEST(MemberSummaries, ReplyThatDoesNotReadEndsWithTheDecodeStatus) {
    // depth_mm (13) as a varint instead of four bytes.
    const std::string record = "\x68\x01";
    const std::string bytes = "\x0a\x02" + record;
    // check_find_reply refuses a wrong wire type with the same Internal status and message as the
    // full decode in the wire-check tests.
    auto checked = check_find_reply(ChassisKind::summary_layout(), bytes);
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().code, grpc::Code::Internal);
    EXPECT_EQ(checked.error().message,
              "failed to decode Protobuf message: Chassis.depth_mm: "
              "RedfishFindChassesResponse.chasses: invalid wire type: Varint (expected "
              "ThirtyTwoBit)");
}

TEST(ListRequest, ProjectsIdAndAssetTagOfAllMembers) {
    // A list request selects the `all` filter and projects only _id and AssetTag, the two fields
    // each collection member prints.
    const auto request = list_request<user::v1::RedfishFindChassesRequest>();
    EXPECT_EQ(request.filter_case(), user::v1::RedfishFindChassesRequest::kAll);
    EXPECT_TRUE(request.all());
    ASSERT_EQ(request.projection().size(), 2u);
    EXPECT_TRUE(request.projection().at("_id"));
    EXPECT_TRUE(request.projection().at("AssetTag"));
}

}  // namespace
}  // namespace keldra::redfish
