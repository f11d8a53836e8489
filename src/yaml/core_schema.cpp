/*
 * Types YAML scalars by the core schema into nlohmann::json values. resolve_plain_scalar first
 * sends to string any text whose first character rules out every other type. It then tries null,
 * boolean, integer and float in that order, and otherwise returns a string. resolve_tagged_scalar
 * applies only the test for its tag. Integers build up in 64 bits and become doubles on overflow.
 * Decimal floats go through std::from_chars, and out-of-range results become infinity or zero.
 */
#include "yaml/core_schema.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace keldra::yaml {
namespace {

using json = nlohmann::json;

bool is_null_text(std::string_view t) {
    return t.empty() || t == "~" || t == "null" || t == "Null" || t == "NULL";
}

std::optional<bool> bool_value(std::string_view t) {
    if (t == "true" || t == "True" || t == "TRUE") return true;
    if (t == "false" || t == "False" || t == "FALSE") return false;
    return std::nullopt;
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above every base used here, so any other character fails all_digits.
    return 99;
}

bool all_digits(std::string_view digits, int base) {
    if (digits.empty()) return false;
    for (char c : digits) {
        if (digit_value(c) >= base) return false;
    }
    return true;
}

std::size_t count_decimal_digits(std::string_view t, std::size_t from) {
    std::size_t n = 0;
    while (from + n < t.size() && t[from + n] >= '0' && t[from + n] <= '9') ++n;
    return n;
}

// A double for decimal text whose value lies beyond a double's range: infinity when it is too
// large, zero when it is too small. `mantissa` is the digits before the exponent, dot included.
double beyond_range(std::string_view mantissa, long exponent, bool negative) {
    // order is the power of ten of the first nonzero digit: 2 in "120.5" and -3 in "0.003". It is
    // called only after from_chars has reported the value out of range, so the sign of order +
    // exponent alone chooses between infinity and zero. For example, 1e400 gives 400, which means
    // infinity.
    const std::size_t dot = mantissa.find('.');
    const std::size_t int_len = dot == std::string_view::npos ? mantissa.size() : dot;
    long order = 0;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.' || mantissa[i] == '0') continue;
        order = i < int_len ? static_cast<long>(int_len - i - 1) : -static_cast<long>(i - int_len);
        break;
    }
    const double magnitude = order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

// Decimal text matching [-+]?[0-9]*(\.[0-9]*)?([eE][-+]?[0-9]+)? with at least one digit.
double decimal_to_double(std::string_view t) {
    // Both signs are taken off and the minus is applied to the result, so "+1.5" parses the same
    // as "1.5".
    const bool negative = !t.empty() && t.front() == '-';
    const std::string_view body = (!t.empty() && (t.front() == '+' || negative)) ? t.substr(1) : t;
    double value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The exponent is read by hand so that beyond_range can tell a value that is too large from
    // one that is too small.
    if (ec == std::errc::result_out_of_range) {
        const std::size_t e = body.find_first_of("eE");
        long exponent = 0;
        if (e != std::string_view::npos) {
            std::string_view digits = body.substr(e + 1);
            const bool exp_negative = !digits.empty() && digits.front() == '-';
            if (!digits.empty() && (digits.front() == '+' || exp_negative)) digits.remove_prefix(1);
            // Saturate: any exponent this long is out of range either way.
            exponent = digits.size() > 9 ? 1'000'000'000 : std::stol(std::string(digits));
            if (exp_negative) exponent = -exponent;
        }
        return beyond_range(body.substr(0, e), exponent, negative);
    }
    (void)end;
    return negative ? -value : value;
}

// Digits in `base` (a sign already taken off), as the narrowest number that holds them.
json integer_value(std::string_view digits, int base, bool negative, std::string_view text) {
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : digits) {
        const auto d = static_cast<std::uint64_t>(digit_value(c));
        // Checks that magnitude * base + d fits before computing it. For example,
        // 18446744073709551616 (2^64) overflows on its last digit.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / base) {
            overflow = true;
            break;
        }
        magnitude = magnitude * base + d;
    }
    if (!overflow && !negative) return magnitude;
    // "-0" becomes an unsigned 0.
    if (!overflow && magnitude == 0) return std::uint64_t{0};
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    // -2^63 has no positive int64 counterpart to negate, so it is returned as min() directly.
    if (!overflow && magnitude <= kMinMagnitude) {
        return magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                          : -static_cast<std::int64_t>(magnitude);
    }
    // Reached on overflow or by a negative magnitude above 2^63. Decimal text is reread whole as a
    // float. Other bases add up their digits in a double, which can lose low bits.
    if (base == 10) return decimal_to_double(text);
    double value = 0;
    for (char c : digits) value = value * base + digit_value(c);
    return negative ? -value : value;
}

