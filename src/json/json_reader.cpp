/*
 * Parses one JSON object by recursive descent over a borrowed string_view, with i_ as the index of
 * the next unread byte and depth_ as the count of open brackets. document() demands that the first
 * non-whitespace byte open an object and that only whitespace follow it; value() dispatches on the
 * peeked byte to literals, strings, numbers and the nested array and object bodies, each of which
 * consumes its own closing byte. Containers are built inside ReleasedJson and filled through
 * move_into, so a failing read drops partial work without allocating. Every error goes through
 * at(), which turns a byte offset into a line and column.
 */
#include "json/json_reader.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "error/debug_text.hpp"
#include "json/double_text.hpp"
#include "json/json_release.hpp"
#include "text/utf8.hpp"
#include "text/utf8_text.hpp"

namespace keldra::json {
namespace {

using nlohmann::json;

template <class T>
using Read = Result<T, JsonError>;

bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Maps one hexadecimal digit of either case to 0 to 15; -1 marks any other byte, which hex4
// reports as an error.
int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A number literal as read, before it becomes a JSON number.
struct NumberText {
    std::string_view text;  // the whole literal, sign included
    bool negative = false;
    bool integer = true;  // no fraction and no exponent
};

// Every array and object being read is held as a ReleasedJson, so that a large value dropped on
// an error, or while running out of memory unwinds the reader, is freed without allocating.
class Reader {
  public:
    // The text is only viewed, so it must outlive the Reader.
    explicit Reader(std::string_view text) : s_(text) {}

    Read<ReleasedJson> document() {
        const std::optional<unsigned char> peek = skip_whitespace();
        if (!peek) return err(peek_error("EOF while parsing a value"));
        if (*peek != '{') return err(not_an_object(*peek));
        // The opening brace goes through nested, so the outer object counts as the first level
        // against max_depth.
        Read<ReleasedJson> object = nested([this] { return object_body(); });
        if (!object.ok()) return object;
        if (skip_whitespace()) return err(peek_error("trailing characters"));
        return object;
    }

  private:
    // --- positions and errors -------------------------------------------------------

    // An error at the bytes read so far.
    JsonError error(std::string message) const { return at(std::move(message), i_); }
    // An error at the byte looked at but not yet read.
    JsonError peek_error(std::string message) const {
        return at(std::move(message), std::min(i_ + 1, s_.size()));
    }
    JsonError at(std::string message, std::size_t end) const {
        const std::string_view before = s_.substr(0, end);
        const std::size_t last_newline = before.rfind('\n');
        const std::size_t line_start =
            last_newline == std::string_view::npos ? 0 : last_newline + 1;
        // The line is one plus the newlines before the start of the line holding the end, and the
        // column is the byte count from that start, so an end just after a newline gives column 0.
        std::size_t line = 1;
        for (std::size_t k = 0; k < line_start; ++k) line += s_[k] == '\n';
        return JsonError{std::move(message), line, end - line_start};
    }

    // --- bytes ------------------------------------------------------------------------

    std::optional<unsigned char> peek() const {
        if (i_ == s_.size()) return std::nullopt;
        return static_cast<unsigned char>(s_[i_]);
    }
    std::optional<unsigned char> next() {
        auto c = peek();
        if (c) ++i_;
        return c;
    }
    // Skips only the four JSON whitespace bytes and returns the next byte without reading it, or
    // nothing at the end of the text.
    std::optional<unsigned char> skip_whitespace() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r') break;
            ++i_;
        }
        return peek();
    }

    // --- values -------------------------------------------------------------------------

    // Runs `body` one nesting level deeper, or fails at the opening bracket when that level
    // is beyond the limit. The bracket is read here.
    template <class Body>
    Read<ReleasedJson> nested(Body body) {
        // The check comes before the bracket is read, so the column points at the bracket that
        // would open one level too many: with max_depth 127, 127 nested levels are read and the
        // 128th fails.
        if (depth_ == max_depth) return err(peek_error("recursion limit exceeded"));
        ++depth_;
        ++i_;
        Read<ReleasedJson> result = body();
        --depth_;
        return result;
    }

    Read<ReleasedJson> value() {
        const std::optional<unsigned char> peek = skip_whitespace();
        if (!peek) return err(peek_error("EOF while parsing a value"));
        switch (*peek) {
            case 'n':
                return literal("null", json(nullptr));
            case 't':
                return literal("true", json(true));
            case 'f':
                return literal("false", json(false));
            case '"': {
                // The opening quote is read here, as string_body expects.
                ++i_;
                Read<std::string> text = string_body();
                if (!text.ok()) return err(std::move(text).error());
                return ReleasedJson(json(std::move(text).value()));
            }
            case '[':
                return nested([this] { return array_body(); });
            case '{':
                return nested([this] { return object_body(); });
            default:
                break;
        }
        // A number may start only with a minus or a digit, so "+1" or ".5" reach the error below.
        if (*peek == '-' || is_digit(*peek)) {
            Read<NumberText> number = number_text();
            if (!number.ok()) return err(std::move(number).error());
            Read<json> scalar = to_json(*number);
            if (!scalar.ok()) return err(std::move(scalar).error());
            return ReleasedJson(std::move(scalar).value());
        }
        return err(peek_error("expected value"));
    }

