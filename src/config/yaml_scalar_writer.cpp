#include "config/yaml_scalar_writer.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

#include "text/utf8.hpp"
#include "text/utf8_text.hpp"

namespace keldra::config {
namespace {

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = next_utf8_char(text, i);
        out.push_back(c.code_point);
        i += c.length;
    }
    return out;
}

// YAML's line breaks as a reader sees them (the 1.1 set, which some readers still use).
bool is_break(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Characters that may stand unescaped in a scalar, besides line breaks and tab.
bool is_printable(char32_t c) {
    if (c == 0xFEFF) return false;  // a byte-order mark inside a stream confuses readers
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Words that some YAML reader takes for null or a boolean (YAML 1.1 readers know more of them).
bool is_reserved_word(std::string_view text) {
    static constexpr std::array<std::string_view, 10> kWords{"~",  "null", "true", "false", "yes",
                                                             "no", "on",   "off",  "y",     "n"};
    const std::string l = lower(text);
    return std::find(kWords.begin(), kWords.end(), l) != kWords.end();
}

bool single_line_printable(const std::vector<char32_t>& cps) {
    return std::all_of(cps.begin(), cps.end(),
                       [](char32_t c) { return is_printable(c) && !is_break(c); });
}

bool plain_ok(std::string_view text, const std::vector<char32_t>& cps) {
    if (text.empty() || is_reserved_word(text)) return false;
    // Indicators and anything that could start a number, a date or .inf/.nan.
    static constexpr std::string_view kBadFirst = "-?:,[]{}#&*!|>'\"%@`=+.0123456789 ";
    if (kBadFirst.find(text.front()) != std::string_view::npos) return false;
    if (text.back() == ' ' || text.back() == ':') return false;
    if (text.find(": ") != std::string_view::npos || text.find(" #") != std::string_view::npos) {
        return false;
    }
    if (text.find_first_of(",[]{}") != std::string_view::npos) return false;
    return single_line_printable(cps);
}

// Lines of at least one character, separated by "\n", ending with at most one: a literal block
// keeps them exactly. Tabs may stand inside the content.
bool literal_ok(std::string_view text, const std::vector<char32_t>& cps) {
    if (text.find('\n') == std::string_view::npos) return false;
    if (text.size() >= 2 && text.substr(text.size() - 2) == "\n\n") return false;
    if (text.find_first_not_of('\n') == std::string_view::npos) return false;
    return std::all_of(cps.begin(), cps.end(), [](char32_t c) {
        return c == '\n' || c == '\t' || (is_printable(c) && !is_break(c));
    });
}

std::string single_quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string literal(std::string_view text) {
    const bool clip = text.back() == '\n';
    if (clip) text.remove_suffix(1);
    // A first line that is empty or begins with blank space would mislead the detection of the
    // block's indentation, so it is stated.
    const bool explicit_indent =
        text.front() == ' ' || text.front() == '\t' || text.front() == '\n';
    std::string out = std::string("|") + (explicit_indent ? "2" : "") + (clip ? "" : "-");
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        out += "\n";
        if (!line.empty()) out += "  " + std::string(line);
        start = end + 1;
    }
    return out;
}

std::string escaped(char32_t c) {
    switch (c) {
        case 0:
            return "\\0";
        case '\a':
            return "\\a";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\v':
            return "\\v";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        case 0x1B:
            return "\\e";
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case 0x85:
            return "\\N";
        case 0x2028:
            return "\\L";
        case 0x2029:
            return "\\P";
        default:
            break;
    }
    char buf[16];
    if (c <= 0xFF) {
        std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(c));
    } else {
        std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
    }
    return buf;
}

std::string double_quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = next_utf8_char(text, i);
        const char32_t cp = c.code_point;
        if (cp == '"' || cp == '\\' || cp == '\t' || is_break(cp) || !is_printable(cp)) {
            out += escaped(cp);
        } else {
            out += text.substr(i, c.length);
        }
        i += c.length;
    }
    return out + "\"";
}

}  // namespace

std::string yaml_scalar(std::string_view text) {
    if (text.empty()) return "''";
    const std::vector<char32_t> cps = decode(text);
    if (plain_ok(text, cps)) return std::string(text);
    if (literal_ok(text, cps)) return literal(text);
    if (single_line_printable(cps)) return single_quoted(text);
    return double_quoted(text);
}

Result<std::string> config_yaml(const Config& config) {
    if (!is_valid_utf8(config.api_key) || (config.api_url && !is_valid_utf8(*config.api_url))) {
        return err(YamlError{"text is not valid UTF-8", std::nullopt, std::nullopt});
    }
    return "api_key: " + yaml_scalar(config.api_key) +
           "\napi_url: " + (config.api_url ? yaml_scalar(*config.api_url) : std::string("null")) +
           "\n";
}

}  // namespace keldra::config
