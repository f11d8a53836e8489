// The quoting of the final report: both forms escape the same six characters; text keeps bytes
// from 0x80 up except the C1 controls and writes other control characters as \u{..}, bytes write
// everything else as \x... Plain text escapes the control characters alone, in the same way.
#include <gtest/gtest.h>

#include <string>

#include "error/debug_text.hpp"

namespace keldra {
namespace {

struct QuoteCase {
    std::string input;
    std::string text;
    std::string bytes;
};

TEST(DebugText, QuotesTextAndBytes) {
    const QuoteCase cases[] = {
        {"", "\"\"", "b\"\""},
        {"plain", "\"plain\"", "b\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\"", "b\"a\\\"b\\\\c\""},
        {"\n\r\t", "\"\\n\\r\\t\"", "b\"\\n\\r\\t\""},
        {std::string("\0", 1), "\"\\0\"", "b\"\\0\""},
        {"\x01\x1f\x7f", "\"\\u{1}\\u{1f}\\u{7f}\"", "b\"\\x01\\x1f\\x7f\""},
        {"\xc3\xa9", "\"\xc3\xa9\"", "b\"\\xc3\\xa9\""},
        {"\xc2\x85\xc2\x9b", "\"\\u{85}\\u{9b}\"", "b\"\\xc2\\x85\\xc2\\x9b\""},
    };
    for (const QuoteCase& c : cases) {
        EXPECT_EQ(debug_quote(c.input), c.text) << c.text;
        EXPECT_EQ(debug_bytes(c.input), c.bytes) << c.bytes;
    }
}

struct PlainCase {
    std::string input;
    std::string shown;
};

TEST(DebugText, PlainTextEscapesOnlyControlCharacters) {
    const PlainCase cases[] = {
        // Without control characters, as it stands: quotes, backslashes and escapes typed out.
        {"rack/r1.json", "rack/r1.json"},
        {"a\"b\\n c", "a\"b\\n c"},
        {"\xc3\xa9 \xc2\xa0 \xc2\xbf \xef\xbf\xbd \xe2\x80\xa8",
         "\xc3\xa9 \xc2\xa0 \xc2\xbf \xef\xbf\xbd \xe2\x80\xa8"},
        // C0 and DEL, with the short forms where the quoting has one.
        {"x\nImport complete\n", "x\\nImport complete\\n"},
        {std::string("\t\r\0\x1b[31m\x7f", 9), "\\t\\r\\0\\u{1b}[31m\\u{7f}"},
        // C1: U+0080, NEL and CSI; a lone C2 at the end, or before a byte that is no C1, is kept.
        {"\xc2\x80\xc2\x85\xc2\x9b"
         "2J",
         "\\u{80}\\u{85}\\u{9b}2J"},
        {"a\xc2", "a\xc2"},
        {"\xc2\xc2\x9f", "\xc2\\u{9f}"},
        // Bytes that are not UTF-8 are left as they are.
        {"\x9b\xff", "\x9b\xff"},
    };
    for (const PlainCase& c : cases) EXPECT_EQ(escape_controls(c.input), c.shown) << c.shown;
}

}  // namespace
}  // namespace keldra
