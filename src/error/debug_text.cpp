#include "error/debug_text.hpp"

#include <cstddef>
#include <cstdio>

namespace keldra {

namespace {

// The escapes both quoted forms share; nullptr for a byte each form handles in its own way.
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

bool is_c0_or_del(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// The code point of the C1 control character (U+0080..U+009F) whose UTF-8 form starts at `at`,
// or 0 when there is none. Its form is always the two bytes C2 80..C2 9F.
unsigned c1_control_at(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || static_cast<unsigned char>(text[at]) != 0xc2) return 0;
    const auto next = static_cast<unsigned char>(text[at + 1]);
    return next >= 0x80 && next <= 0x9f ? next : 0;
}

void append_code_point(std::string& out, unsigned code_point) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "\\u{%x}", code_point);
    out += buf;
}

// Appends `text` with its control characters escaped, and with quote and backslash escaped too
// when it goes between quotes.
void append_escaped(std::string& out, std::string_view text, bool quoted) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* escape = common_escape(c);
        if (escape && (quoted || is_c0_or_del(c))) {
            out += escape;
        } else if (is_c0_or_del(c)) {
            append_code_point(out, c);
        } else if (const unsigned c1 = c1_control_at(text, i)) {
            append_code_point(out, c1);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

std::string debug_quote(std::string_view text) {
    std::string out = "\"";
    append_escaped(out, text, true);
    out += '"';
    return out;
}

std::string escape_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text, false);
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