    // `word` at the current byte; its first byte has been looked at.
    Read<ReleasedJson> literal(std::string_view word, json value) {
        Read<Unit> ok = ident(word);
        if (!ok.ok()) return err(std::move(ok).error());
        return ReleasedJson(std::move(value));
    }

    Read<Unit> ident(std::string_view word) {
        // The first byte was already matched by the caller; a mismatch such as "nul!" fails with
        // the column on the wrong byte, since next() has read it.
        ++i_;
        for (char expected : word.substr(1)) {
            const auto c = next();
            if (!c) return err(error("EOF while parsing a value"));
            if (*c != static_cast<unsigned char>(expected)) return err(error("expected ident"));
        }
        return Unit{};
    }

    Read<ReleasedJson> object_body() {
        ReleasedJson object(json::object());
        auto& members = object->get_ref<json::object_t&>();
        // The first pass takes no comma; later passes need one before the next key, and a closing
        // brace right after a comma is refused as a trailing comma.
        for (bool first = true;; first = false) {
            std::optional<unsigned char> peek = skip_whitespace();
            if (!peek) return err(peek_error("EOF while parsing an object"));
            if (*peek == '}') break;
            if (!first) {
                if (*peek != ',') return err(peek_error("expected `,` or `}`"));
                ++i_;
                peek = skip_whitespace();
            }
            if (!peek) return err(peek_error("EOF while parsing a value"));
            if (*peek == '}') return err(peek_error("trailing comma"));
            if (*peek != '"') return err(peek_error("key must be a string"));
            ++i_;
            Read<std::string> key = string_body();
            if (!key.ok()) return err(std::move(key).error());
            const std::optional<unsigned char> colon = skip_whitespace();
            if (!colon) return err(peek_error("EOF while parsing an object"));
            if (*colon != ':') return err(peek_error("expected `:`"));
            ++i_;
            Read<ReleasedJson> member = value();
            if (!member.ok()) return member;
            // A repeated key keeps its last value. The slot is made before the member leaves
            // `member`, which releases it should making the slot fail.
            move_into(members[std::move(key).value()], *member);
        }
        // Consumes the closing brace that ended the loop.
        ++i_;
        return object;
    }

    Read<ReleasedJson> array_body() {
        ReleasedJson array(json::array());
        auto& items = array->get_ref<json::array_t&>();
        // Same layout as object_body, with a closing bracket and no keys.
        for (bool first = true;; first = false) {
            std::optional<unsigned char> peek = skip_whitespace();
            if (!peek) return err(peek_error("EOF while parsing a list"));
            if (*peek == ']') break;
            if (!first) {
                if (*peek != ',') return err(peek_error("expected `,` or `]`"));
                ++i_;
                peek = skip_whitespace();
            }
            if (!peek) return err(peek_error("EOF while parsing a value"));
            if (*peek == ']') return err(peek_error("trailing comma"));
            Read<ReleasedJson> element = value();
            if (!element.ok()) return element;
            move_into(items.emplace_back(), *element);  // as the member above
        }
        ++i_;
        return array;
    }

    // --- strings ------------------------------------------------------------------------

    // The rest of a string whose opening quote has been read.
    Read<std::string> string_body() {
        std::string out;
        std::size_t run = i_;  // start of the bytes not yet copied
        for (;;) {
            // Scans a run of plain bytes, stopping at a quote, a backslash or a control byte below
            // 0x20, and copies each run with one append rather than byte by byte.
            while (i_ < s_.size()) {
                const auto c = static_cast<unsigned char>(s_[i_]);
                if (c == '"' || c == '\\' || c < 0x20) break;
                ++i_;
            }
            if (i_ == s_.size()) return err(error("EOF while parsing a string"));
            out.append(s_, run, i_ - run);
            const char c = s_[i_++];
            if (c == '"') break;
            if (c != '\\') {
                return err(
                    error("control character (\\u0000-\\u001F) found while parsing a string"));
            }
            Read<Unit> escape = escape_body(out);
            if (!escape.ok()) return err(std::move(escape).error());
            run = i_;
        }
        // UTF-8 is checked once over the finished string, covering raw input bytes as well as the
        // bytes that escapes appended.
        if (!is_valid_utf8(out)) return err(error("invalid unicode code point"));
        return out;
    }

