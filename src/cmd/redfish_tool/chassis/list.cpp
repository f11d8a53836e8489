/*
 * Lists the Chassis collection through the generic list_members for ChassisKind.
 */
#include "cmd/redfish_tool/chassis/chassis_operations.hpp"
#include "cmd/redfish_tool/list_members.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"

namespace keldra::redfish {

Outcome list_chassis(const apiclient::Settings& settings) {
    return list_members<ChassisKind>(settings);
}

}  // namespace keldra::redfish
