/*
 * Walks the UTF-8 text from its start up to the offset, counting line breaks and the first byte of
 * each character.
 */
#include "yaml/text_position.hpp"

#include <algorithm>

#include "text/utf8.hpp"

namespace keldra::yaml {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

TextPosition position_at(std::string_view utf8, std::size_t offset) {
    // An offset past the end gives the place just after the last character.
    offset = std::min(offset, utf8.size());
    std::size_t i = utf8.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    TextPosition pos;
    for (; i < offset; ++i) {
        const char c = utf8[i];
        // A '\r' breaks a line only when no '\n' follows it, so "\r\n" counts once.
        if (c == '\n' || (c == '\r' && (i + 1 >= utf8.size() || utf8[i + 1] != '\n'))) {
            ++pos.line;
            pos.column = 1;
        } else if (c != '\r' && !is_utf8_continuation(c)) {
            ++pos.column;
        }
    }
    return pos;
}

}  // namespace keldra::yaml
