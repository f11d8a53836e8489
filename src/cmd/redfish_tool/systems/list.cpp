/*
 * Runs Systems list through the shared list_members template, which needs only the settings.
 */
#include "cmd/redfish_tool/list_members.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"
#include "cmd/redfish_tool/systems/systems_operations.hpp"

namespace keldra::redfish {

Outcome list_systems(const apiclient::Settings& settings) {
    return list_members<SystemsKind>(settings);
}

}  // namespace keldra::redfish
