/*
 * Checks read_json_object, which accepts only a top-level JSON object. A table of bad inputs pins
 * each error's message, line and column. Further tests cover the nesting limit and which numeric
 * kind each literal keeps. Others check that keys are sorted and that a repeated key keeps its
 * last value, that escapes decode to UTF-8, and the text of an error's diagnostic.
 */
#include "json/json_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "error/debug_text.hpp"
#include "json/json_printer.hpp"

namespace keldra::json {
namespace {

// One bad input, with the message, 1-based line and column the reader must report.
struct BadText {
    std::string text;
    std::string message;
    std::size_t line;
    std::size_t column;
};

// gtest calls this to name a failing parameter. debug_bytes shows the input text rather than the
// raw struct.
void PrintTo(const BadText& c, std::ostream* os) {
    *os << debug_bytes(c.text);
}

class JsonReaderErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonReaderErrors, ReportMessageAndPlace) {
    const BadText& c = GetParam();
    auto result = read_json_object(c.text);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, c.message);
    EXPECT_EQ(result.error().line, c.line);
    EXPECT_EQ(result.error().column, c.column);
}

// The outer object is one level of nesting itself. For count 127 the text is "{\"a\":" (5
// characters) followed by 127 '[', and the recursion error lands at column 5 + 127 = 132, on the
// last '['.
std::string nested_arrays(int count) {
    return "{\"a\":" + std::string(count, '[') + std::string(count, ']') + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Classes, JsonReaderErrors,
    ::testing::Values(
        BadText{"", "EOF while parsing a value", 1, 0},
        BadText{"  \n ", "EOF while parsing a value", 2, 1},
        BadText{"{} x", "trailing characters", 1, 4}, BadText{"{}}", "trailing characters", 1, 3},
        BadText{"null", "invalid type: null, expected a map", 1, 4},
        BadText{"[1, 2]", "invalid type: sequence, expected a map", 1, 0},
        BadText{" \"a\\\"b\"", "invalid type: string \"a\\\"b\", expected a map", 1, 7},
        BadText{"12", "invalid type: integer `12`, expected a map", 1, 2},
        BadText{"-7", "invalid type: integer `-7`, expected a map", 1, 2},
        BadText{"1.5", "invalid type: floating point `1.5`, expected a map", 1, 3},
        BadText{"1e20", "invalid type: floating point `100000000000000000000.0`, expected a map", 1,
                4},
        BadText{"-0", "invalid type: floating point `-0.0`, expected a map", 1, 2},
        BadText{"true", "invalid type: boolean `true`, expected a map", 1, 4},
        BadText{"false", "invalid type: boolean `false`, expected a map", 1, 5},
        BadText{"nul", "EOF while parsing a value", 1, 3}, BadText{"x", "expected value", 1, 1},
        BadText{"{\"a\": 01}", "invalid number", 1, 8},
        BadText{"{\"a\": -}", "invalid number", 1, 8},
        BadText{"{\"a\": 1.}", "invalid number", 1, 9},
        BadText{"{\"a\": 1e}", "invalid number", 1, 9},
        BadText{"{\"a\": \"\\x\"}", "invalid escape", 1, 9},
        BadText{"{\"a\": \"\\ud800\"}", "lone leading surrogate in hex escape", 1, 14},
        BadText{"{\"a\": \"\\ud800\\u0041\"}", "lone leading surrogate in hex escape", 1, 19},
        BadText{"{\"a\":\"\\udc00\"}", "invalid unicode code point", 1, 12},
        BadText{"{\"a\":\"\\u12x4\"}", "unexpected end of hex escape", 1, 11},
        BadText{"{\"a\": \"x\x01\"}",
                "control character (\\u0000-\\u001F) found while parsing a string", 1, 9},
        BadText{"{\"a\":\"\xff\"}", "invalid unicode code point", 1, 8},
        BadText{nested_arrays(127), "recursion limit exceeded", 1, 132},
        BadText{"{\n  \"a\": 1,\n}", "trailing comma", 3, 1},
        BadText{"{\"a\":[1,]}", "trailing comma", 1, 9}, BadText{"{\"a\" 1}", "expected `:`", 1, 6},
        BadText{"{1:2}", "key must be a string", 1, 2},
        BadText{"{,}", "key must be a string", 1, 2},
        BadText{"{\"a\":1 \"b\":2}", "expected `,` or `}`", 1, 8},
        BadText{"{\"a\":[1 2]}", "expected `,` or `]`", 1, 9},
        BadText{"{\"a\":[,1]}", "expected value", 1, 7},
        BadText{"{\"a\":tru}", "expected ident", 1, 9},
        BadText{"{\"a\":", "EOF while parsing a value", 1, 5},
        BadText{"{\"a\":1,", "EOF while parsing a value", 1, 7},
        BadText{"{\"a\":1", "EOF while parsing an object", 1, 6},
        BadText{"{\"a\"", "EOF while parsing an object", 1, 4},
        BadText{"{\"a\":[1", "EOF while parsing a list", 1, 7},
        BadText{"{\"a\":\"x", "EOF while parsing a string", 1, 7},
        BadText{"{\"a\":\"\\u12", "EOF while parsing a string", 1, 10},
        BadText{"{\"a\":1e999}", "number out of range", 1, 10},
        BadText{"{\"a\":1e99999999999}", "number out of range", 1, 17},
        BadText{"{\"a\":@}", "expected value", 1, 6}),
    [](const ::testing::TestParamInfo<BadText>& info) { return std::to_string(info.index); });

