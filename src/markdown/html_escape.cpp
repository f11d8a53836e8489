#include "markdown/html_escape.hpp"

namespace keldra::markdown {
namespace {

// Returns the entity for a byte that HTML content must not carry raw, or nullptr.
const char* common_entity(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        default:
            return nullptr;
    }
}

bool is_ascii_alnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Characters that may stand in a URL as they are: the unreserved and reserved sets plus '%',
// which keeps escapes the author already wrote.
bool is_url_safe(unsigned char c) {
    static constexpr std::string_view kSafe = "-_.~!*'();:@=+$,/?#[]%";
    return is_ascii_alnum(c) || kSafe.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

void append_text(std::string& out, std::string_view text) {
    for (char c : text) {
        if (const char* entity = common_entity(c)) {
            out += entity;
        } else if (c == '\'') {
            out += "&#8217;";
        } else {
            out += c;
        }
    }
}

void append_code(std::string& out, std::string_view code) {
    for (char c : code) {
        if (const char* entity = common_entity(c)) {
            out += entity;
        } else {
            out += c;
        }
    }
}

void append_href(std::string& out, std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&') {
            out += "&amp;";
        } else if (is_url_safe(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
}

}  // namespace keldra::markdown
