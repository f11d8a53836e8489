#pragma once
// Reads the text of one JSON object (the `oem_json` of chassis and systems) into a JSON value
// whose objects keep their keys in sorted order. Errors name the place where reading
// stopped: line from 1, column counting the bytes of that line up to and including the byte
// at which the reader stopped (0 before any byte of the line).
#include <string_view>

#include <nlohmann/json.hpp>

#include "error/any_error.hpp"
#include "json/json_release.hpp"

namespace keldra::json {

// Arrays and objects nest at most this deep, the outer object counted.
inline constexpr int max_depth = 127;

// The object, or a JsonError. Whitespace may surround it; a key given twice keeps its last
// value; integers become u64 or i64 when they fit, every other number a double. The object may
// be large, so it comes as a ReleasedJson, which frees it without allocating.
Result<ReleasedJson, JsonError> read_json_object(std::string_view text);

}  // namespace keldra::json
