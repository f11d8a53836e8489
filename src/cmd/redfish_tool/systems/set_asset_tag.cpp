/*
 * Runs Systems setAssetTag through the shared set_member_asset_tag template, which requires the
 * id, sends the tag as typed and confirms on standard error.
 */
#include "cmd/redfish_tool/resource_kinds.hpp"
#include "cmd/redfish_tool/systems/systems_operations.hpp"
#include "cmd/redfish_tool/write_operations.hpp"

namespace keldra::redfish {

Outcome set_system_asset_tag(std::optional<std::string> id, std::string asset_tag,
                             const apiclient::Settings& settings) {
    return set_member_asset_tag<SystemsKind>(std::move(id), std::move(asset_tag), settings);
}

}  // namespace keldra::redfish
