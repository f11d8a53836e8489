/*
 * Decodes base64 with or without trailing padding. Padding is stripped only from a non-empty text
 * whose length is a multiple of four. Each remaining character adds six bits, and every four
 * characters emit three bytes.
 */
#include "codec/base64.hpp"

#include <cstdint>

namespace keldra::codec {
namespace {

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 == 0 && !text.empty()) {
        // Up to two '=' may close a padded text; nothing else may follow them.
        std::size_t pad = 0;
        while (pad < 2 && text.size() > pad && text[text.size() - 1 - pad] == '=') ++pad;
        text.remove_suffix(pad);
    }
    // One leftover character holds only six bits, less than a byte, so a length such as 5 is never
    // an encoding.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : text) {
        const int v = sextet(c);
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out += static_cast<char>(bits >> 16);
            out += static_cast<char>(bits >> 8);
            out += static_cast<char>(bits);
            bits = 0;
            count = 0;
        }
    }
    // Two characters hold 12 bits: "QQ" gives 16<<6|16 = 1040, and 1040>>4 = 65 ('A'). The low
    // four bits are dropped.
    if (count == 2) out += static_cast<char>(bits >> 4);
    if (count == 3) {
        out += static_cast<char>(bits >> 10);
        out += static_cast<char>(bits >> 2);
    }
    return out;
}

}  // namespace keldra::codec
