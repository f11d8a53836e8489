#include "json/double_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace keldra::json {
namespace {

// A finite, non-zero magnitude as its shortest round-trip digits d1...dn and the decimal
// exponent m: the value is 0.d1...dn times ten to the power m, so m digits stand before the
// decimal point.
struct Digits {
    std::array<char, 32> buf{};
    int count = 0;
    int m = 0;

    std::string_view view() const { return {buf.data(), static_cast<std::size_t>(count)}; }
};

Digits shortest_digits(double magnitude) {
    // Scientific form without a precision is the shortest text that reads back exactly, and
    // the nearest one among equally short texts: "d.ddde+XX".
    std::array<char, 32> sci{};
    auto [end, ec] = std::to_chars(sci.data(), sci.data() + sci.size(), magnitude,
                                   std::chars_format::scientific);
    (void)ec;  // 32 bytes always hold a double in scientific form
    const std::string_view text(sci.data(), static_cast<std::size_t>(end - sci.data()));
    const std::size_t e = text.find('e');
    Digits d;
    for (char c : text.substr(0, e)) {
        if (c != '.') d.buf[static_cast<std::size_t>(d.count++)] = c;
    }
    int exponent = 0;
    const std::string_view exp_text = text.substr(e + 1);
    const char* first = exp_text.data() + (exp_text.front() == '+' ? 1 : 0);
    std::from_chars(first, exp_text.data() + exp_text.size(), exponent);
    d.m = exponent + 1;
    return d;
}

void append_zeros(std::string& out, int n) {
    if (n > 0) out.append(static_cast<std::size_t>(n), '0');
}

}  // namespace

void append_double(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (std::signbit(value)) out += '-';
    if (value == 0) {
        out += "0.0";
        return;
    }
    const Digits d = shortest_digits(std::fabs(value));
    const std::string_view digits = d.view();
    const int n = d.count;
    const int k = d.m - n;  // value = digits * 10^k
    if (k >= 0 && d.m <= 16) {
        out += digits;
        append_zeros(out, k);
        out += ".0";
    } else if (d.m >= 1 && d.m <= 16) {
        out += digits.substr(0, static_cast<std::size_t>(d.m));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(d.m));
    } else if (d.m >= -4 && d.m <= 0) {
        out += "0.";
        append_zeros(out, -d.m);
        out += digits;
    } else {
        out += digits.front();
        if (n > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(d.m - 1);
    }
}

std::string double_text(double value) {
    std::string out;
    append_double(out, value);
    return out;
}

std::string plain_double_text(double value) {
    std::string out;
    if (std::signbit(value)) out += '-';
    if (value == 0) return out + "0.0";
    const Digits d = shortest_digits(std::fabs(value));
    const std::string_view digits = d.view();
    if (d.m <= 0) {
        out += "0.";
        append_zeros(out, -d.m);
        out += digits;
    } else if (d.m >= d.count) {
        out += digits;
        append_zeros(out, d.m - d.count);
        out += ".0";
    } else {
        out += digits.substr(0, static_cast<std::size_t>(d.m));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(d.m));
    }
    return out;
}

}  // namespace keldra::json
