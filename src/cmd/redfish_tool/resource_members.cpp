#include "cmd/redfish_tool/resource_members.hpp"

#include <cmath>

#include "json/json_reader.hpp"

namespace keldra::json {

nlohmann::json float_member(float value) {
    if (!std::isfinite(value)) return nullptr;
    return static_cast<double>(value);
}

Result<Unit> set_oem(nlohmann::json& doc, bool present, const std::string& oem_json) {
    if (!present) return ok();
    auto object = read_json_object(oem_json);
    if (!object.ok()) return err(std::move(object).error());
    doc["Oem"] = std::move(object).value();
    return ok();
}

}  // namespace keldra::json
