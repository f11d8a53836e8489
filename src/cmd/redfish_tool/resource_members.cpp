/*
 * Implements the two shared members that need more code than a plain assignment.
 */
#include "cmd/redfish_tool/resource_members.hpp"

#include <cmath>

#include "json/json_reader.hpp"
#include "json/json_release.hpp"

namespace keldra::json {

nlohmann::json float_member(float value) {
    // JSON has no NaN or infinity, so these values are written as null.
    if (!std::isfinite(value)) return nullptr;
    return static_cast<double>(value);
}

Result<Unit> set_oem(nlohmann::json& doc, bool present, const std::string& oem_json) {
    if (!present) return ok();
    auto object = read_json_object(oem_json);
    if (!object.ok()) return err(std::move(object).error());
    move_into(doc["Oem"], *object);
    return ok();
}

}  // namespace keldra::json
