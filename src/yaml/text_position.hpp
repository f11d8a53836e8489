#pragma once
// Turns a byte offset in UTF-8 text into the 1-based line and column a person would count.
#include <cstddef>
#include <string_view>

namespace keldra::yaml {

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// Lines break at "\n", "\r\n" and "\r"; columns count characters, not bytes. A leading
// byte-order mark takes no column.
TextPosition position_at(std::string_view utf8, std::size_t offset);

}  // namespace keldra::yaml
