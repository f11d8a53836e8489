#pragma once
#include <string>

namespace keldra::definitions {

// Removes every character with the Unicode White_Space property from the end of UTF-8 text.
void trim_trailing_white_space(std::string& text);

}  // namespace keldra::definitions
