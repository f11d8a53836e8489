/*
 * Tests the two helpers behind the parser's suggestions. jaro_winkler scores how alike two words
 * are, from 0 to 1. did_you_mean returns the candidate close enough to a mistyped word, or nothing
 * when none is.
 */
#include "cli/similarity.hpp"

#include <gtest/gtest.h>

namespace keldra::cli {
namespace {

// Two empty strings score 1, while one empty string scores 0. Words with no shared characters also
// score 0. The pairs of names check scores that are not trivial, to four decimal places.
TEST(JaroWinkler, KnownValues) {
    EXPECT_DOUBLE_EQ(jaro_winkler("", ""), 1.0);
    EXPECT_DOUBLE_EQ(jaro_winkler("abc", ""), 0.0);
    EXPECT_DOUBLE_EQ(jaro_winkler("login", "login"), 1.0);
    EXPECT_NEAR(jaro_winkler("MARTHA", "MARHTA"), 0.9611, 1e-4);
    EXPECT_NEAR(jaro_winkler("DWAYNE", "DUANE"), 0.84, 1e-4);
    EXPECT_NEAR(jaro_winkler("DIXON", "DICKSONX"), 0.8133, 1e-4);
    EXPECT_DOUBLE_EQ(jaro_winkler("abc", "xyz"), 0.0);
    // Multi-byte characters count once each.
    EXPECT_DOUBLE_EQ(jaro_winkler("é", "é"), 1.0);
    EXPECT_DOUBLE_EQ(jaro_winkler("é", "e"), 0.0);
}

struct HintCase {
    const char* word;
    std::vector<std::string> candidates;
    std::optional<std::string> expected;
};

class DidYouMean : public testing::TestWithParam<HintCase> {};

// The word is printed on failure, since parameterised cases have no other label.
TEST_P(DidYouMean, SuggestsOnlyCloseNames) {
    const auto& c = GetParam();
    EXPECT_EQ(did_you_mean(c.word, c.candidates), c.expected) << c.word;
}

const std::vector<std::string> kTopLongs{"help", "version", "api-key", "api-url"};
const std::vector<std::string> kTopSubs{"import", "login", "logout", "redfishtool", "help"};

// A case difference alone still counts as close: "Login" suggests login and "chassis" suggests
// Chassis. The words "foo", "nosuch" and "xyz" get nothing, and neither does the empty word.
INSTANTIATE_TEST_SUITE_P(
    Words, DidYouMean,
    testing::Values(HintCase{"api-ky", kTopLongs, "api-key"},
                    HintCase{"api-urk", kTopLongs, "api-url"}, HintCase{"helpp", kTopLongs, "help"},
                    HintCase{"foo", kTopLongs, std::nullopt}, HintCase{"", kTopLongs, std::nullopt},
                    HintCase{"logn", kTopSubs, "login"}, HintCase{"Login", kTopSubs, "login"},
                    HintCase{"logot", kTopSubs, "logout"},
                    HintCase{"nosuch", kTopSubs, std::nullopt},
                    HintCase{"xyz", kTopSubs, std::nullopt},
                    HintCase{"chassis", {"Chassis", "Systems", "help"}, "Chassis"},
                    HintCase{"Id", {"help", "version"}, std::nullopt}));

}  // namespace
}  // namespace keldra::cli
