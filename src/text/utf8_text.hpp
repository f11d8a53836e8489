#pragma once
// UTF-8 checks for text that arrives as bytes: arguments, paths, files and replies.
#include <string>
#include <string_view>

namespace keldra {

bool is_valid_utf8(std::string_view bytes);
// The bytes as text, each invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace keldra
