/*
 * Gets one chassis by id or by --Match by handing both to the generic get_member for ChassisKind.
 */
#include "cmd/redfish_tool/chassis/chassis_operations.hpp"
#include "cmd/redfish_tool/get_member.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"

namespace keldra::redfish {

Outcome get_chassis(std::optional<std::string> id, std::optional<std::string> match_kv,
                    const apiclient::Settings& settings) {
    return get_member<ChassisKind>(std::move(id), std::move(match_kv), settings);
}

}  // namespace keldra::redfish
