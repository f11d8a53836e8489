#pragma once
// Byte strings for the protocol tests, written the way wire dumps are read: "0a 02 73 31".
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

namespace keldra::proto::testing {

inline std::string from_hex(std::string_view hex) {
    std::string bytes;
    std::istringstream in{std::string(hex)};
    std::string pair;
    while (in >> pair) bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    return bytes;
}

inline std::string to_hex(std::string_view bytes) {
    std::string hex;
    for (unsigned char c : bytes) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%s%02x", hex.empty() ? "" : " ", c);
        hex += buf;
    }
    return hex;
}

// The varint of `value`, for building bodies with large numbers.
inline std::string varint(std::uint64_t value) {
    std::string bytes;
    while (value >= 0x80) {
        bytes += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    return bytes + static_cast<char>(value);
}

// A field: its tag bytes, then a varint value. (Appended, not `"tag" + varint(...)`: GCC 12 at -O3
// reports a false overlap, -Wrestrict, for a literal added in front of a temporary string.)
inline std::string varint_field(std::string_view tag, std::uint64_t value) {
    return std::string(tag).append(varint(value));
}

// A length-delimited field: its tag bytes, the length of `body` as a varint, then `body`.
inline std::string length_field(std::string_view tag, std::string_view body) {
    return varint_field(tag, body.size()).append(body);
}

}  // namespace keldra::proto::testing