    // The rest of an escape whose backslash has been read.
    Read<Unit> escape_body(std::string& out) {
        const auto c = next();
        if (!c) return err(error("EOF while parsing a string"));
        switch (*c) {
            case '"':
                out += '"';
                return Unit{};
            case '\\':
                out += '\\';
                return Unit{};
            case '/':
                out += '/';
                return Unit{};
            case 'b':
                out += '\b';
                return Unit{};
            case 'f':
                out += '\f';
                return Unit{};
            case 'n':
                out += '\n';
                return Unit{};
            case 'r':
                out += '\r';
                return Unit{};
            case 't':
                out += '\t';
                return Unit{};
            case 'u':
                return unicode_escape(out);
            default:
                return err(error("invalid escape"));
        }
    }

    // The four hexadecimal digits of a \u escape.
    Read<std::uint32_t> hex4() {
        std::uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            const auto c = next();
            if (!c) return err(error("EOF while parsing a string"));
            const int digit = hex_value(*c);
            if (digit < 0) return err(error("unexpected end of hex escape"));
            // Accumulates the digits most significant first, so "00e9" gives 0xe9; a missing or
            // non-hex digit fails at the byte just read.
            n = n * 16 + static_cast<std::uint32_t>(digit);
        }
        return n;
    }

    // The rest of a \u escape; a leading surrogate must be followed by a \u escape of a
    // trailing one, together giving one character beyond the Basic Multilingual Plane.
    Read<Unit> unicode_escape(std::string& out) {
        Read<std::uint32_t> first = hex4();
        if (!first.ok()) return err(std::move(first).error());
        const std::uint32_t n1 = *first;
        // A trailing surrogate may not come first; code units outside the surrogate range are
        // written directly.
        if (n1 >= 0xdc00 && n1 <= 0xdfff) return err(error("invalid unicode code point"));
        if (n1 < 0xd800 || n1 > 0xdbff) {
            append_utf8(out, n1);
            return Unit{};
        }
        // A leading surrogate must be followed at once by a backslash, a u and four digits of a
        // trailing surrogate in dc00 to dfff.
        for (char expected : {'\\', 'u'}) {
            const auto c = next();
            if (!c) return err(error("EOF while parsing a string"));
            if (*c != static_cast<unsigned char>(expected)) {
                return err(error("lone leading surrogate in hex escape"));
            }
        }
        Read<std::uint32_t> second = hex4();
        if (!second.ok()) return err(std::move(second).error());
        const std::uint32_t n2 = *second;
        if (n2 < 0xdc00 || n2 > 0xdfff) return err(error("lone leading surrogate in hex escape"));
        append_utf8(out, 0x10000 + ((n1 - 0xd800) << 10) + (n2 - 0xdc00));
        return Unit{};
    }

    // --- numbers ------------------------------------------------------------------------

    std::size_t skip_digits() {
        const std::size_t start = i_;
        while (i_ < s_.size() && is_digit(static_cast<unsigned char>(s_[i_]))) ++i_;
        // The count lets number_text require at least one digit after a decimal point.
        return i_ - start;
    }

    // Reads a number literal, checking its form: one leading zero at most, at least one
    // digit after a decimal point and in an exponent, and no exponent beyond the range of a
    // 32-bit count when the value would then be infinite anyway.
    Read<NumberText> number_text() {
        NumberText number;
        const std::size_t start = i_;
        if (peek() == '-') {
            number.negative = true;
            ++i_;
        }
        const auto lead = next();
        if (!lead) return err(error("EOF while parsing a value"));
        // Records whether any mantissa digit is non-zero; it decides below whether a huge positive
        // exponent is an error or only leaves zero.
        bool nonzero = *lead >= '1' && *lead <= '9';
        if (*lead == '0') {
            // A leading zero may not be followed by another digit, so "01" fails at the 1.
            if (peek() && is_digit(*peek())) return err(peek_error("invalid number"));
        } else if (nonzero) {
            skip_digits();
        } else {
            return err(error("invalid number"));
        }
        if (peek() == '.') {
            number.integer = false;
            ++i_;
            const std::size_t from = i_;
            if (skip_digits() == 0) {
                // With nothing after the point, the message tells a cut-off text from a wrong
                // byte.
                return err(peek_error(peek() ? "invalid number" : "EOF while parsing a value"));
            }
            nonzero = nonzero ||
                      s_.substr(from, i_ - from).find_first_not_of('0') != std::string_view::npos;
        }
        if (peek() == 'e' || peek() == 'E') {
            number.integer = false;
            ++i_;
            bool positive_exponent = true;
            // Only an explicit minus makes the exponent negative; a sign, when present, is
            // consumed here.
            if (peek() == '+' || peek() == '-') positive_exponent = next() == '+';
            const auto c = next();
            if (!c) return err(error("EOF while parsing a value"));
            if (!is_digit(*c)) return err(error("invalid number"));
            std::int64_t exponent = *c - '0';
            while (peek() && is_digit(*peek())) {
                exponent = exponent * 10 + (*next() - '0');
                // The exponent stops growing past INT32_MAX, so the int64 never overflows:
                // "1e3000000000" is out of range, while "0e3000000000" and "1e-3000000000" skip
                // their remaining digits and go on.
                if (exponent > std::numeric_limits<std::int32_t>::max()) {
                    if (nonzero && positive_exponent) return err(error("number out of range"));
                    skip_digits();
                    break;
                }
            }
        }
        // The text keeps the sign and every byte read, for to_json to convert.
        number.text = s_.substr(start, i_ - start);
        return number;
    }

    Read<json> to_json(const NumberText& number) {
        // An integer literal is tried as a u64 first; a positive one that fits stays unsigned.
        if (number.integer) {
            const std::string_view digits = number.text.substr(number.negative ? 1 : 0);
            std::uint64_t magnitude = 0;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
            if (ec == std::errc{}) {
                if (!number.negative) return json(magnitude);
                constexpr std::uint64_t i64_min_magnitude = std::uint64_t{1} << 63;
                // "-0" would lose its sign as an integer zero, so it becomes the double -0.0.
                if (magnitude == 0) return json(-0.0);
                // Magnitudes up to 2^63 fit i64 after the unsigned negation wraps:
                // "-9223372036854775808" gives the least i64. Larger magnitudes, and positive ones
                // beyond u64 such as "18446744073709551616", fall through to the double path.
                if (magnitude <= i64_min_magnitude) {
                    return json(static_cast<std::int64_t>(0 - magnitude));
                }
            }
        }
        double value = 0;
        const auto [end, ec] =
            std::from_chars(number.text.data(), number.text.data() + number.text.size(), value);
        // from_chars reports both overflow and underflow as out of range and leaves the value
        // unset, so strtod recomputes it from a null-terminated copy.
        if (ec == std::errc::result_out_of_range) {
            // Too small rounds to zero (or a subnormal); too large is an error.
            const std::string copy(number.text);
            value = std::strtod(copy.c_str(), nullptr);
        }
        // An overflowing literal reads as an infinity and is refused here; a tiny one stays as
        // zero or a subnormal.
        if (std::isinf(value)) return err(error("number out of range"));
        return json(value);
    }

    // --- a top level that is no object ----------------------------------------------------

    // Reads the value at the top level far enough to describe it, then reports that an
    // object was expected instead; a malformed value reports its own error.
    JsonError not_an_object(unsigned char peek) {
        // An array is not read at all, so its error sits at the column before the opening bracket.
        std::string found = "sequence";
        if (peek == 'n' || peek == 't' || peek == 'f') {
            const std::string word = peek == 'n' ? "null" : peek == 't' ? "true" : "false";
            Read<Unit> ok = ident(word);
            if (!ok.ok()) return std::move(ok).error();
            // Null is named bare and booleans with their word: "true" gives "invalid type: boolean
            // `true`, expected a map".
            found = peek == 'n' ? word : "boolean `" + word + "`";
        } else if (peek == '"') {
            ++i_;
            Read<std::string> text = string_body();
            if (!text.ok()) return std::move(text).error();
            found = "string " + debug_quote(*text);
        } else if (peek == '-' || is_digit(peek)) {
            Read<NumberText> number = number_text();
            if (!number.ok()) return std::move(number).error();
            Read<json> value = to_json(*number);
            if (!value.ok()) return std::move(value).error();
            found = describe_number(*value);
        } else if (peek != '[') {
            return peek_error("expected value");
        }
        // The error falls after the value read, so "-0" reports "invalid type: floating point
        // `-0.0`, expected a map" at column 2.
        return error("invalid type: " + found + ", expected a map");
    }

    static std::string describe_number(const json& number) {
        // Unsigned is checked first because nlohmann's is_number_integer also holds for unsigned
        // values.
        if (number.is_number_unsigned()) {
            return "integer `" + std::to_string(number.get<std::uint64_t>()) + "`";
        }
        if (number.is_number_integer()) {
            return "integer `" + std::to_string(number.get<std::int64_t>()) + "`";
        }
        return "floating point `" + plain_double_text(number.get<double>()) + "`";
    }

    std::string_view s_;
    std::size_t i_ = 0;
    // Counts open arrays and objects, the outer object included; only nested changes it.
    int depth_ = 0;
};

}  // namespace

// Each call reads with a fresh Reader, so position and depth start at zero.
Read<ReleasedJson> read_json_object(std::string_view text) {
    return Reader(text).document();
}

}  // namespace keldra::json
