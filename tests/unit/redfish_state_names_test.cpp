// The reset types and LED states a user names on the command line: each word the service knows
// is taken and selects the value of that name, anything else is refused before the configuration
// is read or a connection is made.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "cmd/redfish_tool/systems/systems_operations.hpp"
#include "error/any_error.hpp"
#include "keldra/user/v1/user.pb.h"
#include "proto/enum_names.hpp"

namespace keldra::redfish {
namespace {

using google::protobuf::EnumDescriptor;
namespace v1 = user::v1;

// One word list as the user types it, with what the program does with it.
struct StateKind {
    const char* name;
    const EnumDescriptor* values;
    std::string_view prefix;  // the full names' prefix, which the user leaves out
    std::set<std::string> words;
    // The full-name lookup, as a number when found.
    std::function<std::optional<int>(std::string_view)> lookup;
    // The operation the word is given to, for the system "1".
    std::function<Outcome(std::string, const apiclient::Settings&)> run;
    const char* refusal;  // the line a word the service does not know ends the run with
};

const StateKind kKinds[] = {
    {"ResetType",
     v1::ResetType_descriptor(),
     "RT_",
     {"ForceOff", "ForceOn", "ForceRestart", "GracefulRestart", "GracefulShutdown", "Nmi", "On",
      "Pause", "PowerCycle", "PushPowerButton", "Resume", "Suspend"},
     [](std::string_view name) -> std::optional<int> {
         const auto value = proto::reset_type_from_name(name);
         return value ? std::optional<int>(*value) : std::nullopt;
     },
     [](std::string word, const auto& settings) {
         return reset_system("1", std::move(word), settings);
     },
     "Invalid reset type\n"},
    {"IndicatorLed",
     v1::IndicatorLed_descriptor(),
     "ILED_",
     {"Blinking", "Lit", "Off"},
     [](std::string_view name) -> std::optional<int> {
         const auto value = proto::indicator_led_from_name(name);
         return value ? std::optional<int>(*value) : std::nullopt;
     },
     [](std::string word, const auto& settings) {
         return set_system_indicator_led("1", std::move(word), settings);
     },
     "Invalid indicator LED state\n"},
};

void PrintTo(const StateKind& kind, std::ostream* out) {
    *out << kind.name;
}

// Words close to known ones: the match is exact and case-sensitive, nothing is trimmed, and a
// number is not a name.
std::set<std::string> near_misses(const StateKind& kind) {
    std::set<std::string> misses = {"", " ", "0", "1", "-1", "Unknown", "RT_On", "ILED_Lit"};
    for (const auto& word : kind.words) {
        std::string lower = word, upper = word;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        misses.insert({lower, upper, " " + word, word + " ", word + "\n", word.substr(1),
                       std::string(kind.prefix) + word, word + std::string("\0x", 2)});
    }
    for (const auto& word : kind.words) misses.erase(word);
    return misses;
}

// The configuration loader of a run that got past its own checks: it counts its reads and stops
// the run there.
struct StopAtConfig {
    int reads = 0;
    apiclient::Settings settings{{}, [this]() -> Result<config::Config> {
                                     ++reads;
                                     return err(AnyError::message("stopped at the configuration"));
                                 }};
};

class StateNames : public testing::TestWithParam<StateKind> {};

// Every value the service declares can be named, the name selects that very value, and the
// words the user types are exactly the declared names less their prefix.
TEST_P(StateNames, EveryDeclaredValueRoundTripsThroughItsName) {
    const StateKind& kind = GetParam();
    std::set<std::string> declared_words;
    for (int i = 0; i < kind.values->value_count(); ++i) {
        const auto& value = *kind.values->value(i);
        EXPECT_EQ(kind.lookup(value.name()), value.number()) << value.name();
        ASSERT_TRUE(std::string_view(value.name()).starts_with(kind.prefix)) << value.name();
        declared_words.insert(value.name().substr(kind.prefix.size()));
    }
    EXPECT_EQ(declared_words, kind.words);
}

TEST_P(StateNames, KnownWordGoesOnToTheConnection) {
    for (const auto& word : GetParam().words) {
        StopAtConfig stop;
        const Outcome outcome = GetParam().run(word, stop.settings);
        ASSERT_FALSE(outcome.ok()) << word;
        const auto* message = outcome.error().get<MessageError>();
        ASSERT_NE(message, nullptr) << word << ": " << outcome.error().diagnostic();
        EXPECT_EQ(message->message, "stopped at the configuration") << word;
        EXPECT_EQ(stop.reads, 1) << word;
    }
}

TEST_P(StateNames, UnknownWordIsRefusedBeforeTheConfiguration) {
    const StateKind& kind = GetParam();
    for (const auto& word : near_misses(kind)) {
        EXPECT_EQ(kind.lookup(std::string(kind.prefix) + word), std::nullopt) << word;
        StopAtConfig stop;
        const Outcome outcome = kind.run(word, stop.settings);
        ASSERT_FALSE(outcome.ok()) << word;
        EXPECT_EQ(outcome.error().final_report(), kind.refusal) << word;
        EXPECT_EQ(stop.reads, 0) << word;
    }
}

// The lookup itself takes full names only: the bare word, another kind's name or a name with
// anything around it is not one.
TEST_P(StateNames, LookupTakesExactFullNamesOnly) {
    const StateKind& kind = GetParam();
    for (const auto& word : kind.words) {
        EXPECT_EQ(kind.lookup(word), std::nullopt) << word;
        EXPECT_EQ(kind.lookup(std::string(kind.prefix) + word + " "), std::nullopt) << word;
        // Built by appending: GCC 12 at -O3 warns falsely on "literal" + std::string&&.
        EXPECT_EQ(kind.lookup(std::string(" ").append(kind.prefix).append(word)), std::nullopt)
            << word;
        std::string lower_prefix(kind.prefix);
        for (auto& c : lower_prefix) c = static_cast<char>(std::tolower(c));
        EXPECT_EQ(kind.lookup(lower_prefix + word), std::nullopt) << word;
        EXPECT_EQ(kind.lookup(std::string_view(std::string(kind.prefix) + word + '\0')),
                  std::nullopt)
            << word;
    }
    EXPECT_EQ(kind.lookup(kind.prefix), std::nullopt);
    EXPECT_EQ(kind.lookup(""), std::nullopt);
    for (const auto& other : kKinds) {
        if (other.values == kind.values) continue;
        for (const auto& word : other.words) {
            EXPECT_EQ(kind.lookup(std::string(other.prefix) + word), std::nullopt) << word;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StateNames, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keldra::redfish
