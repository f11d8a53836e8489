#pragma once
// Reads exactly one YAML 1.2 document (JSON included) into a JSON value.
#include <string_view>

#include <nlohmann/json.hpp>

#include "error/any_error.hpp"

namespace keldra::yaml {

// Errors are YamlError values (message, and line/column where known).
Result<nlohmann::json> read_document(std::string_view bytes);

}  // namespace keldra::yaml