std::optional<json> integer(std::string_view t) {
    struct Prefix {
        std::string_view text;
        int base;
    };
    // Prefixed forms take no sign. A prefix without valid digits is no integer, so "0x" fails the
    // float test as well and ends up a string.
    for (const Prefix p : {Prefix{"0x", 16}, Prefix{"0o", 8}, Prefix{"0b", 2}}) {
        if (t.starts_with(p.text)) {
            const std::string_view digits = t.substr(p.text.size());
            if (!all_digits(digits, p.base)) return std::nullopt;
            return integer_value(digits, p.base, false, t);
        }
    }
    // A single sign is allowed, and a sign alone leaves empty digits, which all_digits refuses.
    const bool negative = !t.empty() && t.front() == '-';
    const std::string_view digits =
        (!t.empty() && (t.front() == '+' || negative)) ? t.substr(1) : t;
    if (!all_digits(digits, 10)) return std::nullopt;
    return integer_value(digits, 10, negative, t);
}

// [-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?
bool is_decimal_float(std::string_view t) {
    // Accepts "1.", ".5" and "1e3", but refuses ".", "e3" and "1e".
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    const std::size_t int_digits = count_decimal_digits(t, i);
    i += int_digits;
    std::size_t frac_digits = 0;
    if (i < t.size() && t[i] == '.') {
        frac_digits = count_decimal_digits(t, ++i);
        i += frac_digits;
    }
    if (int_digits == 0 && frac_digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t exp_digits = count_decimal_digits(t, i);
        if (exp_digits == 0) return false;
        i += exp_digits;
    }
    return i == t.size();
}

std::optional<double> special_float(std::string_view t) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // NaN takes no sign, while infinity may take either.
    if (t == ".nan" || t == ".NaN" || t == ".NAN") return std::numeric_limits<double>::quiet_NaN();
    const bool negative = !t.empty() && t.front() == '-';
    const std::string_view rest = (!t.empty() && (t.front() == '+' || negative)) ? t.substr(1) : t;
    if (rest == ".inf" || rest == ".Inf" || rest == ".INF") return negative ? -kInf : kInf;
    return std::nullopt;
}

std::optional<double> floating(std::string_view t) {
    if (is_decimal_float(t)) return decimal_to_double(t);
    return special_float(t);
}

// Only texts starting with one of these can be anything but a string.
bool may_be_typed(std::string_view t) {
    // Empty text is null, so it must pass this check.
    if (t.empty()) return true;
    const char c = t.front();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == '~' || c == 'n' ||
           c == 'N' || c == 't' || c == 'T' || c == 'f' || c == 'F';
}

}  // namespace

json resolve_plain_scalar(std::string_view text) {
    // Integers are tried before floats, so "12" stays an integer rather than becoming 12.0.
    if (!may_be_typed(text)) return std::string(text);
    if (is_null_text(text)) return nullptr;
    if (auto b = bool_value(text)) return *b;
    if (auto i = integer(text)) return std::move(*i);
    if (auto f = floating(text)) return *f;
    return std::string(text);
}

std::optional<json> resolve_tagged_scalar(CoreTag tag, std::string_view text) {
    switch (tag) {
        case CoreTag::Str:
            return json(std::string(text));
        case CoreTag::Null:
            if (is_null_text(text)) return json(nullptr);
            return std::nullopt;
        case CoreTag::Bool:
            if (auto b = bool_value(text)) return json(*b);
            return std::nullopt;
        case CoreTag::Int:
            // Only the integer forms are accepted, so "1.0" with this tag gives nullopt.
            return integer(text);
        case CoreTag::Float:
            if (auto f = floating(text)) return json(*f);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace keldra::yaml
