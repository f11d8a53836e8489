/*
 * Decodes and encodes single UTF-8 characters. next_utf8_char narrows the allowed range of the
 * second byte according to the lead byte, so overlong forms, surrogates and values above U+10FFFF
 * fail as soon as that byte is read.
 */
#include "text/utf8.hpp"

namespace keldra {

Utf8Char next_utf8_char(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t length = 0;
    char32_t code_point = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code_point = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code_point = b0 & 0x0F;
        // 0xE0 below 0xA0 would be overlong, and 0xED above 0x9F would encode a surrogate. 0xF0
        // and 0xF4 set the same bounds at U+10000 and U+10FFFF.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code_point = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF start nothing, so each one is a broken character of
        // length 1.
        return {0, 1, false};
    }
    for (std::size_t k = 1; k < length; ++k) {
        // Stops at the end of the text or at the first byte out of range, and the bytes before it
        // form the broken character. For example, E2 82 41 gives length 2.
        if (at + k >= text.size() || byte(at + k) < lo || byte(at + k) > hi) return {0, k, false};
        code_point = (code_point << 6) | (byte(at + k) & 0x3F);
        lo = 0x80;
        hi = 0xBF;
    }
    return {code_point, length, true};
}

void append_utf8(std::string& out, char32_t code_point) {
    const auto put = [&out](char32_t bits) { out += static_cast<char>(bits); };
    if (code_point < 0x80) {
        put(code_point);
    } else if (code_point < 0x800) {
        put(0xC0 | (code_point >> 6));
        put(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        put(0xE0 | (code_point >> 12));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    } else {
        put(0xF0 | (code_point >> 18));
        put(0x80 | ((code_point >> 12) & 0x3F));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    }
}

}  // namespace keldra
