// The quoting of the final report: both forms escape the same six characters; text keeps bytes
// from 0x80 up and writes other control bytes as \u{..}, bytes write everything else as \x...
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
    };
    for (const QuoteCase& c : cases) {
        EXPECT_EQ(debug_quote(c.input), c.text) << c.text;
        EXPECT_EQ(debug_bytes(c.input), c.bytes) << c.bytes;
    }
}

}  // namespace
}  // namespace keldra
