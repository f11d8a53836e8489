/*
 * Runs Systems get through the shared get_member template with the Systems kind, passing the
 * optional id and --Match filter on unchanged.
 */
#include "cmd/redfish_tool/get_member.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"
#include "cmd/redfish_tool/systems/systems_operations.hpp"

namespace keldra::redfish {

Outcome get_system(std::optional<std::string> id, std::optional<std::string> match_kv,
                   const apiclient::Settings& settings) {
    return get_member<SystemsKind>(std::move(id), std::move(match_kv), settings);
}

}  // namespace keldra::redfish
