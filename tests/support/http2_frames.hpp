#pragma once
// HTTP/2 frames and HPACK integers written byte by byte, for scripting a server's reply.
#include <cstddef>
#include <cstdint>
#include <string>

namespace keldra::test_support {

// One HTTP/2 frame on stream `stream`.
inline std::string frame(std::uint8_t type, std::uint8_t flags, std::uint32_t stream,
                         const std::string& payload) {
    std::string out;
    for (int shift = 16; shift >= 0; shift -= 8) out += static_cast<char>(payload.size() >> shift);
    out += static_cast<char>(type);
    out += static_cast<char>(flags);
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(stream >> shift);
    return out + payload;
}

// An HPACK integer with an `prefix_bits` prefix, the high bits of its first byte from `first`.
inline std::string hpack_int(std::size_t n, int prefix_bits, std::uint8_t first) {
    const std::size_t max = (std::size_t{1} << prefix_bits) - 1;
    if (n < max) return std::string(1, static_cast<char>(first | n));
    std::string out(1, static_cast<char>(first | max));
    for (n -= max; n >= 128; n >>= 7) out += static_cast<char>((n & 0x7f) | 0x80);
    return out + static_cast<char>(n);
}

// An HPACK literal header field without indexing, its name and value both literal.
inline std::string hpack_literal(const std::string& name, const std::string& value) {
    return std::string(1, '\0') + hpack_int(name.size(), 7, 0) + name +
           hpack_int(value.size(), 7, 0) + value;
}

}  // namespace keldra::test_support
