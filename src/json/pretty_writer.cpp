/*
 * Appends JSON text to a caller's string in an indented layout. Each value-emitting method first
 * calls before_value, which shares two pieces of state: filled_, one flag per open array or object
 * telling whether it holds an element yet, and after_key_, set by key so the value that follows
 * stays on the key's line. Calls must nest as brackets do, and inside an object each value must
 * follow a key.
 */
#include "json/pretty_writer.hpp"

#include <array>
#include <charconv>

#include "json/double_text.hpp"

namespace keldra::json {
namespace {

// The escape of one byte, or an empty view when it is written unchanged.
std::string_view escape_of(unsigned char c, std::array<char, 6>& buf) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default:
            break;
    }
    if (c >= 0x20) return {};
    static constexpr char hex[] = "0123456789abcdef";
    buf = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
    return {buf.data(), buf.size()};
}

template <class Int>
void append_integer(std::string& out, Int value) {
    std::array<char, 24> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    (void)ec;  // 24 bytes hold every 64-bit integer
    out.append(buf.data(), end);
}

}  // namespace

void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    std::array<char, 6> buf{};
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view escape = escape_of(static_cast<unsigned char>(text[i]), buf);
        if (escape.empty()) continue;
        out.append(text, run, i - run);
        out += escape;
        run = i + 1;
    }
    out.append(text, run);
    out += '"';
}

void PrettyWriter::new_line(std::size_t depth) {
    out_ += '\n';
    out_.append(2 * depth, ' ');
}

void PrettyWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (filled_.empty()) return;  // the document itself
    // A comma goes after the previous element only; each element then starts its own line indented
    // two spaces per open container, so a member of the top object gets two spaces.
    if (filled_.back()) out_ += ',';
    filled_.back() = true;
    new_line(filled_.size());
}

void PrettyWriter::open(char bracket) {
    before_value();
    out_ += bracket;
    filled_.push_back(false);
}

void PrettyWriter::close(char bracket) {
    const bool filled = filled_.back();
    filled_.pop_back();
    // An empty container closes on the same line, giving {} or []; a filled one closes on a new
    // line at the parent's indentation.
    if (filled) new_line(filled_.size());
    out_ += bracket;
}

void PrettyWriter::key(std::string_view name) {
    before_value();
    append_quoted(out_, name);
    out_ += ": ";
    // The next value skips the comma and newline, landing after the colon.
    after_key_ = true;
}

void PrettyWriter::null() {
    before_value();
    out_ += "null";
}

void PrettyWriter::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
}

void PrettyWriter::number(std::uint64_t value) {
    before_value();
    append_integer(out_, value);
}

void PrettyWriter::number(std::int64_t value) {
    before_value();
    append_integer(out_, value);
}

void PrettyWriter::number(double value) {
    before_value();
    append_double(out_, value);
}

void PrettyWriter::string(std::string_view value) {
    before_value();
    append_quoted(out_, value);
}

}  // namespace keldra::json
