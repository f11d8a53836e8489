/*
 * Checks that text is well-formed UTF-8 by walking it one sequence at a time. sequence_length
 * picks the length from the lead byte and narrows the range allowed for the second byte, which
 * rules out overlong forms, surrogates and code points above U+10FFFF. The remaining bytes need
 * only be continuation bytes.
 */
#include "proto/utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace keldra::proto {
namespace {

bool is_continuation(std::uint8_t byte) {
    return (byte & 0xc0) == 0x80;
}

// Length of the well-formed sequence starting at text[i], or 0 when it is not one.
std::size_t sequence_length(std::string_view text, std::size_t i) {
    // Offsets are relative to i; bytes past the lead are read only after the length check below.
    const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(text[i + k]); };
    const std::uint8_t lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t second_min = 0x80, second_max = 0xbf;
    // 0xc0 and 0xc1 only begin overlong two-byte forms, and 0xf5 and above begin nothing, so those
    // leads fall to the final else.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) second_min = 0xa0;  // overlong
        if (lead == 0xed) second_max = 0x9f;  // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) second_min = 0x90;  // overlong
        if (lead == 0xf4) second_max = 0x8f;  // above U+10FFFF
    } else {
        return 0;
    }
    // i is below the size, so the subtraction cannot wrap; a sequence cut off by the end of the
    // text fails.
    if (text.size() - i < length) return 0;
    if (at(1) < second_min || at(1) > second_max) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!is_continuation(at(k))) return 0;
    }
    return length;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequence_length(text, i);
        // One bad sequence rejects the whole text; an empty text passes.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace keldra::proto
