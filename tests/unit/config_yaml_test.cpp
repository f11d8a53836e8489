/*
 * Checks the two directions of the configuration file: config_yaml writes a Config as YAML text,
 * read_config reads text back into one, and yaml_scalar gives the form of a single value. Round
 * trips over a list of awkward strings and over seeded random ones demand that the written text
 * read back as the same Config, while exact-form tables pin down the bytes written. A table of
 * files fixes which YAML is a Config and which is not, and a bounds suite checks that nesting or
 * alias repetition past the limits makes the whole file unreadable. read_as_config and round_trip
 * carry the round-trip, table and bounds checks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "config/config_reader.hpp"
#include "config/yaml_scalar_writer.hpp"

namespace keldra::config {
namespace {

// The Config the text reads as; running out of memory is not expected here.
std::optional<Config> read_as_config(std::string_view yaml) {
    // read_config keeps a failed reading apart from the verdict: its value is itself an optional
    // Config, empty for text that reads fine but is no Config. A failed reading is flagged here
    // and then also gives nullopt, so the later comparison fails too.
    auto read = read_config(yaml);
    EXPECT_TRUE(read.ok());
    return read.ok() ? *read : std::nullopt;
}

// Writes the Config and reads the text back; a Config that cannot be written, such as one whose
// key is not UTF-8, gives nullopt, which never equals the Config it is compared with.
std::optional<Config> round_trip(const Config& config) {
    auto yaml = config_yaml(config);
    EXPECT_TRUE(yaml.ok());
    if (!yaml.ok()) return std::nullopt;
    // The file carries one more line break after the YAML.
    return read_as_config(yaml.value() + "\n");
}

// Each parameter is one text, most of them ones that YAML written plain would read as another
// value, another kind of node, or with characters lost.
class AwkwardText : public testing::TestWithParam<std::string> {};

TEST_P(AwkwardText, ReadsBackUnchangedAsKeyAndUrl) {
    // The same text fills both api_key and the optional api_url, so each string is checked in both
    // places, including where a written URL must not be mistaken for the null form.
    const Config config{GetParam(), GetParam()};
    auto yaml = config_yaml(config);
    // Asserting first means yaml.value() in the failure message below is only read when the
    // writing succeeded.
    ASSERT_TRUE(yaml.ok());
    EXPECT_EQ(round_trip(config), config) << yaml.value();
}

// Covers texts YAML would otherwise take as null, booleans, numbers, times or dates, indicators
// and comments, leading or trailing spaces, line breaks at either end, tabs, carriage returns,
// other control characters and multi-byte characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, AwkwardText,
    testing::Values("", "~", "null", "Null", "NULL", "true", "False", "yes", "off", "123", "-1",
                    "+1", "1.5", "1e3", ".inf", "-.inf", ".nan", "0x1F", "0o17", "1_000",
                    "12:30:00", "2001-12-14", " lead", "trail ", "a: b", "a:b", "a:", "#x", "a #b",
                    "a#b", "- x", "-", "--- x", "...", "? x", "[a]", "{a: b}", "a, b", "*ref",
                    "&anchor", "!tag", "|", ">", "'", "\"", "it's", "\\", "%YAML", "@x", "`x", "=",
                    "<<", "multi\nline", "trailing\n", "\nleading", "  indented\nnext", "a\n\nb",
                    "a\n  \nb", "only\n\n", "\n", "\n\n", "tab\there", "\t", "cr\rlf", "crlf\r\n",
                    "nul\0x", "bell\a", "del\x7F", "gr\xC3\xBC\xC3\x9F", "\xE2\x82\xAC 5",
                    "\xF0\x9F\x98\x80", "nel\xC2\x85", "ls\xE2\x80\xA8", "bom\xEF\xBB\xBF",
                    "nbsp\xC2\xA0", "https://api.example.com:443/x?y=1#z",
                    "ak_live_0123456789abcdef"));

// Builds 3000 texts of zero to seven pieces drawn from 24, mixing plain characters, indicators,
// white space and multi-byte sequences; the fixed seed 12345 makes every run try the same texts.
TEST(ConfigYaml, RandomTextsReadBackUnchanged) {
    const std::vector<std::string> pieces{
        "a", " ", "\n",       "\t",       "'", "\"", ":", "#", "-", "?", "\\", "\r",
        "0", "~", "\xC3\xA9", "\xC2\x85", "|", ">",  "[", "!", "&", "*", "%",  "\xE2\x80\xA8"};
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = int(random() % 8);
        for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
        const Config config{text, text};
        auto yaml = config_yaml(config);
        ASSERT_TRUE(yaml.ok());
        // ASSERT stops at the first text that fails, so the output shows one offending YAML rather
        // than many.
        ASSERT_EQ(round_trip(config), config) << yaml.value();
    }
}

// Fixes the exact file: plain scalars where nothing can misread, '' for an empty key, null for a
// missing URL, single quotes for texts that would read as a number or null, a |- block for text
// without a final line break and | when it ends in one; text that is not UTF-8 cannot be written.
TEST(ConfigYaml, FileForms) {
    EXPECT_EQ(config_yaml(Config{"key123", "https://api.example.com"}).value(),
              "api_key: key123\napi_url: https://api.example.com\n");
    EXPECT_EQ(config_yaml(Config{}).value(), "api_key: ''\napi_url: null\n");
    EXPECT_EQ(config_yaml(Config{"123", "null"}).value(), "api_key: '123'\napi_url: 'null'\n");
    EXPECT_EQ(config_yaml(Config{"a\nb", std::nullopt}).value(),
              "api_key: |-\n  a\n  b\napi_url: null\n");
    EXPECT_EQ(config_yaml(Config{"a\nb\n", std::nullopt}).value(),
              "api_key: |\n  a\n  b\napi_url: null\n");
    EXPECT_FALSE(config_yaml(Config{"\xFF", std::nullopt}).ok());
}

// Multi-byte characters are kept as they are, next to the escapes of the ones a scalar cannot
// hold; the stored file depends on the exact form.
TEST(ConfigYaml, ScalarFormsWithMultiByteText) {
    // Each row pairs a text with its scalar form. A line break alone picks a block scalar, as in
    // the last row; once any character needs an escape the whole text is double-quoted, with the
    // line break escaped as \n too, as the row before it shows, while multi-byte characters
    // needing no escape stay as raw bytes.
    const std::pair<std::string, std::string> table[] = {
        {"gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},
        {"\xC3\xA9\x01\xE2\x82\xAC", "\"\xC3\xA9\\x01\xE2\x82\xAC\""},
        {"\xF0\x9F\x98\x80\tx\xE2\x80\xA8\xC3\xA9", "\"\xF0\x9F\x98\x80\\tx\\L\xC3\xA9\""},
        {"nel\xC2\x85\xC2\xA0", "\"nel\\N\xC2\xA0\""},
        {"bom\xEF\xBB\xBF\xEF\xBF\xBD", "\"bom\\uFEFF\xEF\xBF\xBD\""},
        {"\xC2\x9F\xE2\x82\xAC\n", "\"\\x9F\xE2\x82\xAC\\n\""},
        {"\xE2\x82\xAC\n\xC3\xA9", "|-\n  \xE2\x82\xAC\n  \xC3\xA9"},
    };
    for (const auto& [text, form] : table) EXPECT_EQ(yaml_scalar(text), form) << text;
}

// One file and the Config it must read as, or nullopt when the file reads fine but is no Config.
struct ReadCase {
    const char* yaml;
    std::optional<Config> expected;
};

class ReadsAs : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadsAs, Expected) {
    EXPECT_EQ(read_as_config(GetParam().yaml), GetParam().expected) << GetParam().yaml;
}

// An api_url that is absent, null, ~, empty or tagged !!null gives no URL, while a quoted 'null'
// is the text; a scalar api_key reads as its text, so ~ and an empty value give "~" and "". Other
// keys are ignored whatever their values, anchors or repeats, even complex keys holding api_key. A
// missing api_key, a repeated api_key or api_url, a collection as either value directly or through
// an alias, an undefined alias, a second document and a syntax error each make the file no Config.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadsAs,
    testing::Values(
        ReadCase{"api_key: k\napi_url: http://u\n\n", Config{"k", "http://u"}},
        ReadCase{"api_key: k\n", Config{"k", std::nullopt}},
        ReadCase{"api_key: k\napi_url: null\n", Config{"k", std::nullopt}},
        ReadCase{"api_key: k\napi_url: ~\n", Config{"k", std::nullopt}},
        ReadCase{"api_key: k\napi_url:\n", Config{"k", std::nullopt}},
        ReadCase{"api_key: k\napi_url: !!null x\n", Config{"k", std::nullopt}},
        ReadCase{"api_key: k\napi_url: ''\n", Config{"k", ""}},
        ReadCase{"api_key: k\napi_url: 'null'\n", Config{"k", "null"}},
        ReadCase{"api_key: ~\n", Config{"~", std::nullopt}},
        ReadCase{"api_key:\n", Config{"", std::nullopt}},
        ReadCase{"api_key: 0x1F\napi_url: 8080\n", Config{"0x1F", "8080"}},
        ReadCase{"---\napi_key: k\n...\n", Config{"k", std::nullopt}},
        ReadCase{"{api_key: k, api_url: u}", Config{"k", "u"}},
        ReadCase{"other: [1, {x: y}]\napi_key: k\nmore: {a: b}\n", Config{"k", std::nullopt}},
        ReadCase{"? [complex]\n: value\napi_key: k\n", Config{"k", std::nullopt}},
        ReadCase{"x: &a shared\napi_key: *a\n", Config{"shared", std::nullopt}},
        // An alias repeats the text of its scalar, and whether it reads as null.
        ReadCase{"n: &n ~\napi_key: *n\napi_url: *n\n", Config{"~", std::nullopt}},
        ReadCase{"n: &n '~'\napi_key: k\napi_url: *n\n", Config{"k", "~"}},
        ReadCase{"? &c [complex]\n: value\napi_key: k\nother: *c\n", Config{"k", std::nullopt}},
        ReadCase{"? {api_key: a}\n: value\napi_key: k\n", Config{"k", std::nullopt}},
        ReadCase{"inner: {api_key: a, api_key: b}\napi_key: k\n", Config{"k", std::nullopt}},
        ReadCase{"other: x\nother: y\napi_key: k\n", Config{"k", std::nullopt}},
        // Not a Config:
        ReadCase{"", std::nullopt}, ReadCase{"# only a comment\n", std::nullopt},
        ReadCase{"api_url: http://u\n", std::nullopt}, ReadCase{"api_key: [\n", std::nullopt},
        ReadCase{"- api_key\n", std::nullopt}, ReadCase{"just text\n", std::nullopt},
        ReadCase{"api_key: a\napi_key: b\n", std::nullopt},
        ReadCase{"api_key: a\napi_url: u\napi_url: v\n", std::nullopt},
        ReadCase{"api_key: [a]\n", std::nullopt}, ReadCase{"api_key: {a: b}\n", std::nullopt},
        ReadCase{"api_key: k\napi_url: [u]\n", std::nullopt},
        ReadCase{"x: &a [1]\napi_key: *a\n", std::nullopt},
        ReadCase{"api_key: *nowhere\n", std::nullopt},
        ReadCase{"api_key: a\n---\napi_key: b\n", std::nullopt},
        ReadCase{"api_key: \"unterminated\n", std::nullopt}));

// The bounds of definition files hold for the configuration too: past them the whole file
// does not read as a Config, however well formed the rest of it is.
struct BoundsCase {
    // The test's name, printed by PrintTo and used by the name generator below.
    const char* name;
    std::string other;  // the value of a key beside a valid api_key
    bool reads;
};

// Prints only the name, so gtest does not print parameters that run to megabytes of text.
void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.name;
}

// nested(3) is "[[[]]]": depth empty sequences one inside the other, adding depth levels of
// nesting.
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// `count` aliases of `anchored` in one flow sequence.
std::string aliases_of(const std::string& anchored, std::size_t count) {
    // aliases_of("x", 2) is "[&a x, *a, *a]": one anchored node and count aliases of it, so a
    // reader that repeats aliases pays count times the anchored node's size and node count.
    std::string yaml = "[&a " + anchored;
    for (std::size_t i = 0; i < count; ++i) yaml += ", *a";
    return yaml + "]";
}

// An alias of `anchored`, `depth` sequences deep beside it.
std::string alias_inside(const std::string& anchored, std::size_t depth) {
    // alias_inside("x", 2) is "[&a x, [[*a]]]": counting the top mapping as level 1, the outer
    // sequence is level 2 and the repeated node starts at level depth + 3.
    return "[&a " + anchored + ", " + std::string(depth, '[') + "*a" + std::string(depth, ']') +
           "]";
}

// Fifteen empty mappings in one sequence: little text but many nodes, so each alias of it costs in
// node count rather than bytes.
const std::string kFifteenEmpty = "[{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}]";
// A double-quoted scalar of 100000 bytes; a thousand aliases of a node that keeps it go past the
// bounds, as AliasesOfAKeptMember shows.
const std::string kLargeText = "\"" + std::string(100'000, 'x') + "\"";

class WithinBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(WithinBounds, OrNotAConfig) {
    // The case's text is the value of a key the reader otherwise ignores, so only a bound can turn
    // the file away.
    const std::string yaml = "api_key: k\nother: " + GetParam().other + "\n";
    const std::optional<Config> expected =
        GetParam().reads ? std::optional(Config{"k", std::nullopt}) : std::nullopt;
    EXPECT_EQ(read_as_config(yaml), expected);
}

// Depth: the top mapping is level 1 and nested(127) adds 127, reaching 128, the most allowed. In
// AliasOfADeepKeptMember with depth 5 the alias at level 5 + 3 = 8 repeats the mapping, whose kept
// value nested(120) reaches level 128; with depth 6 it reaches 129 and fails. Left-out keys and
// members add nothing, so the left-out shapes pass at depth 100 or with a thousand aliases.
INSTANTIATE_TEST_SUITE_P(
    ConfigReader, WithinBounds,
    // The top mapping is the first of the 128 levels.
    testing::Values(
        BoundsCase{"NestedToTheLimit", nested(127), true},
        BoundsCase{"OneLevelTooDeep", nested(128), false},
        BoundsCase{"NestedAHundredThousandDeep", nested(100'000), false},
        BoundsCase{"FewAliasesOfALargeText", aliases_of(std::string(1 << 20, 'x'), 8), true},
        BoundsCase{"ManyAliasesOfALargeText", aliases_of(std::string(1 << 20, 'x'), 200'000),
                   false},
        BoundsCase{"SomeAliasesOfEmptyMappings", aliases_of(kFifteenEmpty, 2'000), true},
        BoundsCase{"ManyAliasesOfEmptyMappings", aliases_of(kFifteenEmpty, 30'000), false},
        // An alias repeats its node as it was read: members left out for their collection keys
        // are no part of it, in cost or in height, nor is a value a repeated key replaced.
        BoundsCase{"AliasesOfALeftOutKey", aliases_of("{? [" + kLargeText + "] : v, k: 1}", 1'000),
                   true},
        BoundsCase{"AliasesOfALeftOutMember",
                   aliases_of("{? [k] : " + kLargeText + ", k: 1}", 1'000), true},
        BoundsCase{"AliasesOfAReplacedValue", aliases_of("{k: " + kLargeText + ", k: 1}", 1'000),
                   true},
        BoundsCase{"AliasesOfAKeptMember", aliases_of("{? [k] : v, k: " + kLargeText + "}", 1'000),
                   false},
        BoundsCase{"AliasOfADeepLeftOutKey", alias_inside("{? " + nested(120) + " : v, k: 1}", 100),
                   true},
        BoundsCase{"AliasOfADeepLeftOutMember",
                   alias_inside("{? [k] : " + nested(120) + ", k: 1}", 100), true},
        BoundsCase{"AliasOfADeepKeptMember", alias_inside("{? [k] : v, k: " + nested(120) + "}", 5),
                   true},
        BoundsCase{"AliasOfADeepKeptMemberTooDeep",
                   alias_inside("{? [k] : v, k: " + nested(120) + "}", 6), false}),
    [](const testing::TestParamInfo<BoundsCase>& info) { return info.param.name; });

// Writes the text as UTF-16 little-endian behind its byte order mark FF FE, each ASCII byte
// followed by a zero byte; the reader must give the same Config as for the UTF-8 text.
TEST(ConfigReader, Utf16WithByteOrderMark) {
    const std::string text = "api_key: k\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : text) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(read_as_config(utf16), (Config{"k", std::nullopt}));
}

}  // namespace
}  // namespace keldra::config
