// The quoting of the final report: both forms escape the same six characters; text keeps UTF-8
// characters from U+0080 up except the C1 controls, writes other control characters as \u{..} and
// what is not UTF-8 as U+FFFD; bytes write everything else as \x... Plain text escapes the control
// characters alone, in the same way, and writes what is not UTF-8 as U+FFFD too.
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
        // Not UTF-8: a lone 0x9B (the 8-bit CSI) and 0xFF, each one U+FFFD in text.
        {"lone\x9b[2Jx\xff.yaml", "\"lone\xef\xbf\xbd[2Jx\xef\xbf\xbd.yaml\"",
         "b\"lone\\x9b[2Jx\\xff.yaml\""},
        // A sequence cut short is one U+FFFD; an overlong form and a surrogate are one per byte
        // that could not have begun a valid one.
        {"a\xe2\x82", "\"a\xef\xbf\xbd\"", "b\"a\\xe2\\x82\""},
        {"\xc0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\"", "b\"\\xc0\\x80\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"", "b\"\\xed\\xa0\\x80\""},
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
        // C1: U+0080, NEL and CSI; a lone C2 at the end, or before a byte that does not continue
        // it, is not UTF-8.
        {"\xc2\x80\xc2\x85\xc2\x9b"
         "2J",
         "\\u{80}\\u{85}\\u{9b}2J"},
        {"a\xc2", "a\xef\xbf\xbd"},
        {"\xc2\xc2\x9f", "\xef\xbf\xbd\\u{9f}"},
        // Bytes that are not UTF-8 write as U+FFFD, one for each broken character.
        {"\x9b\xff", "\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const PlainCase& c : cases) EXPECT_EQ(escape_controls(c.input), c.shown) << c.shown;
}

}  // namespace
}  // namespace keldra
