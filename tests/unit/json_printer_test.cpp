/*
 * Pins the exact text the JSON printers produce. to_pretty_text is checked on string escaping,
 * byte-ordered key sorting, two-space indentation and inline empty containers. double_text and
 * plain_double_text are checked against a table of number forms. PrettyWriter is checked to stream
 * the same layout from a sequence of begin/key/value/end calls.
 */
#include "json/json_printer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/double_text.hpp"
#include "json/pretty_writer.hpp"

namespace keldra::json {
namespace {

TEST(JsonPrinter, EscapesExactlyQuoteBackslashAndControlCharacters) {
    const std::string text = "\"\\\b\t\n\f\r\x01\x1f\x7f/\xc3\xa9<>'";
    EXPECT_EQ(to_pretty_text(nlohmann::json(text)),
              "\"\\\"\\\\\\b\\t\\n\\f\\r\\u0001\\u001f\x7f/\xc3\xa9<>'\"");
    EXPECT_EQ(to_pretty_text(nlohmann::json(std::string("a\0b", 3))), "\"a\\u0000b\"");
}

TEST(JsonPrinter, EscapesKeysLikeValues) {
    EXPECT_EQ(to_pretty_text(nlohmann::json{{"k\"\n", 1}}), "{\n  \"k\\\"\\n\": 1\n}");
}

struct DoubleCase {
    double value;
    const char* text;
};

class DoubleForms : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleForms, ShortestDigitsInTheirForm) {
    EXPECT_EQ(double_text(GetParam().value), GetParam().text);
}

// Integral values keep a trailing ".0", and the sign of -0.0 is kept. In this table, 1e-5 through
// 1e15 print without an exponent, while 1e16 and above and values below 1e-6 print as digits, "e"
// and a signed exponent, with no ".0". Floats widened to double show every digit of the double.
// NaN and both infinities print as null.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleForms,
    ::testing::Values(
        DoubleCase{0.0, "0.0"}, DoubleCase{-0.0, "-0.0"}, DoubleCase{19.0, "19.0"},
        DoubleCase{300.0, "300.0"}, DoubleCase{1e15, "1000000000000000.0"}, DoubleCase{1.5, "1.5"},
        DoubleCase{-1.5, "-1.5"}, DoubleCase{double(482.6f), "482.6000061035156"},
        DoubleCase{double(0.1f), "0.10000000149011612"},
        DoubleCase{double(2.5e-5f), "0.00002499999936844688"}, DoubleCase{1e-5, "0.00001"},
        DoubleCase{1e16, "1e16"}, DoubleCase{-1e16, "-1e16"}, DoubleCase{1e-7, "1e-7"},
        DoubleCase{double(1e-6f), "9.999999974752427e-7"},
        DoubleCase{double(1e16f), "1.0000000272564224e16"},
        DoubleCase{1.8446744073709552e19, "1.8446744073709552e19"},
        DoubleCase{1234567890123456.7, "1234567890123456.8"}, DoubleCase{5e-324, "5e-324"},
        DoubleCase{std::numeric_limits<double>::quiet_NaN(), "null"},
        DoubleCase{std::numeric_limits<double>::infinity(), "null"},
        DoubleCase{-std::numeric_limits<double>::infinity(), "null"}));

// Unlike double_text, the plain form never switches to an exponent: 1e20 prints as 21 digits
// followed by ".0".
TEST(DoubleText, PlainFormHasNoExponentAndAlwaysAPoint) {
    EXPECT_EQ(plain_double_text(1e20), "100000000000000000000.0");
    EXPECT_EQ(plain_double_text(1.5), "1.5");
    EXPECT_EQ(plain_double_text(-0.0), "-0.0");
    EXPECT_EQ(plain_double_text(1e-7), "0.0000001");
    EXPECT_EQ(plain_double_text(100.0), "100.0");
}

// Keys come out sorted, and "" sorts first. Each nesting level adds two spaces. An empty object or
// array stays "{}" or "[]" even when nested.
TEST(JsonPrinter, LaysOutNestedAndEmptyContainers) {
    const auto doc = nlohmann::json::parse(
        R"({"b": {}, "a": [], "c": [1, {"d": null, "e": [false]}], "": "x"})");
    EXPECT_EQ(to_pretty_text(doc),
              "{\n"
              "  \"\": \"x\",\n"
              "  \"a\": [],\n"
              "  \"b\": {},\n"
              "  \"c\": [\n"
              "    1,\n"
              "    {\n"
              "      \"d\": null,\n"
              "      \"e\": [\n"
              "        false\n"
              "      ]\n"
              "    }\n"
              "  ]\n"
              "}");
    EXPECT_EQ(to_pretty_text(nlohmann::json::object()), "{}");
    EXPECT_EQ(to_pretty_text(nlohmann::json::array()), "[]");
}

// Keys are compared as unsigned bytes: '@' (0x40) < 'N' < '_' < 'a'. "a" precedes "ab" as its
// prefix, and a key starting with a byte of 0x80 or above sorts last.
TEST(JsonPrinter, SortsKeysByBytes) {
    nlohmann::json doc = nlohmann::json::object();
    for (const char* key : {"b", "_Path", "Name", "@odata.id", "ab", "a", "\xc3\xa9"}) doc[key] = 0;
    EXPECT_EQ(to_pretty_text(doc),
              "{\n  \"@odata.id\": 0,\n  \"Name\": 0,\n  \"_Path\": 0,\n  \"a\": 0,\n"
              "  \"ab\": 0,\n  \"b\": 0,\n  \"\xc3\xa9\": 0\n}");
}

// PrettyWriter appends to `out` as each call arrives. A key must come before its value inside an
// object, and every begin must be matched by its end.
TEST(PrettyWriter, StreamsTheSameLayout) {
    std::string out;
    PrettyWriter w(out);
    w.begin_object();
    w.key("list");
    w.begin_array();
    // The unsigned and signed 64-bit overloads both print plain decimal integers.
    w.number(std::uint64_t{4294967295u});
    w.number(std::int64_t{-3});
    w.boolean(true);
    w.null();
    w.end_array();
    w.key("s");
    w.string("v");
    w.end_object();
    EXPECT_EQ(out,
              "{\n  \"list\": [\n    4294967295,\n    -3,\n    true,\n    null\n  ],\n"
              "  \"s\": \"v\"\n}");
}

}  // namespace
}  // namespace keldra::json
