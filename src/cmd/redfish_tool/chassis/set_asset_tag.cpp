/*
 * Sets a chassis's asset tag by handing the id and the tag to the generic set_member_asset_tag for
 * ChassisKind.
 */
#include "cmd/redfish_tool/chassis/chassis_operations.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"
#include "cmd/redfish_tool/write_operations.hpp"

namespace keldra::redfish {

Outcome set_chassis_asset_tag(std::optional<std::string> id, std::string asset_tag,
                              const apiclient::Settings& settings) {
    return set_member_asset_tag<ChassisKind>(std::move(id), std::move(asset_tag), settings);
}

}  // namespace keldra::redfish
