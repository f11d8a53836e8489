#pragma once
// Reads the configuration file's YAML into a Config.
#include <optional>
#include <string_view>

#include "config/config.hpp"
#include "error/any_error.hpp"

namespace keldra::config {

// None when the text does not read as a Config: not exactly one YAML document, not a mapping,
// no api_key, api_key or api_url named twice or holding a non-scalar, or beyond the nesting
// depth and the alias allowance that definition files keep (yaml/document_builder.hpp), the file
// being a run of its own.
// Running out of memory while reading is an error ("out of memory"), never "nothing stored".
Result<std::optional<Config>> read_config(std::string_view yaml);

}  // namespace keldra::config
