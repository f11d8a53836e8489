#pragma once
// Writes texts as YAML scalars that read back as exactly the same text.
#include <string>
#include <string_view>

#include "config/config.hpp"
#include "error/any_error.hpp"

namespace keldra::config {

// Plain where a plain scalar reads back as this very text; single-quoted where it would read as
// something else (a number, a boolean, null, an empty text) or holds special characters; a literal
// block for text with line breaks (`|-`, or `|` when it ends with one line break); double-quoted
// with escapes when neither can hold the characters. `text` must be UTF-8.
std::string yaml_scalar(std::string_view text);

// The file's YAML: "api_key: <key>\napi_url: <url or null>\n". A YamlError for text that is not
// UTF-8, which YAML cannot hold.
Result<std::string> config_yaml(const Config& config);

}  // namespace keldra::config
