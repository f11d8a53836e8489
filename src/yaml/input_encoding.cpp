/*
 * Converts UTF-16 text that starts with a byte-order mark into UTF-8, and returns any other text
 * unchanged. as_utf8 picks the byte order from the mark. decode_utf16 reads the two-byte units
 * after the mark, joins surrogate pairs and appends each code point as UTF-8. A broken unit stops
 * it with an error placed at the end of what was converted so far.
 */
#include "yaml/input_encoding.hpp"

#include <cstdint>

#include "text/utf8.hpp"
#include "yaml/text_position.hpp"

namespace keldra::yaml {
namespace {

YamlError broken_at(const std::string& converted, const char* problem) {
    // The place is counted in the UTF-8 already converted, so it counts characters rather than
    // UTF-16 bytes.
    const TextPosition pos = position_at(converted, converted.size());
    return YamlError{problem, pos.line, pos.column};
}

bool is_high_surrogate(std::uint16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(std::uint16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

Result<std::string_view> decode_utf16(std::string_view bytes, bool big_endian, std::string& out) {
    auto unit_at = [&](std::size_t i) {
        const auto hi = static_cast<unsigned char>(bytes[big_endian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[big_endian ? i + 1 : i]);
        return static_cast<std::uint16_t>(hi << 8 | lo);
    };
    out.clear();
    out.reserve(bytes.size());
    for (std::size_t i = 2; i < bytes.size(); i += 2) {  // past the byte-order mark
        // An odd byte count leaves a single byte after the last whole unit.
        if (i + 1 >= bytes.size()) return err(broken_at(out, "incomplete UTF-16 character"));
        const std::uint16_t unit = unit_at(i);
        if (is_low_surrogate(unit)) return err(broken_at(out, "unexpected low surrogate area"));
        if (!is_high_surrogate(unit)) {
            append_utf8(out, unit);
            continue;
        }
        if (i + 3 >= bytes.size()) return err(broken_at(out, "incomplete UTF-16 surrogate pair"));
        const std::uint16_t low = unit_at(i + 2);
        if (!is_low_surrogate(low)) return err(broken_at(out, "expected low surrogate area"));
        // E.g. the units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        append_utf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (low - 0xDC00));
        // This skips the low unit; the loop's own step passes the high one.
        i += 2;
    }
    return std::string_view(out);
}

}  // namespace

Result<std::string_view> as_utf8(std::string_view bytes, std::string& converted) {
    if (bytes.starts_with("\xFE\xFF")) return decode_utf16(bytes, true, converted);
    if (bytes.starts_with("\xFF\xFE")) return decode_utf16(bytes, false, converted);
    // Any other text, UTF-8 with or without its mark, is handed back as it stands.
    return bytes;
}

}  // namespace keldra::yaml
