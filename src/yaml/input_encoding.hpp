#pragma once
// YAML files may be UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark.
// The parser is always handed UTF-8, so that the lines and columns it reports count the same
// characters whichever encoding the file used.
#include <string>
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::yaml {

// `bytes` itself when it is not UTF-16 with a byte-order mark; otherwise its UTF-8 form, kept
// in `converted`. A malformed UTF-16 text is a YamlError at the place it breaks.
Result<std::string_view> as_utf8(std::string_view bytes, std::string& converted);

}  // namespace keldra::yaml
