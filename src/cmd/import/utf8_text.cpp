#include "cmd/import/utf8_text.hpp"

#include <cstddef>

namespace keldra::importer {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// How many bytes of `bytes` from `pos` form a valid UTF-8 sequence (`complete` true), or the
// length of the longest prefix that could still start one (at least 1, `complete` false).
struct Sequence {
    std::size_t length = 1;
    bool complete = false;
};

Sequence scan(std::string_view bytes, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) return {1, true};
    std::size_t width = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        width = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        width = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        width = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i < width; ++i) {
        if (pos + i >= bytes.size()) return {i, false};
        const auto c = static_cast<unsigned char>(bytes[pos + i]);
        const unsigned char lo = i == 1 ? low : 0x80;
        const unsigned char hi = i == 1 ? high : 0xBF;
        if (c < lo || c > hi) return {i, false};
    }
    return {width, true};
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Sequence seq = scan(bytes, pos);
        if (seq.complete) {
            out.append(bytes.substr(pos, seq.length));
        } else {
            out.append(replacement);
        }
        pos += seq.length;
    }
    return out;
}

}  // namespace keldra::importer
