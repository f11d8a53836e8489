#pragma once
// Members that both resource documents set the same way.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "error/any_error.hpp"

namespace keldra::json {

// Both documents name their product alike.
inline constexpr std::string_view product_name = "Keldra Agent";

// Sets `key` to `value` only when the optional field is present; an empty text still counts.
template <class T>
void set_if(nlohmann::json& doc, const char* key, bool present, const T& value) {
    if (present) doc[key] = value;
}

// A 32-bit float widened exactly to a double; NaN and the infinities become null.
nlohmann::json float_member(float value);

// "Oem": the record's `oem_json` text read as one JSON object, when present. Hold `doc` in a
// ReleasedJson (json_release.hpp): the object may be large.
Result<Unit> set_oem(nlohmann::json& doc, bool present, const std::string& oem_json);

}  // namespace keldra::json
