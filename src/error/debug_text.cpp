#include "error/debug_text.hpp"

#include <cstdio>

namespace keldra {

namespace {

// The escapes both forms share; nullptr for a byte each form handles in its own way.
const char* common_escape(unsigned char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\0':
            return "\\0";
        default:
            return nullptr;
    }
}

}  // namespace

std::string debug_quote(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (const char* escape = common_escape(c)) {
            out += escape;
        } else if (c < 0x20 || c == 0x7f) {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u{%x}", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

std::string debug_bytes(std::string_view bytes) {
    std::string out = "b\"";
    for (unsigned char c : bytes) {
        if (const char* escape = common_escape(c)) {
            out += escape;
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

}  // namespace keldra
