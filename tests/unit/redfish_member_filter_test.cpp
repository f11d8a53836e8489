/*
 * Tests get_request, which builds a find request from an optional id and an optional
 * "property:value" match. An id, even an empty one, sets the id filter, and the match is then not
 * read. Otherwise the match becomes a query with a single string_eq entry split at the colon,
 * without trimming. A match with no colon is refused with NoKeyValuePair, and having neither is
 * refused with NoFilter.
 */
#include "cmd/redfish_tool/member_filter.hpp"

#include <gtest/gtest.h>

#include "keldra/user/v1/user.pb.h"

namespace keldra::redfish {
namespace {

using user::v1::RedfishFindSystemsRequest;

// One match string and the property and value it must split into.
struct MatchCase {
    std::string match_kv;
    std::string property;
    std::string value;
};

// gtest prints the parameter through this, showing the raw match string.
std::ostream& operator<<(std::ostream& os, const MatchCase& c) {
    return os << c.match_kv;
}

class MatchSplit : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchSplit, SendsOneStringEqEntry) {
    const MatchCase& c = GetParam();
    auto request = get_request<RedfishFindSystemsRequest>(std::nullopt, c.match_kv);
    ASSERT_TRUE(request.ok());
    // A match must select the query filter, fill only string_eq with one entry, and leave
    // projection empty.
    ASSERT_EQ(request->filter_case(), RedfishFindSystemsRequest::kQuery);
    const auto& query = request->query();
    ASSERT_EQ(query.string_eq().size(), 1u);
    EXPECT_EQ(query.string_eq().begin()->first, c.property);
    EXPECT_EQ(query.string_eq().begin()->second, c.value);
    EXPECT_TRUE(query.bool_eq().empty() && query.float_eq().empty() && query.int_eq().empty());
    EXPECT_TRUE(request->projection().empty());
}

// Empty sides and surrounding spaces are kept. Text after a second colon is dropped, so "a:b:c"
// gives value "b". Tests are named by index because match strings contain characters gtest names
// cannot hold.
INSTANTIATE_TEST_SUITE_P(Table, MatchSplit,
                         ::testing::Values(MatchCase{"AssetTag:R1-07", "AssetTag", "R1-07"},
                                           MatchCase{"a:b:c", "a", "b"}, MatchCase{"a:", "a", ""},
                                           MatchCase{":b", "", "b"}, MatchCase{":", "", ""},
                                           MatchCase{" A : b ", " A ", " b "}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(GetRequest, WithoutColonIsRefused) {
    // An empty match has no colon either, so it is refused the same way.
    for (const char* value : {"abc", ""}) {
        auto request = get_request<RedfishFindSystemsRequest>(std::nullopt, std::string(value));
        ASSERT_FALSE(request.ok());
        EXPECT_EQ(request.error(), RedfishFault::NoKeyValuePair);
    }
}

TEST(GetRequest, WithoutAnyFilterIsRefused) {
    auto request = get_request<user::v1::RedfishFindChassesRequest>(std::nullopt, std::nullopt);
    ASSERT_FALSE(request.ok());
    EXPECT_EQ(request.error(), RedfishFault::NoFilter);
}

TEST(GetRequest, IdWinsAndMatchIsNotLookedAt) {
    for (auto match : {std::optional<std::string>{}, std::optional<std::string>{"no colon"}}) {
        // An empty id still counts as given. It wins over an absent match and over a match that
        // would be refused.
        auto request = get_request<RedfishFindSystemsRequest>(std::string(""), match);
        ASSERT_TRUE(request.ok());
        EXPECT_EQ(request->filter_case(), RedfishFindSystemsRequest::kId);
        EXPECT_EQ(request->id(), "");
        // An empty id still goes out as field 3 with length 0.
        EXPECT_EQ(request->SerializeAsString(), std::string("\x1a\x00", 2));
    }
}

}  // namespace
}  // namespace keldra::redfish
