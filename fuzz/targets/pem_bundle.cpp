// The trusted-roots bundle (SSL_CERT_FILE, or the system's) is read as PEM text, and its
// base64 decoder also reads the binary trailers of replies. Any text must give the
// certificates or nothing; what it gives, written out again as PEM, must read back the same;
// and the input itself, base64-encoded, must decode to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "codec/base64.hpp"
#include "net/pem.hpp"

namespace {

std::string base64(std::string_view bytes, bool padded) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const auto n = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                       (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                       static_cast<std::uint8_t>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += alphabet[(n >> shift) & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        if (rest == 2) out += alphabet[(n >> 6) & 63];
        if (padded) out.append(3 - rest, '=');
    }
    return out;
}

// PEM as tools write it: 64 characters a line.
std::string pem(const std::vector<std::string>& certificates) {
    std::string out;
    for (const auto& der : certificates) {
        const std::string text = base64(der, true);
        out += "-----BEGIN CERTIFICATE-----\n";
        for (std::size_t at = 0; at < text.size(); at += 64) out += text.substr(at, 64) + "\n";
        out += "-----END CERTIFICATE-----\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto certificates = keldra::net::pem_certificates(text)) {
        const auto again = keldra::net::pem_certificates(pem(*certificates));
        FUZZ_CHECK(again && *again == *certificates);
    }
    for (bool padded : {true, false}) {
        const auto decoded = keldra::codec::base64_decode(base64(text, padded));
        FUZZ_CHECK(decoded && *decoded == text);
    }
    return 0;
}
