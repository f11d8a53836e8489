#include "cmd/import/readers/white_space.hpp"

#include <cstddef>

namespace keldra::definitions {
namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The code point that starts at `start` and runs to the end of `text`.
char32_t decode_last(const std::string& text, std::size_t start) {
    const auto lead = static_cast<unsigned char>(text[start]);
    const std::size_t length = text.size() - start;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return cp;
}

}  // namespace

void trim_trailing_white_space(std::string& text) {
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               is_continuation(static_cast<unsigned char>(text[start]))) {
            --start;
        }
        if (!is_white_space(decode_last(text, start))) return;
        text.resize(start);
    }
}

}  // namespace keldra::definitions
