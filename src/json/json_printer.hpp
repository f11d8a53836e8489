#pragma once
// Renders a JSON value in our pretty layout (see PrettyWriter); objects come out in the
// ascending byte order of their keys. Ends with the last bracket, without a newline.
#include <string>

#include <nlohmann/json.hpp>

namespace keldra::json {

class PrettyWriter;

std::string to_pretty_text(const nlohmann::json& value);
void append_pretty(std::string& out, const nlohmann::json& value);
// Writes one value at the writer's current place.
void write_value(PrettyWriter& writer, const nlohmann::json& value);

}  // namespace keldra::json
