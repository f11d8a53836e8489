/*
 * Checks the UTF-8 decoder and encoder. next_utf8_char reads the one character starting at a byte
 * offset and reports its code point, length and validity. On a broken sequence it gives the length
 * of the prefix to skip, so a caller steps past it and restarts at the next byte. append_utf8 adds
 * a code point after what the string already holds, and each encoding is read back through the
 * decoder.
 */
#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace keldra {
namespace {

struct DecodeCase {
    std::string text;
    std::size_t at;
    Utf8Char expected;
};

class NextUtf8Char : public testing::TestWithParam<DecodeCase> {};

// The code point is compared only for valid results; for broken rows only the flag and the length
// are fixed.
TEST_P(NextUtf8Char, TakesOneCharacterOrItsBrokenPrefix) {
    const DecodeCase& c = GetParam();
    const Utf8Char got = next_utf8_char(c.text, c.at);
    EXPECT_EQ(got.valid, c.expected.valid);
    EXPECT_EQ(got.length, c.expected.length);
    if (c.expected.valid) {
        EXPECT_EQ(got.code_point, c.expected.code_point);
    }
}

// A broken sequence's length counts the bytes that could still begin a valid character: E2 82 then
// 'a' gives 2, but E0 9F gives 1 because only A0 to BF may follow E0. Likewise ED allows only 80
// to 9F, F0 only 90 to BF and F4 only 80 to 8F, so the surrogate and out-of-range rows stop after
// one byte.
INSTANTIATE_TEST_SUITE_P(
    Table, NextUtf8Char,
    testing::Values(
        DecodeCase{"a", 0, {U'a', 1, true}}, DecodeCase{std::string(1, '\0'), 0, {0, 1, true}},
        DecodeCase{"x\xC3\xA9", 1, {0xE9, 2, true}}, DecodeCase{"\xC2\x80", 0, {0x80, 2, true}},
        DecodeCase{"\xDF\xBF", 0, {0x7FF, 2, true}},
        DecodeCase{"\xE0\xA0\x80", 0, {0x800, 3, true}},
        DecodeCase{"\xE2\x82\xAC", 0, {0x20AC, 3, true}},
        DecodeCase{"\xED\x9F\xBF", 0, {0xD7FF, 3, true}},
        DecodeCase{"\xEF\xBF\xBF", 0, {0xFFFF, 3, true}},
        DecodeCase{"\xF0\x90\x80\x80", 0, {0x10000, 4, true}},
        DecodeCase{"\xF0\x9F\x98\x80", 0, {0x1F600, 4, true}},
        DecodeCase{"\xF4\x8F\xBF\xBF", 0, {0x10FFFF, 4, true}},
        // Broken: a lone continuation or a byte that never starts a sequence.
        DecodeCase{"\x80", 0, {0, 1, false}}, DecodeCase{"\xFF", 0, {0, 1, false}},
        DecodeCase{"\xC0\xAF", 0, {0, 1, false}},  // overlong lead
        DecodeCase{"\xC1\xBF", 0, {0, 1, false}}, DecodeCase{"\xF5\x80\x80\x80", 0, {0, 1, false}},
        // Broken after a good lead: the prefix that could still have been valid.
        DecodeCase{"\xE0\x9F\x80", 0, {0, 1, false}},      // overlong
        DecodeCase{"\xED\xA0\x80", 0, {0, 1, false}},      // surrogate
        DecodeCase{"\xF0\x8F\xBF\xBF", 0, {0, 1, false}},  // overlong
        DecodeCase{"\xF4\x90\x80\x80", 0, {0, 1, false}},  // above U+10FFFF
        DecodeCase{"\xE2\x82", 0, {0, 2, false}},          // cut short
        DecodeCase{"\xE2\x82"
                   "a",
                   0,
                   {0, 2, false}},
        DecodeCase{"\xF0\x9F\x98", 0, {0, 3, false}},
        DecodeCase{"\xC3"
                   "a",
                   0,
                   {0, 1, false}}));

TEST(AppendUtf8, EncodesEachLengthAtItsEdges) {
    const std::pair<char32_t, std::string> table[] = {
        {0, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // A lone surrogate is written as it comes; the JSON reader refuses the result later.
        {0xD800, "\xED\xA0\x80"}};
    for (const auto& [code_point, bytes] : table) {
        std::string out = "x";
        append_utf8(out, code_point);
        EXPECT_EQ(out, "x" + bytes) << std::hex << unsigned(code_point);
        // Surrogates are left out of the round trip, since the decoder refuses ED A0 80.
        if (code_point < 0xD800 || code_point > 0xDFFF) {
            const Utf8Char back = next_utf8_char(bytes, 0);
            EXPECT_TRUE(back.valid);
            EXPECT_EQ(back.code_point, code_point);
            EXPECT_EQ(back.length, bytes.size());
        }
    }
}

}  // namespace
}  // namespace keldra
