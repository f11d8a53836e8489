/*
 * Strips trailing Unicode white space from UTF-8 text by stepping back one encoded character at a
 * time, decoding it, and cutting it off while it is white space.
 */
#include "cmd/import/readers/white_space.hpp"

#include <cstddef>

#include "text/utf8.hpp"

namespace keldra::definitions {
namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

void trim_trailing_white_space(std::string& text) {
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 && is_utf8_continuation(text[start])) --start;
        if (!is_white_space(next_utf8_char(text, start).code_point)) return;
        text.resize(start);
    }
}

}  // namespace keldra::definitions
