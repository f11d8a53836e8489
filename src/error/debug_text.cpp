#include "error/debug_text.hpp"

#include <cstddef>
#include <cstdio>

#include "text/utf8.hpp"
#include "text/utf8_text.hpp"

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

bool is_c1(char32_t code_point) {
    return code_point >= 0x80 && code_point <= 0x9f;
}

void append_code_point(std::string& out, unsigned code_point) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "\\u{%x}", code_point);
    out += buf;
}

// Appends one ASCII character: a control character escaped, and quote and backslash escaped too
// when the text goes between quotes.
void append_ascii(std::string& out, unsigned char c, bool quoted) {
    const char* escape = common_escape(c);
    if (escape && (quoted || is_c0_or_del(c))) {
        out += escape;
    } else if (is_c0_or_del(c)) {
        append_code_point(out, c);
    } else {
        out += static_cast<char>(c);
    }
}

// Appends `text` with its control characters escaped. A byte sequence that is not UTF-8 becomes
// U+FFFD, as the file list writes it: such a byte may be a terminal's 8-bit control (0x9B is
// CSI), and a name shown one way in the list and another in an error would not read as the same.
void append_escaped(std::string& out, std::string_view text, bool quoted) {
    const std::string valid = utf8_lossy(text);
    for (std::size_t i = 0; i < valid.size();) {
        const auto c = static_cast<unsigned char>(valid[i]);
        if (c < 0x80) {
            append_ascii(out, c, quoted);
            ++i;
            continue;
        }
        const Utf8Char decoded = next_utf8_char(valid, i);
        if (is_c1(decoded.code_point)) {
            append_code_point(out, static_cast<unsigned>(decoded.code_point));
        } else {
            out.append(valid, i, decoded.length);
        }
        i += decoded.length;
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
