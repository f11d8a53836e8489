/*
 * Walks the bytes one decoded character at a time. Every length is at least 1, so the loop always
 * advances. utf8_lossy copies valid characters unchanged and writes the three bytes of U+FFFD for
 * each broken one.
 */
#include "text/utf8_text.hpp"

#include <cstddef>

#include "text/utf8.hpp"

namespace keldra {

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Char c = next_utf8_char(bytes, i);
        if (!c.valid) return false;
        i += c.length;
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Char c = next_utf8_char(bytes, i);
        if (c.valid) {
            out.append(bytes.substr(i, c.length));
        } else {
            out += "\xEF\xBF\xBD";
        }
        i += c.length;
    }
    return out;
}

}  // namespace keldra
