// A level's rows give both the grammar and the parse; a chosen word without a row gives no
// record rather than some other row's.
#include "cmd/shared/subcommand_rows.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace keldra {
namespace {

constexpr std::array<SubcommandRow<int>, 2> kRows{{
    {"one", [](cli::Level l) { return l; },
     [](const cli::Matches&) { return std::optional<int>(1); }},
    {"two", [](cli::Level l) { return l; },
     [](const cli::Matches& m) {
         return m.is_present("x") ? std::optional<int>(2) : std::nullopt;
     }},
}};

cli::Matches chose(std::string word, bool with_x) {
    cli::Matches level;
    level.subcommand_name = std::move(word);
    level.subcommand = std::make_unique<cli::Matches>();
    if (with_x) level.subcommand->flags.insert("x");
    return level;
}

TEST(SubcommandRows, DefineEveryRowNamedByItsWordInOrder) {
    const auto levels = define_rows<int>(kRows);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].name, "one");
    EXPECT_EQ(levels[1].name, "two");
}

TEST(SubcommandRows, ParseTheChosenRowOnly) {
    struct Case {
        const char* word;
        bool with_x;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"one", false, 1},
        {"two", true, 2},
        {"two", false, std::nullopt},   // the row's own refusal passes up
        {"three", true, std::nullopt},  // no row: no record, never a default
        {"", false, std::nullopt},      // nothing chosen
        {"One", false, std::nullopt},   // words compare exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_chosen<int>(kRows, chose(c.word, c.with_x)), c.expected) << c.word;
    }
}

}  // namespace
}  // namespace keldra
