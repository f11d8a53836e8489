#pragma once
// The one UTF-8 decoder and encoder. Callers choose what an invalid sequence means to them
// (refused, replaced, compared byte by byte); the decoder only says where it ends.
#include <cstddef>
#include <string>
#include <string_view>

namespace keldra {

struct Utf8Char {
    char32_t code_point = 0;  // only when `valid`
    std::size_t length = 0;   // bytes taken, at least 1
    bool valid = false;
};

// The character starting at byte `at` (which must lie inside `text`). An invalid sequence covers
// its longest prefix that could have begun a valid one (the "maximal subpart"), so that each such
// prefix counts as one broken character. Overlong forms, surrogates and values above U+10FFFF
// are invalid.
Utf8Char next_utf8_char(std::string_view text, std::size_t at);

// Appends the UTF-8 form of `code_point` (below 0x110000; surrogates are written as they come).
void append_utf8(std::string& out, char32_t code_point);

// A byte that continues a multi-byte sequence and never starts one.
inline bool is_utf8_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace keldra
