// A write operation refuses a missing id or a bad value before it reads the configuration or
// connects, and ends the run with its own line as it stands.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "cmd/redfish_tool/resource_kinds.hpp"
#include "cmd/redfish_tool/systems/systems_operations.hpp"
#include "cmd/redfish_tool/write_operations.hpp"

namespace keldra::redfish {
namespace {

struct RefusalCase {
    // Used only as the test name, so it must be a valid gtest identifier.
    const char* name;
    // Runs one write operation with the given settings.
    std::function<Outcome(const apiclient::Settings&)> run;
    // The exact text the run must end with, including its trailing newline.
    std::string line;
};

// Each row leaves out the id or gives a value the operation rejects. Value checks are
// case-sensitive, so "on" and "lit" fail.
const RefusalCase kRefusals[] = {
    {"ResetWithoutId", [](const auto& s) { return reset_system(std::nullopt, "On", s); },
     "An id arg is required\n"},
    // The id is checked first, so a bad value without an id still asks for the id.
    {"ResetWithoutIdAndBadType", [](const auto& s) { return reset_system(std::nullopt, "on", s); },
     "An id arg is required\n"},
    {"ResetWithBadType", [](const auto& s) { return reset_system("1", "on", s); },
     "Invalid reset type\n"},
    {"LedWithoutId", [](const auto& s) { return set_system_indicator_led(std::nullopt, "Lit", s); },
     "An id arg is required\n"},
    {"LedWithBadState", [](const auto& s) { return set_system_indicator_led("1", "lit", s); },
     "Invalid indicator LED state\n"},
    {"ChassisAssetTagWithoutId",
     [](const auto& s) { return set_member_asset_tag<ChassisKind>(std::nullopt, "t", s); },
     "An id arg is required\n"},
    {"SystemAssetTagWithoutId",
     [](const auto& s) { return set_member_asset_tag<SystemsKind>(std::nullopt, "", s); },
     "An id arg is required\n"},
};

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, EndsWithItsLineBeforeReadingTheFile) {
    int reads = 0;
    // The configuration loader only counts its calls and returns an empty Config. Any read would
    // show up in `reads`, so each refusal must come before loading.
    const apiclient::Settings settings{{}, [&reads]() -> Result<config::Config> {
                                           ++reads;
                                           return config::Config{};
                                       }};
    const Outcome outcome = GetParam().run(settings);
    ASSERT_FALSE(outcome.ok());
    // The error must be a VerbatimError. The diagnostic is printed if it is some other kind.
    const auto* verbatim = outcome.error().get<VerbatimError>();
    ASSERT_NE(verbatim, nullptr) << outcome.error().diagnostic();
    EXPECT_EQ(verbatim->line, GetParam().line);
    // final_report must give back the line unchanged, with no added prefix.
    EXPECT_EQ(outcome.error().final_report(), GetParam().line);
    EXPECT_EQ(reads, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Refusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RequireId, PassesAnyIdThroughUnchanged) {
    // require_id only checks that an id is present. Empty ids and ids with spaces pass through
    // unchanged.
    for (const char* id : {"", "1", "a b"}) {
        auto got = require_id(std::string(id));
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(*got, id);
    }
}

}  // namespace
}  // namespace keldra::redfish
