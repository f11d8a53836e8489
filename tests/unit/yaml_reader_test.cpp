// The document as a whole: structure, keys, encodings, the refusals and their places, and the
// bounds that keep hostile input cheap.
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "yaml/yaml_reader.hpp"

namespace keldra::yaml {
namespace {

using json = nlohmann::json;

json read_ok(std::string_view yaml) {
    auto doc = read_document(yaml);
    EXPECT_TRUE(doc.ok()) << (doc.ok() ? "" : doc.error().diagnostic());
    return doc.ok() ? **doc : json();
}

TEST(YamlReader, MappingsSequencesAndNesting) {
    EXPECT_EQ(read_ok("a: 1\nb: [x, 'y', {c: null}]\nd:\n  - e\n  - f: g\n"),
              json::parse(R"({"a":1,"b":["x","y",{"c":null}],"d":["e",{"f":"g"}]})"));
}

TEST(YamlReader, JsonTextReadsAsYaml) {
    EXPECT_EQ(read_ok(R"({"id": "x", "n": -3, "f": 2.5, "l": [true, null], "o": {}})"),
              json::parse(R"({"id":"x","n":-3,"f":2.5,"l":[true,null],"o":{}})"));
}

TEST(YamlReader, LaterOfTwoEqualKeysWins) {
    EXPECT_EQ(read_ok("a: 1\nb: 2\na: 3\n"), json::parse(R"({"a":3,"b":2})"));
    EXPECT_EQ(read_ok(R"({"a": {"x": 1}, "a": "y"})"), json::parse(R"({"a":"y"})"));
}

TEST(YamlReader, KeysAreTheirScalarText) {
    const json doc = read_ok("5: a\n0x10: b\n~: c\n'q': d\n? \n: e\ntrue: f\n1.50: g\n");
    EXPECT_EQ(doc, json::parse(R"({"5":"a","0x10":"b","~":"c","q":"d","":"e","true":"f",
                                  "1.50":"g"})"));
}

TEST(YamlReader, KeysKeepByteOrder) {
    EXPECT_EQ(read_ok("b: 1\nB: 2\na: 3\n").dump(), R"({"B":2,"a":3,"b":1})");
}

TEST(YamlReader, AliasesRepeatTheirAnchoredNode) {
    EXPECT_EQ(read_ok("base: &b {x: 1, y: [2]}\ncopy: *b\nk: &k 5\nn: *k\n*k : key\n"),
              json::parse(R"({"base":{"x":1,"y":[2]},"copy":{"x":1,"y":[2]},"k":5,"n":5,
                               "5":"key"})"));
    // Merge keys are not part of YAML 1.2: "<<" is a key like any other.
    EXPECT_EQ(read_ok("a: &a {x: 1}\nb: {<<: *a}\n")["b"], json::parse(R"({"<<":{"x":1}})"));
}

// A key is its text, whatever a tag or the core schema would make of it as a value; an anchor
// on the key changes nothing about that.
class AnchoredKey : public testing::TestWithParam<std::string> {};

TEST_P(AnchoredKey, ReadsAsTheSameKeyWithoutItsAnchor) {
    const std::string& key = GetParam();
    const json plain = read_ok("{" + key + " : v}");
    EXPECT_EQ(read_ok("{&a " + key + " : v}"), plain);
    EXPECT_EQ(read_ok("&a " + key + " : v\n"), plain);
    // An alias of it as a key repeats that text.
    EXPECT_EQ(read_ok("{&a " + key + " : v, m: {*a : w}}")["m"],
              json::object({{plain.begin().key(), "w"}}));
}

INSTANTIATE_TEST_SUITE_P(YamlReader, AnchoredKey,
                         testing::Values("!!int model", "!!float model", "!!bool yes",
                                         "!!null none", "!!int 0x1F", "!!str 5", "007", "~",
                                         "'quoted'", "plain"));

// Repeated as a value, an anchored key is read as a value there, as the same scalar anywhere
// else would be.
TEST(YamlReader, AliasOfAnAnchoredKeyAsAValue) {
    EXPECT_EQ(read_ok("{&a !!int 0x1F : v, b: *a}"), json::parse(R"({"0x1F":"v","b":31})"));
    EXPECT_EQ(read_ok("{&a !!str 5 : v, b: *a}"), json::parse(R"({"5":"v","b":"5"})"));
}

struct Reading {
    std::string name;
    std::string input;
    std::string expected_json;
};

void PrintTo(const Reading& c, std::ostream* os) {
    *os << c.name;
}

class AnchorNames : public testing::TestWithParam<Reading> {};

TEST_P(AnchorNames, AliasMeansTheLatestNodeOfItsName) {
    EXPECT_EQ(read_ok(GetParam().input), json::parse(GetParam().expected_json));
}

INSTANTIATE_TEST_SUITE_P(
    Redefined, AnchorNames,
    testing::Values(
        Reading{"InnerRedefinesOpenOuter", "&a [&a b, *a]", R"(["b","b"])"},
        Reading{"InnerKeepsNameAfterOuterCloses", "[&a [&a b], *a]", R"([["b"],"b"])"},
        Reading{"SiblingsInTurn", "[&a x, *a, &a y, *a]", R"(["x","x","y","y"])"},
        Reading{"InnerMappingOutlivesOuter", "{k: &a [&a {x: 1}, *a], l: *a}",
                R"({"k":[{"x":1},{"x":1}],"l":{"x":1}})"},
        Reading{"CopyKeepsWhatItMeantThen", "[&a [1], &b [*a], &a 2, *a, *b]",
                R"([[1],[[1]],2,2,[[1]]])"},
        Reading{"KeyRedefinedByValue", "{&a k: &a v, *a : w}", R"({"k":"v","v":"w"})"},
        // An anchored node whose place a repeated key takes is still what aliases
        // mean, and so is one inside it.
        Reading{"ValueOfARepeatedKey", "{a: &x [1, 2], a: 3, b: *x}", R"({"a":3,"b":[1,2]})"},
        Reading{"InsideTheValueOfARepeatedKey", "{a: {p: &x [1]}, a: 0, b: *x}",
                R"({"a":0,"b":[1]})"},
        Reading{"InsideARedefinedNodeOfARepeatedKey",
                "{a: &o [&i [1]], a: 0, b: &o 2, c: *i, d: *o}", R"({"a":0,"b":2,"c":[1],"d":2})"},
        Reading{"AnchoredKeyAsValueAndKey", "{&k 007: a, b: *k, *k : c}", R"({"007":"c","b":7})"},
        Reading{"TextOfARepeatedKey", "{a: &s text, a: 1, b: *s, *s : k}",
                R"({"a":1,"b":"text","text":"k"})"}),
    [](const testing::TestParamInfo<Reading>& info) { return info.param.name; });

// Aliases find their node where it was built, as the sequences around it grow and move it.
TEST(YamlReader, AliasesFollowTheirNodeAsItsSequenceGrows) {
    std::string yaml = "[&a [x], &s some text of length, &n 5";
    for (int i = 0; i < 10'000; ++i) yaml += ", y";
    const json doc = read_ok(yaml + ", *a, *s, *n]");
    EXPECT_EQ(doc[10'003], json::parse(R"(["x"])"));
    EXPECT_EQ(doc[10'004], "some text of length");
    EXPECT_EQ(doc[10'005], 5u);
}

TEST(YamlReader, ModerateReuseThroughAliasesIsAllowed) {
    std::string yaml = "a: &a [";
    for (int i = 0; i < 100; ++i) yaml += "x, ";
    yaml += "x]\nb: [";
    for (int i = 0; i < 300; ++i) yaml += "*a, ";
    yaml += "*a]\n";
    const json doc = read_ok(yaml);
    EXPECT_EQ(doc["b"].size(), 301u);
    EXPECT_EQ(doc["b"][300].size(), 101u);
}

TEST(YamlReader, LoneDocumentMarkerIsOneNullDocument) {
    EXPECT_TRUE(read_ok("---\n").is_null());
    EXPECT_TRUE(read_ok("# c\n--- # c\n...\n").is_null());
    EXPECT_EQ(read_ok("--- 5\n"), json(5u));
    EXPECT_EQ(read_ok("%YAML 1.1\n---\na: 1\n"), json::parse(R"({"a":1})"));
}

TEST(YamlReader, ByteOrderMarks) {
    using namespace std::string_literals;
    const json expected = json::parse(R"({"id":"é","n":[1]})");
    EXPECT_EQ(read_ok("\xEF\xBB\xBFid: \xC3\xA9\nn: [1]\n"), expected);
    const std::string text = "id: \xC3\xA9\nn: [1]\n";
    std::string le = "\xFF\xFE"s, be = "\xFE\xFF"s;
    for (unsigned char c : text) {
        const char16_t unit = c == 0xC3 ? 0 : (c == 0xA9 ? u'é' : c);
        if (c == 0xC3) continue;
        le += static_cast<char>(unit & 0xFF);
        le += static_cast<char>(unit >> 8);
        be += static_cast<char>(unit >> 8);
        be += static_cast<char>(unit & 0xFF);
    }
    EXPECT_EQ(read_ok(le), expected);
    EXPECT_EQ(read_ok(be), expected);
    // A character beyond the basic plane, as a surrogate pair.
    EXPECT_EQ(read_ok("\xFF\xFEv\0:\0 \0=\xD8\x00\xDE"s), json::parse(R"({"v":"😀"})"));
}

struct Refusal {
    std::string name;
    std::string input;
    std::string message;  // the whole message, or its start when `prefix_only`
    std::optional<std::size_t> line;
    std::optional<std::size_t> column;
    bool prefix_only = false;
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class YamlRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(YamlRefusal, MessageAndPlace) {
    const Refusal& c = GetParam();
    auto doc = read_document(c.input);
    ASSERT_FALSE(doc.ok()) << (*doc)->dump();
    const YamlError* e = doc.error().get<YamlError>();
    ASSERT_NE(e, nullptr) << doc.error().diagnostic();
    if (c.prefix_only) {
        EXPECT_TRUE(e->message.starts_with(c.message)) << e->message;
    } else {
        EXPECT_EQ(e->message, c.message);
    }
    EXPECT_EQ(e->line, c.line);
    EXPECT_EQ(e->column, c.column);
}

using namespace std::string_literals;
const std::string kTwoDocs =
    "deserializing from YAML containing more than one document is not supported";

INSTANTIATE_TEST_SUITE_P(
    Cases, YamlRefusal,
    testing::Values(
        Refusal{"Empty", "", "EOF while parsing a value", {}, {}},
        Refusal{"OnlyBlanks", "  \n\n\t\n", "EOF while parsing a value", {}, {}},
        Refusal{"OnlyComments", "# one\n  # two\n", "EOF while parsing a value", {}, {}},
        Refusal{"TabsAndComments", "\t# one\r\n \t\n#", "EOF while parsing a value", {}, {}},
        Refusal{"OnlyBom", "\xEF\xBB\xBF", "EOF while parsing a value", {}, {}},
        Refusal{"TwoDocuments", "a: 1\n---\nb: 2\n", kTwoDocs, {}, {}},
        Refusal{"TwoMarkers", "---\n---\n", kTwoDocs, {}, {}},
        Refusal{"SecondDocumentBroken", "a: 1\n--- [\n", kTwoDocs, {}, {}},
        Refusal{"UnclosedFlow", "a: [1, 2\n", "did not find expected ',' or ']'", 2, 1, true},
        Refusal{"BadIndent", "a: 1\n b: 2\n", "mapping values are not allowed in this context", 2,
                3},
        Refusal{"TabIndent", "a:\n\tb: 1\n", "found character that cannot start any token", 2, 1,
                true},
        Refusal{"ControlCharacter", "a: 1\nb: \x01\n", "control characters are not allowed", 2, 4},
        Refusal{"BadUtf8", "a: 1\nbc: x\xFF\n", "invalid leading UTF-8 octet", 2, 6},
        Refusal{"BareUtf16", "a\0:\0 \0b\0"s, "control characters are not allowed", 1, 2},
        Refusal{"OddUtf16",
                "\xFF\xFE"
                "a\0:\0 \0b"s,
                "incomplete UTF-16 character", 1, 4},
        Refusal{"LoneLowSurrogate", "\xFF\xFE\n\0a\0\x00\xDC"s, "unexpected low surrogate area", 2,
                2},
        Refusal{"BrokenPair", "\xFE\xFF\xD8\x00\x00\x61"s, "expected low surrogate area", 1, 1},
        Refusal{"UnknownAnchor", "a: 1\nb: *nope\n", "unknown anchor", 2, 4},
        Refusal{"SelfAlias", "a: &x [1, *x]\n", "recursion limit exceeded", 1, 11},
        // The latest node of the name is still open, though an earlier one is complete.
        Refusal{"AliasToOpenRedefinition", "a: &x 1\nb: &x [*x]\n", "recursion limit exceeded", 2,
                8},
        Refusal{"AliasToOpenOuter", "&a [&b [*a]]", "recursion limit exceeded", 1, 9},
        Refusal{"MappingKey", "? {a: 1}\n: v\n", "a mapping cannot be a mapping key", 1, 3},
        Refusal{"SequenceKey", "[1]: v\n", "a sequence cannot be a mapping key", 1, 1},
        Refusal{"AliasedMappingKey", "a: &m {x: 1}\n*m : v\n", "a mapping cannot be a mapping key",
                2, 1},
        Refusal{"BadIntTag", "a: !!int 12x\n", "invalid value `12x` for tag !!int", 1, 4},
        Refusal{"BadBoolTag", "a: !!bool yes\n", "invalid value `yes` for tag !!bool", 1, 4},
        // A key is its text, but repeated as a value it is read as one, where the alias is.
        Refusal{"AliasOfATaggedKeyAsAValue", "&k !!int model: M\nb: *k\n",
                "invalid value `model` for tag !!int", 2, 4}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

std::string nested(std::size_t depth, std::string_view open, std::string_view close) {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) s += open;
    s += "x";
    for (std::size_t i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(YamlBounds, NestingUpTo128LevelsIsRead) {
    const json doc = read_ok(nested(128, "[", "]"));
    const json* p = &doc;
    for (int i = 0; i < 128; ++i) p = &p->at(0);
    EXPECT_EQ(*p, "x");
    EXPECT_TRUE(read_ok(nested(127, "{a: ", "}")).is_object());
}

TEST(YamlBounds, DeeperNestingIsRefusedWhereItStarts) {
    for (const auto& input : {nested(129, "[", "]"), nested(129, "{a: ", "}")}) {
        auto doc = read_document(input);
        ASSERT_FALSE(doc.ok());
        EXPECT_EQ(doc.error().diagnostic(),
                  "Error(\"recursion limit exceeded\", line: 1, column: " +
                      std::to_string(input[0] == '[' ? 129 : 513) + ")");
    }
}

TEST(YamlBounds, NestingBombFailsFast) {
    const auto start = std::chrono::steady_clock::now();
    auto doc = read_document(std::string(10'000'000, '['));
    EXPECT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().get<YamlError>()->message, "recursion limit exceeded");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(YamlBounds, AliasesCannotNestPastTheDepthLimit) {
    std::string yaml = "a: &a " + nested(100, "[", "]") + "\nb: " + nested(28, "[", "]");
    EXPECT_TRUE(read_document(yaml).ok() == true);
    yaml.replace(yaml.find("x", yaml.find("b: ")), 1, "*a");
    auto doc = read_document(yaml);
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().get<YamlError>()->message, "recursion limit exceeded");
}

// The height an alias adds is that of its node as it stands when its anchor closes. Each case
// is one anchored node, then an alias of it `wrapped` sequences deep in a mapping's member.
struct HeightCase {
    std::string name;
    std::string anchored;
    std::size_t wrapped;
    bool admitted;
};

void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.name;
}

class AliasHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(AliasHeight, IsThatOfTheClosedNode) {
    const HeightCase& c = GetParam();
    std::string wrapper = nested(c.wrapped, "[", "]");
    wrapper.replace(wrapper.find('x'), 1, "*a");
    auto doc = read_document("a: &a " + c.anchored + "\nb: " + wrapper + "\n");
    if (c.admitted) {
        ASSERT_TRUE(doc.ok()) << doc.error().diagnostic();
        const json* copy = &(**doc)["b"];
        for (std::size_t i = 0; i < c.wrapped; ++i) copy = &copy->at(0);
        EXPECT_EQ(*copy, (**doc)["a"]);
    } else {
        ASSERT_FALSE(doc.ok());
        EXPECT_EQ(doc.error().get<YamlError>()->message, "recursion limit exceeded");
    }
}

// The top mapping is the first of the 128 levels, so a node of height h can be repeated at
// most 127 - h sequences deep.
INSTANTIATE_TEST_SUITE_P(
    YamlBounds, AliasHeight,
    testing::Values(
        HeightCase{"ReplacedDeepValue", "{k: " + nested(120, "[", "]") + ", k: 1}", 125, true},
        HeightCase{"DeepValueReplacingAnother", "{k: 1, k: " + nested(120, "[", "]") + "}", 6,
                   true},
        HeightCase{"DeepValueReplacingAnotherTooDeep", "{k: 1, k: " + nested(120, "[", "]") + "}",
                   7, false},
        // The highest member that stays decides, though a higher one was replaced.
        HeightCase{"NextHighestMemberStays",
                   "{j: " + nested(110, "[", "]") + ", k: " + nested(120, "[", "]") + ", k: 1}", 16,
                   true},
        HeightCase{"NextHighestMemberStaysTooDeep",
                   "{j: " + nested(110, "[", "]") + ", k: " + nested(120, "[", "]") + ", k: 1}", 17,
                   false},
        HeightCase{"ReplacedInsideANestedNode", "[{k: " + nested(120, "[", "]") + ", k: [1]}]", 124,
                   true},
        HeightCase{"ReplacedInsideANestedNodeTooDeep",
                   "[{k: " + nested(120, "[", "]") + ", k: [1]}]", 125, false}),
    [](const testing::TestParamInfo<HeightCase>& info) { return info.param.name; });

// Nine levels of ten aliases each would expand to a billion nodes. Each level's ten aliases
// are in a sequence written between `open` and `close`.
std::string billion_laughs(std::string_view open = "[", std::string_view close = "]") {
    std::string yaml = "a0: &a0 [lol, lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
    for (int level = 1; level <= 9; ++level) {
        const std::string prev = "*a" + std::to_string(level - 1);
        yaml.append("a").append(std::to_string(level)).append(": &a");
        yaml.append(std::to_string(level)).append(" ").append(open);
        for (int i = 0; i < 10; ++i) yaml += prev + (i < 9 ? ", " : "");
        yaml.append(close).append("\n");
    }
    return yaml;
}

TEST(YamlBounds, AliasBombFailsFastWithoutPlace) {
    // Also where each level's sequence replaces an earlier value of its key.
    for (const auto& bomb : {billion_laughs(), billion_laughs("{k: 0, k: [", "]}")}) {
        const auto start = std::chrono::steady_clock::now();
        auto doc = read_document(bomb);
        ASSERT_FALSE(doc.ok()) << bomb;
        EXPECT_EQ(doc.error().diagnostic(), "Error(\"repetition limit exceeded\")") << bomb;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << bomb;
    }
}

TEST(YamlBounds, WideAliasBombFailsToo) {
    // One big anchor repeated many times: few aliases, each expanding a lot.
    std::string yaml = "a: &a [";
    for (int i = 0; i < 5000; ++i) yaml += "x, ";
    yaml += "x]\nb: [";
    for (int i = 0; i < 5000; ++i) yaml += "*a, ";
    yaml += "*a]\n";
    auto doc = read_document(yaml);
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().get<YamlError>()->message, "repetition limit exceeded");
}

// One large anchored text: a few aliases, each expanding by a mebibyte.
std::string large_scalar_aliases(std::size_t aliases, std::string_view item) {
    std::string yaml = "- &a " + std::string(1 << 20, 'x') + "\n";
    for (std::size_t i = 0; i < aliases; ++i) yaml += item;
    return yaml;
}

TEST(YamlBounds, AliasesOfALargeScalarAreBoundedByBytes) {
    for (const auto* item : {"- *a\n", "- {*a : 1}\n"}) {
        auto doc = read_document(large_scalar_aliases(2000, item));
        ASSERT_FALSE(doc.ok()) << item;
        EXPECT_EQ(doc.error().diagnostic(), "Error(\"repetition limit exceeded\")") << item;
    }
    // A handful of repeats stays within what the text's own size allows.
    EXPECT_EQ(read_ok(large_scalar_aliases(8, "- *a\n")).size(), 9u);
}

TEST(YamlBounds, ManySmallAliasesAreAllowed) {
    std::string yaml = "v: &v twenty-bytes-of-text\nk: &k key-of-some-length\nl:\n";
    for (int i = 0; i < 20000; ++i) yaml += "- *v\n";
    yaml += "m:\n";
    for (int i = 0; i < 5000; ++i) yaml += "- {*k : *v}\n";
    const json doc = read_ok(yaml);
    EXPECT_EQ(doc["l"].size(), 20000u);
    EXPECT_EQ(doc["l"][19999], "twenty-bytes-of-text");
    EXPECT_EQ(doc["m"][4999], json::parse(R"({"key-of-some-length":"twenty-bytes-of-text"})"));
}

// Templates as people write them: the copies that merge keys and shared fragments make stay
// well within what their text pays for, and anchors no alias uses cost nothing.
TEST(YamlBounds, TemplatesAsPeopleWriteThemAreRead) {
    std::string unused = "id: c\ndata: &d [a";
    for (int i = 0; i < 150'000; ++i) unused += ", a";
    EXPECT_EQ(read_ok(unused + "]\n")["data"].size(), 150'001u);

    std::string merged =
        "id: c\nslot: &slot\n  kind: blade-server\n  power: 250W\n  cooling: front-to-back\n"
        "  height: 1U\n  rails: sliding\n  vendor: example\nslots:\n";
    for (int i = 0; i < 5'000; ++i) {
        merged += "  - <<: *slot\n    name: slot-" + std::to_string(i) + "\n";
    }
    const json slots = read_ok(merged)["slots"];
    EXPECT_EQ(slots.size(), 5'000u);
    EXPECT_EQ(slots[4'999]["<<"]["cooling"], "front-to-back");

    std::string plans =
        "fragments:\n  - &free {free: true, visible: true, description: Free}\n"
        "  - &paid {free: false, visible: true, description: Paid by the month}\n"
        "plans:\n";
    for (int i = 0; i < 500; ++i) {
        plans +=
            "  - {id: p" + std::to_string(i) + ", terms: " + (i % 2 ? "*free" : "*paid") + "}\n";
    }
    EXPECT_EQ(read_ok(plans)["plans"].size(), 500u);
}

// A file of 8 KB that fills one allowance by itself: one anchored text of 4,000 bytes and 1,040
// aliases of it (4,097 bytes each).
std::string file_that_fills_an_allowance() {
    std::string yaml = "s: &s \"" + std::string(4'000, 'x') + "\"\nimages: [*s";
    for (int i = 1; i < 1'040; ++i) yaml += ", *s";
    return yaml + "]\n";
}

TEST(YamlBounds, OneAllowanceServesAWholeRun) {
    const std::string file = file_that_fills_an_allowance();
    EXPECT_TRUE(read_document(file).ok());
    EXPECT_TRUE(read_document(file).ok());
    // In one run the fixed part is granted once: the second file's share does not pay for it.
    RepetitionAllowance run;
    EXPECT_TRUE(read_document(file, run).ok());
    auto second = read_document(file, run);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().diagnostic(), "Error(\"repetition limit exceeded\")");
}

// The alias budget: what aliases build, in bytes of memory on x86-64 (the same figures on every
// platform), within 4 MiB plus 16 bytes per byte of text. Each shape is one anchored node and
// `count` aliases of it in one flow sequence.
struct BudgetCase {
    std::string name;
    std::string anchored;
    std::size_t count;
    bool admitted;
};

void PrintTo(const BudgetCase& c, std::ostream* os) {
    *os << c.name;
}

std::string aliases_of(const std::string& anchored, std::size_t count) {
    std::string yaml = "a: &a " + anchored + "\nb: [";
    for (std::size_t i = 0; i < count; ++i) yaml += i == 0 ? "*a" : ", *a";
    return yaml + "]\n";
}

// `depth` anchored sequences, one in the other, around `inner`: each is kept as a copy.
std::string anchors_around(std::size_t depth, const std::string& inner) {
    std::string yaml;
    for (std::size_t i = 0; i < depth; ++i) yaml += "[&n" + std::to_string(i) + " ";
    return yaml + inner + std::string(depth, ']');
}

const std::string kFifteenEmptyMappings = "[{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}]";
const std::string kFifteenEmptySequences = "[[],[],[],[],[],[],[],[],[],[],[],[],[],[],[]]";

class AliasBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(AliasBudget, AdmitsWhatTheTextPaysFor) {
    const BudgetCase& c = GetParam();
    auto doc = read_document(aliases_of(c.anchored, c.count));
    if (c.admitted) {
        ASSERT_TRUE(doc.ok()) << doc.error().diagnostic();
        const json& value = **doc;
        ASSERT_EQ(value["b"].size(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(value["b"].back(), value["a"]);
        }
    } else {
        ASSERT_FALSE(doc.ok());
        EXPECT_EQ(doc.error().diagnostic(), "Error(\"repetition limit exceeded\")");
    }
}

INSTANTIATE_TEST_SUITE_P(
    YamlBounds, AliasBudget,
    testing::Values(
        // Empty containers cost far more than their text: 1512 bytes for each alias of fifteen
        // empty mappings (1480 for the copy, 32 for its slot); 2,897 aliases fill the allowance of
        // their 11,645 bytes. Keeping the anchored node costs nothing: no copy is made of it.
        BudgetCase{"EmptyMappingsToTheAllowance", kFifteenEmptyMappings, 2'897, true},
        BudgetCase{"EmptyMappingsOneAliasMore", kFifteenEmptyMappings, 2'898, false},
        BudgetCase{"EmptyMappingsByTheHundredThousand", kFifteenEmptyMappings, 100'000, false},
        BudgetCase{"SomeAliasesOfEmptySequences", kFifteenEmptySequences, 3'000, true},
        BudgetCase{"ManyAliasesOfEmptySequences", kFifteenEmptySequences, 6'000, false},
        BudgetCase{"SomeAliasesOfAMapping", "{a: 1, b: 2, c: 3}", 5'000, true},
        BudgetCase{"ManyAliasesOfAMapping", "{a: 1, b: 2, c: 3}", 20'000, false},
        // A text of 20 bytes: its string and its own block, 117 bytes an alias.
        BudgetCase{"SomeAliasesOfAText", "twenty-bytes-of-text", 30'000, true},
        BudgetCase{"ManyAliasesOfAText", "twenty-bytes-of-text", 300'000, false},
        // A number is only its slot, 32 bytes: less than its 4 bytes of text pay for, so
        // their number is not bounded beyond what the text's own size allows.
        BudgetCase{"ManyAliasesOfANumber", "7", 300'000, true},
        // Anchors that no alias uses cost nothing, however many nest around a large text.
        BudgetCase{"AnchorsAroundALargeText", anchors_around(100, std::string(1 << 20, 'x')), 0,
                   true},
        // Each alias of an anchor copies every level inside it: four copies of a mebibyte are
        // within the allowance, a hundred are not.
        BudgetCase{"AliasesOfAnchorsAroundALargeText", anchors_around(4, std::string(1 << 20, 'x')),
                   4, true},
        BudgetCase{"ManyAliasesOfAnchorsAroundALargeText",
                   anchors_around(4, std::string(1 << 20, 'x')), 100, false},
        // An alias repeats its node as it stands when its anchor closes: a value that a repeated
        // key replaced is no part of it, and the member's slot is charged once. Each alias of
        // the fifteen empty mappings under a key costs 1672 bytes (1480, a member's 96, the
        // mapping's 64, the slot's 32); 2,609 fill the allowance of their 10,503 bytes of text.
        BudgetCase{"ReplacedValueToTheAllowance", "{k: 1, k: " + kFifteenEmptyMappings + "}", 2'609,
                   true},
        BudgetCase{"ReplacedValueOneAliasMore", "{k: 1, k: " + kFifteenEmptyMappings + "}", 2'610,
                   false},
        BudgetCase{"AliasesOfWhatReplacedALargeText",
                   "{k: \"" + std::string(100'000, 'x') + "\", k: 1}", 1'000, true},
        BudgetCase{"AliasesOfALargeTextThatReplacedAValue",
                   "{k: 1, k: \"" + std::string(100'000, 'x') + "\"}", 1'000, false},
        // An anchored node that a repeated key replaced is kept for its own aliases, and costs
        // the node around it nothing; what repeats it there is charged.
        BudgetCase{"AliasesOfANodeHoldingACopyOfAReplacedText",
                   "{k: {j: &t \"" + std::string(100'000, 'x') + "\", j: 1}, k: [*t]}", 1'000,
                   false},
        BudgetCase{"AliasesOfWhatReplacedAnAnchoredMapping",
                   "{k: &m {j: \"" + std::string(100'000, 'x') + "\"}, k: 1, l: {j: 2}}", 1'000,
                   true}),
    [](const testing::TestParamInfo<BudgetCase>& info) { return info.param.name; });

}  // namespace
}  // namespace keldra::yaml