// 126 arrays inside the object are 127 levels, one below the count that fails in the table above.
TEST(JsonReader, AcceptsNestingUpToTheLimit) {
    auto result = read_json_object(nested_arrays(126));
    ASSERT_TRUE(result.ok()) << result.error().message;
}

// A literal that fits uint64 stays unsigned, and a negative one down to INT64_MIN stays a signed
// integer. 2^64 no longer fits and becomes a float. -0, 1e2 and 1.50 are floats too, so 1e2 prints
// as 100.0. 1e-999 underflows to 0.0 without error, while 1e999 in the table is "number out of
// range".
TEST(JsonReader, NumbersKeepTheirKind) {
    auto result = read_json_object(
        R"({"u": 18446744073709551615, "i": -9223372036854775808, "big": 18446744073709551616,
            "z": -0, "e": 1e2, "f": 1.50, "tiny": 1e-999, "small": -1})");
    ASSERT_TRUE(result.ok()) << result.error().message;
    const nlohmann::json& v = **result;
    EXPECT_TRUE(v["u"].is_number_unsigned());
    EXPECT_EQ(v["u"].get<std::uint64_t>(), 18446744073709551615u);
    EXPECT_TRUE(v["i"].is_number_integer() && !v["i"].is_number_unsigned());
    EXPECT_EQ(v["i"].get<std::int64_t>(), INT64_MIN);
    EXPECT_TRUE(v["small"].is_number_integer() && !v["small"].is_number_unsigned());
    EXPECT_TRUE(v["big"].is_number_float());
    EXPECT_TRUE(v["z"].is_number_float());
    EXPECT_TRUE(std::signbit(v["z"].get<double>()));
    EXPECT_EQ(v["tiny"].get<double>(), 0.0);
    EXPECT_EQ(to_pretty_text(v),
              "{\n  \"big\": 1.8446744073709552e19,\n  \"e\": 100.0,\n  \"f\": 1.5,\n"
              "  \"i\": -9223372036854775808,\n  \"small\": -1,\n  \"tiny\": 0.0,\n"
              "  \"u\": 18446744073709551615,\n  \"z\": -0.0\n}");
}

// Whitespace made of space, tab, CR and LF is allowed around the object. The second "a" replaces
// the first, and sorting reaches nested objects.
TEST(JsonReader, SortsKeysAtEveryLevelAndKeepsTheLastOfARepeatedKey) {
    auto result = read_json_object(
        " \t\r\n{\"b\": {\"y\": 1, \"x\": [true, null, {}]}, \"a\": 1, \"a\": \"last\"}\n ");
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(to_pretty_text(**result),
              "{\n  \"a\": \"last\",\n  \"b\": {\n    \"x\": [\n      true,\n      null,\n"
              "      {}\n    ],\n    \"y\": 1\n  }\n}");
}

TEST(JsonReader, DecodesEscapes) {
    auto result = read_json_object(R"({"s": "\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00\u0001"})");
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ((**result)["s"].get<std::string>(), "\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80\x01");
}

// The diagnostic wraps the message in quotes and appends the line and column of the error.
TEST(JsonReader, DiagnosticNamesMessageAndPlace) {
    auto result = read_json_object("");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(AnyError(result.error()).diagnostic(),
              "Error(\"EOF while parsing a value\", line: 1, column: 0)");
}

}  // namespace
}  // namespace keldra::json
