#pragma once
// Path texts of the import, taken as bytes: no normalisation beyond what comparing path
// components needs, and no requirement that a path be UTF-8.
#include <string>
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::importer {

// `path` with `root` taken off its front component by component, so "./defs", "defs/" and
// "defs" all strip "defs/a/x.json" to "a/x.json". PathPrefixError when `root` is no prefix.
Result<std::string> strip_path_prefix(std::string_view path, std::string_view root);

// The path without its last component ("defs/a.json" -> "defs"); "" when there is none.
std::string_view parent_path(std::string_view path);

// The last component of a path.
std::string_view file_name(std::string_view path);

// The name without its last extension; a name whose only dot leads is its own stem
// ("x.json" -> "x", "a.b.yaml" -> "a.b", ".json" -> ".json").
std::string_view file_stem(std::string_view name);

}  // namespace keldra::importer
