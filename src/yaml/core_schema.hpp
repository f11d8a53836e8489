#pragma once
// Typing of scalars by the YAML 1.2 core schema.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace keldra::yaml {

// An untagged plain scalar: null, boolean, integer (kept unsigned when non-negative and within
// 64 bits, signed when negative and within 64 bits, else as a double), float, or else string.
nlohmann::json resolve_plain_scalar(std::string_view text);

// The core tags a scalar may carry explicitly.
enum class CoreTag { Str, Null, Bool, Int, Float };

// `text` read as the given tag demands; nullopt when the text is not of that type.
std::optional<nlohmann::json> resolve_tagged_scalar(CoreTag tag, std::string_view text);

}  // namespace keldra::yaml
