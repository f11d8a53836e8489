// How each scalar of `v: ...` is typed: the core schema for plain scalars, strings for quoted
// and block scalars, explicit tags obeyed.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "yaml/yaml_reader.hpp"

namespace keldra::yaml {
namespace {

using json = nlohmann::json;
using Type = json::value_t;

// One parameter row: the text placed after "v: " in a one-line document, and the JSON value, of a
// specific type, that the reader must produce for it.
struct Case {
    std::string value;  // written after "v: "
    json expected;
};

// Lets gtest print a failing parameter as the YAML line that was read, not as raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << "v: " << c.value;
}

// Reads the one-key document and returns the value under "v". A parse failure is recorded with its
// diagnostic and yields a JSON null, so the caller's checks still run and fail.
json value_of(const std::string& yaml) {
    auto doc = read_document("v: " + yaml + "\n");
    EXPECT_TRUE(doc.ok()) << (doc.ok() ? "" : doc.error().diagnostic());
    return doc.ok() ? (*doc)->at("v") : json();
}

class ScalarTyping : public testing::TestWithParam<Case> {};

// The type is checked first because nlohmann's equality compares numbers across unsigned, signed
// and float by value, so u(5) would equal f(5.0).
TEST_P(ScalarTyping, TypeAndValueAsWritten) {
    const json got = value_of(GetParam().value);
    EXPECT_EQ(got.type(), GetParam().expected.type()) << got.dump();
    EXPECT_EQ(got, GetParam().expected);
}

// These builders fix the stored JSON kind: std::uint64_t gives number_unsigned, std::int64_t gives
// number_integer and double gives number_float.
json u(std::uint64_t v) {
    return json(v);
}
json i(std::int64_t v) {
    return json(v);
}
json f(double v) {
    return json(v);
}
json s(const char* v) {
    return json(v);
}

// Only the lowercase, capitalised and uppercase spellings, "~" and an empty value are null.
// Quoting makes a string, and the !!null tag makes even a quoted empty value null.
INSTANTIATE_TEST_SUITE_P(Nulls, ScalarTyping,
                         testing::Values(Case{"null", nullptr}, Case{"Null", nullptr},
                                         Case{"NULL", nullptr}, Case{"~", nullptr},
                                         Case{"", nullptr}, Case{"nULL", s("nULL")},
                                         Case{"'null'", s("null")}, Case{"!!null ''", nullptr}));

// YAML 1.1 words such as yes, no, on and y stay strings.
INSTANTIATE_TEST_SUITE_P(Booleans, ScalarTyping,
                         testing::Values(Case{"true", true}, Case{"True", true}, Case{"TRUE", true},
                                         Case{"false", false}, Case{"False", false},
                                         Case{"FALSE", false}, Case{"tRUE", s("tRUE")},
                                         Case{"yes", s("yes")}, Case{"no", s("no")},
                                         Case{"on", s("on")}, Case{"y", s("y")},
                                         Case{"\"true\"", s("true")}));

// Non-negative integers become unsigned and "-0" becomes unsigned 0. A negative becomes signed
// down to the int64 minimum. Past either limit the value becomes a double. Only lowercase 0x, 0o
// and 0b prefixes count, with no sign. Underscores and trailing text leave a string.
INSTANTIATE_TEST_SUITE_P(
    Integers, ScalarTyping,
    testing::Values(Case{"0", u(0)}, Case{"5", u(5)}, Case{"+5", u(5)}, Case{"-5", i(-5)},
                    Case{"-0", u(0)}, Case{"007", u(7)},
                    Case{"18446744073709551615", u(18446744073709551615ull)},
                    Case{"18446744073709551616", f(18446744073709551616.0)},
                    Case{"-9223372036854775808", i(std::numeric_limits<std::int64_t>::min())},
                    Case{"-9223372036854775809", f(-9223372036854775809.0)}, Case{"0x10", u(16)},
                    Case{"0xfF", u(255)}, Case{"0o17", u(15)}, Case{"0b101", u(5)},
                    Case{"0xFFFFFFFFFFFFFFFF", u(18446744073709551615ull)},
                    Case{"0x10000000000000000", f(18446744073709551616.0)}, Case{"0x", s("0x")},
                    Case{"0o8", s("0o8")}, Case{"0b2", s("0b2")}, Case{"0X10", s("0X10")},
                    Case{"-0x10", s("-0x10")}, Case{"1_000", s("1_000")}, Case{"'5'", s("5")},
                    Case{"\"5\"", s("5")}, Case{"5 apples", s("5 apples")}));

// A decimal point or an exponent makes a double. Overflow gives infinity and underflow gives 0.0.
// Infinity needs its leading dot.
INSTANTIATE_TEST_SUITE_P(
    Floats, ScalarTyping,
    testing::Values(Case{"8.0", f(8.0)}, Case{"1.5", f(1.5)}, Case{"-1.5", f(-1.5)},
                    Case{"+.5", f(0.5)}, Case{"1.", f(1.0)}, Case{"1e3", f(1000.0)},
                    Case{"1.5E-2", f(0.015)}, Case{"-2e+2", f(-200.0)},
                    Case{"1e400", f(std::numeric_limits<double>::infinity())},
                    Case{"-1e400", f(-std::numeric_limits<double>::infinity())},
                    Case{"1e-400", f(0.0)},
                    Case{".inf", f(std::numeric_limits<double>::infinity())},
                    Case{"-.Inf", f(-std::numeric_limits<double>::infinity())},
                    Case{"+.INF", f(std::numeric_limits<double>::infinity())}, Case{".", s(".")},
                    Case{"1e", s("1e")}, Case{"e3", s("e3")}, Case{"1.2.3", s("1.2.3")},
                    Case{"inf", s("inf")}, Case{"1,5", s("1,5")}, Case{"'8.0'", s("8.0")}));

// Block scalars are strings: "|" keeps the final newline and ">-" strips it. The "!" tag forces a
// string. A known tag overrides quoting. An unknown local tag leaves the usual typing in place.
INSTANTIATE_TEST_SUITE_P(StylesAndTags, ScalarTyping,
                         testing::Values(Case{"|\n  5\n", s("5\n")},
                                         Case{">-\n  true\n", s("true")}, Case{"!!str 5", s("5")},
                                         Case{"! 5", s("5")}, Case{"!!int '5'", u(5)},
                                         Case{"!!float 5", f(5.0)}, Case{"!!bool 'True'", true},
                                         Case{"!custom 5", u(5)}, Case{"!custom '5'", s("5")},
                                         Case{"plain text", s("plain text")},
                                         Case{"\"\\u00e9\\t\"", s("\xC3\xA9\t")}));

// NaN is tested on its own because NaN never compares equal to itself. A signed ".nan" is not a
// number, so it stays a string.
TEST(ScalarTyping, NotANumberIsADouble) {
    for (const char* text : {".nan", ".NaN", ".NAN"}) {
        const json got = value_of(text);
        ASSERT_TRUE(got.is_number_float()) << text;
        EXPECT_TRUE(std::isnan(got.get<double>())) << text;
    }
    EXPECT_TRUE(value_of("-.nan").is_string());
}

}  // namespace
}  // namespace keldra::yaml
